#include "outside/brennic/PasswordVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <map>
#include <utility>

namespace {

constexpr int kSaltBytes = 16;      // a fresh random salt per remembered login
constexpr int kDigestBytes = 32;    // SHA-256 output
constexpr int kIterations = 100000; // slows guessing; one derivation per login or unlock

struct TVerifier {
    std::array<unsigned char, kSaltBytes> salt {};
    std::array<unsigned char, kDigestBytes> digest {};
};

using TKey = std::pair<int, std::string>;

std::map<TKey, TVerifier>& Verifiers()
{
    static std::map<TKey, TVerifier> verifiers;
    return verifiers;
}

bool Derive(const std::string& password, const unsigned char* salt, unsigned char* out)
{
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, kSaltBytes, kIterations, EVP_sha256(),
                             kDigestBytes, out)
        == 1;
}

} // namespace

void CPasswordVerifier::Remember(int accountType, const std::string& accountId, const std::string& password)
{
    TVerifier verifier;
    if (RAND_bytes(verifier.salt.data(), kSaltBytes) != 1
        || !Derive(password, verifier.salt.data(), verifier.digest.data())) {
        // Without a verifier the unlock prompt refuses every password,
        // which is safer than one that accepts a wrong one.
        Forget(accountType, accountId);
        return;
    }
    Verifiers()[TKey(accountType, accountId)] = verifier;
    OPENSSL_cleanse(verifier.digest.data(), kDigestBytes);
}

bool CPasswordVerifier::Has(int accountType, const std::string& accountId)
{
    return Verifiers().count(TKey(accountType, accountId)) != 0;
}

bool CPasswordVerifier::Check(int accountType, const std::string& accountId, const std::string& password)
{
    auto it = Verifiers().find(TKey(accountType, accountId));
    if (it == Verifiers().end())
        return false;
    std::array<unsigned char, kDigestBytes> digest {};
    if (!Derive(password, it->second.salt.data(), digest.data()))
        return false;
    bool same = CRYPTO_memcmp(digest.data(), it->second.digest.data(), kDigestBytes) == 0;
    OPENSSL_cleanse(digest.data(), kDigestBytes);
    return same;
}

void CPasswordVerifier::Forget(int accountType, const std::string& accountId)
{
    auto it = Verifiers().find(TKey(accountType, accountId));
    if (it == Verifiers().end())
        return;
    OPENSSL_cleanse(it->second.digest.data(), kDigestBytes);
    Verifiers().erase(it);
}
