#pragma once

#include <string>

// Keeps small secrets of the settings files (the proxy password) unreadable at
// rest. They are encrypted with AES-256 under a random key of this user, made
// on first use and kept in its own file readable by the user alone, outside
// the program's folders: $XDG_DATA_HOME/Orvel/user.key, or
// ~/.local/share/Orvel/user.key. The stored form is marked so that a plain
// value written before still reads as itself.
class CUserSecret {
public:
    // The marker that begins a protected value.
    static const char* const kMarker;

    // The protected form of a secret; empty for an empty secret, and empty
    // when no key can be had (the secret is then not stored at all).
    static std::string Protect(const std::string& plain);
    // The secret behind a stored value: a protected value is decrypted (empty
    // when that fails), anything else is a plain value from an older file.
    static std::string Unprotect(const std::string& stored);
    static bool IsProtected(const std::string& stored);

    // Where the key lives.
    static std::string KeyPath();

    // Overwrites a secret held in memory (in a way the optimiser keeps) and
    // empties it, so that freed memory never holds it.
    static void Wipe(std::string& secret);
};
