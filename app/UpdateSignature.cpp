/*
 * Decides whether a file carries a valid signature of the key in force, and computes file digests.
 * VerifyFile reads the small signature file into memory, maps the signed file through CMappedFile
 * and passes both to Verify with the key from PublicKey. A file that cannot be opened, a malformed
 * key or an OpenSSL failure comes out as false or an empty digest, with no exception or message.
 * The functions share no state, so they can be called in any order.
 */
#include "app/UpdateSignature.h"

#include "app/UpdateTestHooks.h"

#include "platform/core/File.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#ifndef ORVEL_UPDATE_PUBLIC_KEY
#error "ORVEL_UPDATE_PUBLIC_KEY (64 hex digits) must be set by the build"
#endif

namespace {

// The signature file's name is the signed file's name plus this.
constexpr const char* kSignatureSuffix = ".sig";

// Returns -1 for a character that is no hex digit. Both cases are taken, so 'b' and 'B' give 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The built-in key, from its hex text; empty when the text is malformed, so
// nothing verifies.
std::string BuiltInKey()
{
    const std::string_view hex = ORVEL_UPDATE_PUBLIC_KEY;
    // The exact length also makes the pairwise loop below stay within the text, since hex[i + 1]
    // then exists for each even i.
    if (hex.size() != 2 * CUpdateSignature::kPublicKeyBytes)
        return {};
    std::string key;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return {};
        // Two digits make one raw byte: "4f" gives 4 * 16 + 15 = 79.
        key.push_back(char(high * 16 + low));
    }
    return key;
}

// A read-only view of a whole file, so a large archive is not copied.
class CMappedFile {
public:
    explicit CMappedFile(const std::string& nativePath)
    {
        // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; links
        // in the folders above it are still followed.
        const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            m_size = size_t(st.st_size);
            m_ok = true;
            // mmap refuses a length of zero, so an empty file stays Ok with no mapping, and View
            // gives an empty view.
            if (m_size > 0) {
                // The mapping stays valid after the descriptor is closed below; it ends with
                // munmap in the destructor.
                m_data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
                if (m_data == MAP_FAILED) {
                    // MAP_FAILED is not a null pointer. Without this reset the destructor and View
                    // would take it for a real mapping.
                    m_data = nullptr;
                    m_ok = false;
                }
            }
        }
        ::close(fd);
    }
    ~CMappedFile()
    {
        if (m_data)
            ::munmap(m_data, m_size);
    }
    // A copy would unmap the same pages a second time.
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    bool Ok() const { return m_ok; }
    // The view points into the mapping, so it must not outlive this object.
    std::string_view View() const
    {
        return m_data ? std::string_view(static_cast<const char*>(m_data), m_size) : std::string_view();
    }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_ok = false;
};

} // namespace

std::string CUpdateSignature::PublicKey()
{
    std::string key = CUpdateTestHooks::PublicKey();
    return key.empty() ? BuiltInKey() : key;
}

bool CUpdateSignature::Verify(std::string_view data, std::string_view signature, const std::string& publicKey)
{
    // An empty key from a malformed build setting ends here, before OpenSSL is called.
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.data()), publicKey.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest type stays null because Ed25519 does its own hashing; it also needs the whole
    // data in one EVP_DigestVerify call, not in pieces.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Failure can be 0 or a negative number, so only a result of exactly 1 counts.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

std::string CUpdateSignature::FileDigest(const std::string& path)
{
    const CMappedFile file(core::file::ResolvePath(path));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!file.Ok() || EVP_Digest(file.View().data(), file.View().size(), digest, &size, EVP_sha256(), nullptr) != 1)
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 becomes "a7", and the 32 bytes of SHA-256 become 64
        // digits.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

bool CUpdateSignature::VerifyFile(const std::string& path)
{
    std::string signature;
    // The size must match exactly, so a signature stored as hex or with a line break at its end is
    // refused.
    if (!core::file::ReadFile(path + kSignatureSuffix, signature) || signature.size() != kSignatureBytes)
        return false;
    const CMappedFile file(core::file::ResolvePath(path));
    return file.Ok() && Verify(file.View(), signature, PublicKey());
}
