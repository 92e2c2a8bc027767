#pragma once

// The check that a downloaded update file comes from the release key: a raw
// 64-byte Ed25519 signature in "<file>.sig" beside the file, verified with
// OpenSSL against the public key built into the program (the
// ORVEL_UPDATE_PUBLIC_KEY build setting). The private half of the release
// key never comes near the repository.

#include <string>
#include <string_view>

class CUpdateSignature {
public:
    // Bytes of a raw Ed25519 public key and of a signature.
    static constexpr size_t kPublicKeyBytes = 32;
    static constexpr size_t kSignatureBytes = 64;

    // The key files are checked against (the built-in one, unless a test put
    // its own in place).
    static std::string PublicKey();

    // True when the signature is a valid signature of the data by the key.
    static bool Verify(std::string_view data, std::string_view signature, const std::string& publicKey);

    // True when "<path>.sig" holds a valid signature of the file at path by
    // PublicKey(). Both are GBK paths as the file layer takes them.
    static bool VerifyFile(const std::string& path);

    // The SHA-256 digest of the file, 64 lower-case hex digits; empty when
    // it cannot be read. The signed version file names its archive's so.
    static std::string FileDigest(const std::string& path);
};
