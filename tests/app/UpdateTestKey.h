#pragma once

// What the update tests sign with: a key pair made for the test (its public
// half goes in place of the release key) and the version file's text.

#include "app/UpdateSignature.h"

#include <openssl/evp.h>

#include <string>

// An Ed25519 key pair made for the test; its public half goes in place of
// the release key.
class TestKey {
public:
    TestKey()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~TestKey() { EVP_PKEY_free(m_key); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    std::string PublicRaw() const
    {
        std::string raw(CUpdateSignature::kPublicKeyBytes, '\0');
        size_t size = raw.size();
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }
    std::string Sign(const std::string& data) const
    {
        std::string signature(CUpdateSignature::kSignatureBytes, '\0');
        size_t size = signature.size();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* m_key = nullptr;
};

// A digest that names no archive of the tests.
inline const std::string kNoArchiveDigest(64, '0');

// The version file: the version, the digest of the archive it goes with
// (none for the copy inside an archive), the notice.
inline std::string VersionFile(const std::string& version, const std::string& notice = "a\\r\\nb",
                               const std::string& archiveDigest = std::string())
{
    std::string text;
    if (!version.empty() || !archiveDigest.empty())
        text += "[VERSION]\r\n";
    if (!version.empty())
        text += "version=" + version + "\r\n";
    if (!archiveDigest.empty())
        text += "archive_sha256=" + archiveDigest + "\r\n";
    return text + "[更新提示]\r\n内容=" + notice + "\r\n";
}

// The SHA-256 digest of bytes, in lower-case hex.
inline std::string Sha256Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += "0123456789abcdef"[digest[i] >> 4];
        text += "0123456789abcdef"[digest[i] & 0xF];
    }
    return text;
}
