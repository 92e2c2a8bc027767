/*
 * Derives a salted digest from a password and keeps it in a process-wide map keyed by account type
 * and id, so that a later check can derive again with the same salt and compare. Remember prepares
 * and installs in one go; a caller that must wait for an answer builds a CPrepared first and hands
 * it to Install afterwards.
 */
#include "outside/brennic/PasswordVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <map>
#include <utility>

namespace {

constexpr int kIterations = 100000; // slows guessing; one derivation per login, change or unlock

using TKey = std::pair<int, std::string>;

std::map<TKey, CPasswordVerifier::CPrepared>& Verifiers()
{
    static std::map<TKey, CPasswordVerifier::CPrepared> verifiers;
    return verifiers;
}

bool Derive(const std::string& password, const unsigned char* salt, unsigned char* out)
{
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt, CPasswordVerifier::kSaltBytes,
                             kIterations, EVP_sha256(), CPasswordVerifier::kDigestBytes, out)
        == 1;
}

} // namespace

CPasswordVerifier::CPrepared::CPrepared(const std::string& password)
{
    // The order matters: Derive reads the salt, so the random bytes must be there first, and if
    // they fail no digest is derived at all.
    m_made = RAND_bytes(m_salt.data(), kSaltBytes) == 1 && Derive(password, m_salt.data(), m_digest.data());
    if (!m_made)
        Clear();
}

CPasswordVerifier::CPrepared::CPrepared(CPrepared&& other) noexcept
{
    *this = std::move(other);
}

CPasswordVerifier::CPrepared& CPasswordVerifier::CPrepared::operator=(CPrepared&& other) noexcept
{
    if (this != &other) {
        m_salt = other.m_salt;
        m_digest = other.m_digest;
        m_made = other.m_made;
        // The source is left not made. Passing the same object to Install again would therefore
        // remove the account's verifier, not renew it.
        other.Clear();
    }
    return *this;
}

CPasswordVerifier::CPrepared::~CPrepared()
{
    Clear();
}

void CPasswordVerifier::CPrepared::Clear()
{
    // OPENSSL_cleanse is used because a plain memset on memory about to be released may be
    // optimised away.
    OPENSSL_cleanse(m_digest.data(), kDigestBytes);
    m_made = false;
}

void CPasswordVerifier::Remember(int accountType, const std::string& accountId, const std::string& password)
{
    CPrepared prepared(password);
    Install(accountType, accountId, prepared);
}

void CPasswordVerifier::Install(int accountType, const std::string& accountId, CPrepared& prepared)
{
    if (!prepared.IsMade()) {
        // Without a verifier the unlock prompt refuses every password,
        // which is safer than one that accepts a wrong one.
        Forget(accountType, accountId);
        return;
    }
    Verifiers()[TKey(accountType, accountId)] = std::move(prepared);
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
    // Salt and iteration count must equal those used when the record was made, or even the right
    // password gives another digest.
    if (!Derive(password, it->second.m_salt.data(), digest.data()))
        return false;
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    bool same = CRYPTO_memcmp(digest.data(), it->second.m_digest.data(), kDigestBytes) == 0;
    OPENSSL_cleanse(digest.data(), kDigestBytes);
    return same;
}

void CPasswordVerifier::Forget(int accountType, const std::string& accountId)
{
    // The record's destructor wipes its digest.
    Verifiers().erase(TKey(accountType, accountId));
}
