/*
 * Encrypts and decrypts byte buffers with AES-CBC through OpenSSL, behind a model of named
 * containers and provider handles kept in process memory. A constructor takes a handle from a
 * mutex-guarded table; importing a key needs that handle, setting an IV needs a key, and both
 * cipher directions need key and IV. The two-buffer forms copy their input into the output buffer
 * and run the in-place step there. Internal steps return an empty string or a failure message and
 * record a code, which Report turns into a result or an exception. The Base64 functions are static
 * and use none of this state.
 */
#include "engine/Aes.h"

#include "engine/Base64Coding.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const char kTemporaryContainerName[] = "Temporary - OK to Delete";
// 1 | 8 = 9: the default object may create its container and removes it at the end, but reports
// failures by returning false, since kThrowExceptions is not included.
constexpr int kDefaultFlags = Aes::kAllowNewContainer | Aes::kTemporaryContainer;
constexpr int kIvSize = Aes::kBlockSize;
constexpr size_t kBase64KeyTextBytes = 64; // Base64Encode only codes 64-byte blocks

// The providers the helper selects from, in the order they are tried; the
// ones that create a container are tried only when the object allows it.
struct ProviderEntry {
    const char* name;
    bool createsContainer;
};
// The order matters for a container that does not exist yet: row 0 is refused with kBadKeyset,
// then row 1 creates it. Without kAllowNewContainer only rows 0 and 2 are tried, so an absent
// container leaves the object without a provider.
const ProviderEntry kProviders[] = {
    {"Microsoft Enhanced RSA and AES Cryptographic Provider", false},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider", true},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)", false},
    {"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)", true},
};

// The process's key containers and acquired provider handles. A handle is
// reference-counted: DuplicateContext raises the count, every owner releases.
class ProviderTable {
public:
    static ProviderTable& Instance()
    {
        static ProviderTable table;
        return table;
    }

    // A handle on the container, or 0 (with the reason in `error`).
    unsigned long Acquire(const std::string& container, bool create, unsigned long& error)
    {
        // The existence test and the insertion below share one lock, so two threads cannot both
        // create the same container. The reason is written to error only when 0 is returned.
        std::lock_guard<std::mutex> lock(m_lock);
        bool exists = m_containers.count(container) != 0;
        if (create && exists) {
            error = Aes::kExists;
            return 0;
        }
        if (!create && !exists) {
            error = Aes::kBadKeyset;
            return 0;
        }
        m_containers.insert(container);
        // Numbering starts at 1, which keeps 0 free to mean no handle.
        unsigned long handle = m_next++;
        m_refs[handle] = 1;
        return handle;
    }

    bool IsLive(unsigned long handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_refs.count(handle) != 0;
    }

    // Looks up and raises the count under one lock, so a concurrent Release cannot erase the entry
    // in between. A handle that is no longer listed gives false and is not revived.
    bool AddRef(unsigned long handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_refs.find(handle);
        if (it == m_refs.end())
            return false;
        ++it->second;
        return true;
    }

    // Each owner calls this once. With two owners the count goes 2, 1, 0, and the entry disappears
    // at 0; an unknown handle is ignored.
    void Release(unsigned long handle)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_refs.find(handle);
        if (it != m_refs.end() && --it->second == 0)
            m_refs.erase(it);
    }

    // Removes only the name. Handles live in a separate map, so other objects holding one on this
    // container carry on, and deleting an absent name does nothing.
    void DeleteContainer(const std::string& container)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_containers.erase(container);
    }

private:
    std::mutex m_lock;
    std::set<std::string> m_containers;
    std::map<unsigned long, int> m_refs;
    unsigned long m_next = 1;
};

// The size is in bytes. The null result for other sizes is what IsKeySize tests, so a size added
// here is accepted by the key setters too; m_key holds 32 bytes and must grow for anything longer.
const EVP_CIPHER* CipherForKey(int size)
{
    switch (size) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: return nullptr;
    }
}

bool IsKeySize(int size) { return CipherForKey(size) != nullptr; }

// Lets the context be freed on every return path of the cipher steps, including the early
// failures.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Whether [a, a + aSize] and [b, b + bSize] overlap or touch.
bool RangesMeet(const void* a, uint64_t aSize, const void* b, uint64_t bSize)
{
    // Ends are compared inclusively: 16 bytes at 100 and a buffer starting at 116 count as
    // meeting, because 116 <= 100 + 16. Callers therefore need at least one byte between their
    // buffers.
    uint64_t x = reinterpret_cast<uintptr_t>(a);
    uint64_t y = reinterpret_cast<uintptr_t>(b);
    return x <= y + bSize && y <= x + aSize;
}

// PKCS#7 adds at least one byte, so a full block gains another: 15 gives 16, 16 gives 32. The
// 64-bit arithmetic keeps sizes near the top of unsigned from wrapping to a small value.
uint64_t PaddedSize(unsigned size) { return (uint64_t(size) / Aes::kBlockSize + 1) * Aes::kBlockSize; }

}

Aes::Aes() : Aes(nullptr, kDefaultFlags) {}

Aes::Aes(const char* container, int flags) : m_flags(flags)
{
    // The temporary flag is added even if the caller left it out, so the shared temporary name is
    // removed by the destructor.
    if (!container) {
        container = kTemporaryContainerName;
        m_flags |= kTemporaryContainer;
    }
    size_t length = std::strlen(container);
    m_container = std::make_unique<char[]>(length + 1);
    std::memcpy(m_container.get(), container, length + 1);
    // If this fails and the constructor throws, the destructor does not run; that loses nothing,
    // as no handle was obtained. Without exceptions the object exists with m_provider 0, and
    // setting a key fails with kErrorInvalidHandle.
    m_acquired = AcquireContext(m_container.get());
    if (!m_acquired && (m_flags & kThrowExceptions))
        throw AesException("AcquireContext: CryptAcquireContext failed");
}

// IsLive does not raise the count, because this object takes over the one the caller already
// holds. The caller must not release it or wrap it a second time.
Aes::Aes(unsigned long provider) : m_acquired(1), m_flags(kDefaultFlags)
{
    // The caller's reference (from DuplicateContext) passes to the object;
    // a handle that is not live is not taken.
    if (provider && ProviderTable::Instance().IsLive(provider))
        m_provider = provider;
}

Aes::~Aes()
{
    DestroyKey();
    if (m_provider)
        ProviderTable::Instance().Release(m_provider);
    // m_providerEntry stays -1 in an object that wraps a handle, so only objects that selected a
    // provider themselves delete the container, although the wrapping one carries the temporary
    // flag as well.
    if ((m_flags & kTemporaryContainer) && m_providerEntry >= 0 && m_container)
        ProviderTable::Instance().DeleteContainer(m_container.get());
}

bool Aes::AcquireContext(const char* container)
{
    for (int i = 0; i < int(std::size(kProviders)); ++i) {
        if (kProviders[i].createsContainer && !(m_flags & kAllowNewContainer))
            continue;
        unsigned long error = 0;
        unsigned long handle = ProviderTable::Instance().Acquire(container, kProviders[i].createsContainer, error);
        if (handle) {
            m_provider = handle;
            m_providerEntry = i;
            return true;
        }
        m_lastError = error;
    }
    return false;
}

// The returned count belongs to the receiver. Passing the handle to the wrapping constructor hands
// it on, and that object's destructor gives it back.
unsigned long Aes::DuplicateContext()
{
    if (!m_provider || !ProviderTable::Instance().AddRef(m_provider))
        return 0;
    return m_provider;
}

bool Aes::GenerateRandom(unsigned char* buffer, int length)
{
    if (!buffer || length < 0)
        return false;
    return length == 0 || RAND_bytes(buffer, length) == 1;
}

void Aes::DestroyKey()
{
    // OPENSSL_cleanse is used because a plain memset of memory about to be discarded may be
    // optimised away.
    OPENSSL_cleanse(m_key, sizeof(m_key));
    OPENSSL_cleanse(m_iv, sizeof(m_iv));
    m_keySize = 0;
    m_hasKey = false;
    m_ivSet = 0;
}

std::string Aes::Fail(const char* message, unsigned long code)
{
    m_lastError = code;
    return message;
}

// Reads the code already in m_lastError, so that must be set first. With kBadData the text ends in
// "NTE_BAD_DATA (0x80090005)".
std::string Aes::FailWithCode(const char* prefix)
{
    char suffix[64];
    std::snprintf(suffix, sizeof(suffix), " (0x%lx)", m_lastError);
    return std::string(prefix) + ErrorToDefine(m_lastError) + suffix;
}

// An empty string is the success signal, so a failure message must never be empty. Success does
// not reset m_lastError; the code means something only after a failure.
bool Aes::Report(const std::string& failure)
{
    if (failure.empty())
        return true;
    if (m_flags & kThrowExceptions)
        throw AesException(failure);
    return false;
}

std::string Aes::DoSetKey(const unsigned char* key, int size)
{
    // Clearing first means a refused key does not leave the earlier one in use. It also drops the
    // IV, so the IV has to be set again after every key change.
    DestroyKey();
    if (!m_provider)
        return Fail("SetKey: Provider is not valid", kErrorInvalidHandle);
    if (!key)
        return Fail("SetKey: Key buffer is NULL", kErrorInvalidParameter);
    if (!IsKeySize(size))
        return Fail("SetKey: Key size is not valid", kErrorInvalidParameter);
    std::memcpy(m_key, key, size_t(size));
    m_keySize = size;
    m_hasKey = true;
    return {};
}

std::string Aes::DoSetIv(const unsigned char* iv, int size)
{
    // A refused IV also invalidates the previous one, and encryption then fails until a valid IV
    // is set.
    m_ivSet = 0;
    if (!m_hasKey)
        return Fail("SetIv: key is not valid", kBadKey);
    if (!iv)
        return Fail("SetIv: IV buffer is NULL", kErrorInvalidParameter);
    if (size != kIvSize)
        return Fail("SetIv: IV block size is not valid", kErrorInvalidParameter);
    std::memcpy(m_iv, iv, kIvSize);
    m_ivSet = 1;
    return {};
}

bool Aes::SetKey(const unsigned char* key, int size)
{
    std::string failure = DoSetKey(key, size);
    // The key is wiped before Report, which may throw and skip anything after it.
    if (!failure.empty())
        DestroyKey();
    return Report(failure);
}

bool Aes::SetIv(const unsigned char* iv, int size)
{
    return Report(DoSetIv(iv, size));
}

// All arguments are checked before the key is imported, so a bad IV is reported under this
// method's name. On failure neither key nor IV remains. The last two branches replace only the
// message and keep the code recorded by the inner step.
bool Aes::SetKeyWithIv(const unsigned char* key, int keySize, const unsigned char* iv, int ivSize)
{
    DestroyKey();
    std::string failure;
    if (!m_provider)
        failure = Fail("SetKeyWithIv: Provider is not valid", kErrorInvalidHandle);
    else if (!key)
        failure = Fail("SetKeyWithIv: Key buffer is not valid", kErrorInvalidParameter);
    else if (!IsKeySize(keySize))
        failure = Fail("SetKeyWithIv: Key size is not valid", kErrorInvalidParameter);
    else if (!iv)
        failure = Fail("SetKeyWithIv: IV buffer is not valid", kErrorInvalidParameter);
    else if (ivSize != kIvSize)
        failure = Fail("SetKeyWithIv: IV size is not valid", kErrorInvalidParameter);
    else if (!DoSetKey(key, keySize).empty())
        failure = "SetKeyWithIv: SetKey failed";
    else if (!DoSetIv(iv, ivSize).empty())
        failure = "SetKeyWithIv: SetIv failed";
    if (!failure.empty())
        DestroyKey();
    return Report(failure);
}

bool Aes::MaxCipherTextSize(unsigned plainSize, unsigned& cipherSize)
{
    // Always adds a padding block or part of one: 0 gives 16, 20 gives 32.
    cipherSize = (plainSize / kBlockSize + 1) * kBlockSize;
    return true;
}

bool Aes::MaxPlainTextSize(unsigned cipherSize, unsigned& plainSize)
{
    if (cipherSize % kBlockSize != 0)
        return false;
    // An upper bound, since the padding length is known only after decryption; the real text is 1
    // to 16 bytes shorter. When the size is not a multiple of 16, plainSize is left untouched.
    plainSize = cipherSize;
    return true;
}

std::string Aes::DoEncrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    outSize = 0;
    if (!m_hasKey)
        return Fail("Encrypt(1): Key is not valid", kBadKey);
    if (!buffer)
        return Fail("Encrypt(1): Buffer is NULL", kErrorInvalidUserBuffer);
    if (bufferSize < PaddedSize(dataSize))
        return Fail("Encrypt(1): Buffer is too small", kBufferTooSmall);
    if (!m_ivSet)
        return Fail("Encrypt(1): IV has not been set", kInvalidParameter);

    // Each call starts from the stored m_iv, which is not advanced, so separate calls do not
    // chain. For 20 bytes, the update writes 16 and the final step writes the padded second block,
    // giving 32.
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), CipherForKey(m_keySize), nullptr, m_key, m_iv) != 1
        || EVP_EncryptUpdate(ctx.get(), buffer, &written, buffer, int(dataSize)) != 1
        || EVP_EncryptFinal_ex(ctx.get(), buffer + written, &last) != 1) {
        m_lastError = kFail;
        return FailWithCode("Encrypt(1): CryptEncrypt failed - ");
    }
    outSize = unsigned(written + last);
    return {};
}

std::string Aes::DoDecrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    outSize = 0;
    if (!m_hasKey)
        return Fail("Decrypt(1): Key is not valid", kBadKey);
    if (!buffer)
        return Fail("Decrypt(1): Buffer is NULL", kErrorInvalidUserBuffer);
    if (dataSize % kBlockSize != 0)
        return Fail("Decrypt(1): Data size is not a multple of block size", kBadData);
    // Padded cipher text holds at least one block, so empty input is refused here.
    if (dataSize == 0 || dataSize > bufferSize)
        return Fail("Decrypt(1): Buffer is too small", kBufferTooSmall);
    if (!m_ivSet)
        return Fail("Decrypt(1): IV has not been set", kInvalidParameter);

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int last = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), CipherForKey(m_keySize), nullptr, m_key, m_iv) != 1) {
        m_lastError = kFail;
        return FailWithCode("Decrypt(1): CryptDecrypt failed - ");
    }
    // The update holds back the last block until the final step has checked its padding: 32 bytes
    // holding 20 of text yield 16, then 4.
    if (EVP_DecryptUpdate(ctx.get(), buffer, &written, buffer, int(dataSize)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), buffer + written, &last) != 1) {
        // Bad padding: the wrong key or IV, or damaged data.
        m_lastError = kBadData;
        return FailWithCode("Decrypt(1): CryptDecrypt failed - ");
    }
    outSize = unsigned(written + last);
    return {};
}

bool Aes::Encrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    return Report(DoEncrypt(buffer, bufferSize, dataSize, outSize));
}

bool Aes::Decrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize)
{
    return Report(DoDecrypt(buffer, bufferSize, dataSize, outSize));
}

bool Aes::Encrypt(const unsigned char* plain, unsigned plainSize, unsigned char* cipher, unsigned& cipherSize)
{
    // The size argument is both input and output, so the capacity is saved before it is zeroed;
    // every failure then reports a length of 0.
    unsigned capacity = cipherSize;
    cipherSize = 0;
    std::string failure;
    if (!plain && plainSize != 0)
        failure = Fail("Encrypt(2): Plain text buffer is not valid", kErrorInvalidUserBuffer);
    else if (!cipher)
        failure = Fail("Encrypt(2): Cipher text buffer is not valid", kErrorInvalidUserBuffer);
    else if (plain && RangesMeet(plain, plainSize, cipher, capacity))
        failure = Fail("Encrypt(2): Buffers overlap", kBuffersOverlap);
    else if (plainSize > capacity)
        failure = Fail("Encrypt(2): Unable to prepare plaintext buffer", kBufferTooSmall);
    else {
        if (plainSize)
            std::memcpy(cipher, plain, plainSize);
        // The copy needs only plainSize bytes, while encryption needs the padded size. With 16
        // bytes and a capacity of 20 the copy fits, but DoEncrypt asks for 32 and fails.
        if (!DoEncrypt(cipher, capacity, plainSize, cipherSize).empty()) {
            // Leave no copy of the plain text behind in the cipher buffer.
            OPENSSL_cleanse(cipher, plainSize);
            failure = FailWithCode("Encrypt(2): Encryption failed - ");
        }
    }
    return Report(failure);
}

// The output buffer must hold the whole cipher text, padding included, because decryption happens
// inside it: 32 bytes of input need a capacity of 32 even if only 20 come out.
bool Aes::Decrypt(const unsigned char* cipher, unsigned cipherSize, unsigned char* plain, unsigned& plainSize)
{
    unsigned capacity = plainSize;
    plainSize = 0;
    std::string failure;
    if (!cipher || !plain)
        failure = Fail("Decrypt(2): Buffer is NULL", kErrorInvalidUserBuffer);
    else if (RangesMeet(cipher, cipherSize, plain, capacity))
        failure = Fail("Decrypt(2): Buffers overlap", kBuffersOverlap);
    else if (cipherSize > capacity)
        failure = Fail("Decrypt(2): Unable to prepare decryption buffer", kBufferTooSmall);
    else {
        if (cipherSize)
            std::memcpy(plain, cipher, cipherSize);
        if (!DoDecrypt(plain, cipherSize, cipherSize, plainSize).empty()) {
            OPENSSL_cleanse(plain, cipherSize);
            failure = FailWithCode("Decrypt(2): Decryption failed - ");
        }
    }
    return Report(failure);
}

// Never returns null, so the result can be joined to a message directly. Codes outside the table,
// such as kErrorInvalidUserBuffer (1784), give "Unknown".
const char* Aes::ErrorToDefine(unsigned long code)
{
    struct Name {
        unsigned long code;
        const char* name;
    };
    static const Name kNames[] = {
        {5, "ERROR_ACCESS_DENIED"},
        {6, "ERROR_INVALID_HANDLE"},
        {55, "ERROR_DEV_NOT_EXIST"},
        {87, "ERROR_INVALID_PARAMETER"},
        {0x80090001, "NTE_BAD_UID"},
        {0x80090002, "NTE_BAD_HASH"},
        {0x80090003, "NTE_BAD_KEY"},
        {0x80090004, "NTE_BAD_LEN"},
        {0x80090005, "NTE_BAD_DATA"},
        {0x80090007, "NTE_BAD_VER"},
        {0x80090008, "NTE_BAD_ALGID"},
        {0x80090009, "NTE_BAD_FLAGS"},
        {0x8009000A, "NTE_BAD_TYPE"},
        {0x8009000B, "NTE_BAD_KEY_STATE"},
        {0x8009000C, "NTE_BAD_HASH_STATE"},
        {0x8009000D, "NTE_NO_KEY"},
        {0x8009000E, "NTE_NO_MEMORY"},
        {0x8009000F, "NTE_EXISTS"},
        {0x80090010, "NTE_PERM"},
        {0x80090011, "NTE_NOT_FOUND"},
        {0x80090012, "NTE_DOUBLE_ENCRYPT"},
        {0x80090013, "NTE_BAD_PROVIDER"},
        {0x80090014, "NTE_BAD_PROV_TYPE"},
        {0x80090016, "NTE_BAD_KEYSET"},
        {0x80090017, "NTE_PROV_TYPE_NOT_DEF"},
        {0x80090018, "NTE_PROV_TYPE_ENTRY_BAD"},
        {0x80090019, "NTE_KEYSET_NOT_DEF"},
        {0x8009001A, "NTE_KEYSET_ENTRY_BAD"},
        {0x8009001F, "NTE_BAD_KEYSET_PARAM"},
        {0x80090020, "NTE_FAIL"},
        {0x80090021, "NTE_SYS_ERR"},
        {0x80090022, "NTE_SILENT_CONTEXT"},
        {0x80090025, "NTE_FIXEDPARAMETER"},
        {0x80090026, "NTE_INVALID_HANDLE"},
        {0x80090027, "NTE_INVALID_PARAMETER"},
        {0x80090028, "NTE_BUFFER_TOO_SMALL"},
        {0x8009002B, "NTE_BUFFERS_OVERLAP"},
        {0x8009002C, "NTE_DECRYPTION_FAILURE"},
        {0x8009002D, "NTE_INTERNAL_ERROR"},
    };
    for (const Name& entry : kNames) {
        if (entry.code == code)
            return entry.name;
    }
    return "Unknown";
}

std::string Aes::Base64Encode(std::string data, int length)
{
    if (length != int(kBase64KeyTextBytes) || data.size() < kBase64KeyTextBytes)
        return {};
    CByteArray bytes(data.begin(), data.begin() + kBase64KeyTextBytes);
    std::string text;
    CBase64Coding().EncodeStandardOneLine(bytes, text);
    return text;
}

std::string Aes::Base64Decode(std::string text, int* length)
{
    if (length)
        *length = 0;
    if (!length || text.size() % 4 != 0)
        return {};
    // Counts at most two trailing '='; any other '=' fails the alphabet test below.
    size_t pads = 0;
    while (pads < 2 && pads < text.size() && text[text.size() - 1 - pads] == '=')
        ++pads;
    // EVP_DecodeBlock tolerates surrounding white space, so the characters are checked here first.
    for (size_t i = 0; i < text.size() - pads; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/';
        if (!alphabet)
            return {};
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (decoded < 0)
        return {};
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3, and taking off 2 pads
    // leaves the single byte "A".
    bytes.resize(size_t(decoded) - pads);
    *length = int(bytes.size());
    return bytes;
}
