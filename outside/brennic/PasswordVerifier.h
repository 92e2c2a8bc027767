#pragma once

#include <string>

// What the unlock prompt checks a typed password against: after a login,
// a salted PBKDF2 digest of the password that logged the account in, kept in
// this process's memory only. The password itself is never kept.
class CPasswordVerifier {
public:
    // Replaces the account's verifier with one of this password.
    static void Remember(int accountType, const std::string& accountId, const std::string& password);
    // True when the account has a verifier.
    static bool Has(int accountType, const std::string& accountId);
    // True when the password matches the account's verifier; false without one.
    static bool Check(int accountType, const std::string& accountId, const std::string& password);
    static void Forget(int accountType, const std::string& accountId);
};
