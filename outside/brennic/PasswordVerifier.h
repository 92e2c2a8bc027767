#pragma once

#include <array>
#include <string>

// What the unlock prompt checks a typed password against: after a login,
// a salted PBKDF2 digest of the password that logged the account in, kept in
// this process's memory only. The password itself is never kept.
class CPasswordVerifier {
public:
    static constexpr int kSaltBytes = 16;   // a fresh random salt per verifier
    static constexpr int kDigestBytes = 32; // SHA-256 output

    // A verifier made from a password now and put in place later: a new
    // password's, once the server has accepted the change. Holds no password.
    class CPrepared {
    public:
        CPrepared() = default;
        explicit CPrepared(const std::string& password);
        CPrepared(const CPrepared&) = delete;
        CPrepared& operator=(const CPrepared&) = delete;
        CPrepared(CPrepared&& other) noexcept;
        CPrepared& operator=(CPrepared&& other) noexcept;
        ~CPrepared();

        // False when empty or when the digest could not be made.
        bool IsMade() const { return m_made; }

    private:
        friend class CPasswordVerifier;
        void Clear();

        std::array<unsigned char, kSaltBytes> m_salt {};
        std::array<unsigned char, kDigestBytes> m_digest {};
        bool m_made = false;
    };

    // Replaces the account's verifier with one of this password.
    static void Remember(int accountType, const std::string& accountId, const std::string& password);
    // Replaces the account's verifier with the prepared one, which is used
    // up; one that was not made leaves the account without a verifier.
    static void Install(int accountType, const std::string& accountId, CPrepared& prepared);
    // True when the account has a verifier.
    static bool Has(int accountType, const std::string& accountId);
    // True when the password matches the account's verifier; false without one.
    static bool Check(int accountType, const std::string& accountId, const std::string& password);
    static void Forget(int accountType, const std::string& accountId);
};
