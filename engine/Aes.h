#pragma once

#include "engine/AesException.h"

#include <memory>
#include <string>

// AES in CBC mode with PKCS#7 padding over OpenSSL, with keys of 16, 24 or 32
// bytes and a 16-byte IV that the caller supplies. The object keeps the
// provider and key model of the original crypto interface: a provider is
// selected from a named key container at construction, a key is imported,
// then an IV is set before anything is encrypted or decrypted.
//
// Failures return false, or throw AesException when the object was made with
// kThrowExceptions. Each failure also leaves an error code in LastError().
class Aes {
public:
    // Construction flags.
    static constexpr int kAllowNewContainer = 1; // the container may be created
    static constexpr int kTemporaryContainer = 8; // deleted with the object
    static constexpr int kThrowExceptions = 16;   // failures throw AesException

    static constexpr int kBlockSize = 16;

    // Error codes of the crypto interface the helper reports in.
    static constexpr unsigned long kErrorAccessDenied = 5;
    static constexpr unsigned long kErrorInvalidHandle = 6;
    static constexpr unsigned long kErrorDevNotExist = 55;
    static constexpr unsigned long kErrorInvalidParameter = 87;
    static constexpr unsigned long kErrorInvalidUserBuffer = 1784;
    static constexpr unsigned long kBadKey = 0x80090003;
    static constexpr unsigned long kBadData = 0x80090005;
    static constexpr unsigned long kExists = 0x8009000F;
    static constexpr unsigned long kFail = 0x80090020;
    static constexpr unsigned long kBadKeyset = 0x80090016;
    static constexpr unsigned long kInvalidParameter = 0x80090027;
    static constexpr unsigned long kBufferTooSmall = 0x80090028;
    static constexpr unsigned long kBuffersOverlap = 0x8009002B;

    // A temporary container that new keys may be made in.
    Aes();
    // A null container means the temporary one (kTemporaryContainer is added).
    Aes(const char* container, int flags);
    // Wraps a provider handle from DuplicateContext without selecting one.
    explicit Aes(unsigned long provider);
    virtual ~Aes();

    Aes(const Aes&) = delete;
    Aes& operator=(const Aes&) = delete;

    // The provider handle with its reference count raised, or 0.
    unsigned long DuplicateContext();
    bool GenerateRandom(unsigned char* buffer, int length);

    bool SetKey(const unsigned char* key, int size);
    bool SetIv(const unsigned char* iv, int size);
    bool SetKeyWithIv(const unsigned char* key, int keySize, const unsigned char* iv, int ivSize);

    bool MaxCipherTextSize(unsigned plainSize, unsigned& cipherSize);
    bool MaxPlainTextSize(unsigned cipherSize, unsigned& plainSize);

    // In place: the first dataSize bytes of a buffer of bufferSize bytes.
    bool Encrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    bool Decrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    // Between two buffers; the size argument holds the output buffer's
    // capacity on entry and the output length on return.
    bool Encrypt(const unsigned char* plain, unsigned plainSize, unsigned char* cipher, unsigned& cipherSize);
    bool Decrypt(const unsigned char* cipher, unsigned cipherSize, unsigned char* plain, unsigned& plainSize);

    unsigned long LastError() const { return m_lastError; }
    // The symbolic name of an error code, or "Unknown".
    static const char* ErrorToDefine(unsigned long code);

    // Standard Base64 of the first 64 bytes of data when length is 64, else "".
    static std::string Base64Encode(std::string data, int length);
    // Standard Base64 decoding; *length receives the byte count. Text that is
    // not Base64 gives "" and 0.
    static std::string Base64Decode(std::string text, int* length);

protected:
    bool AcquireContext(const char* container);

private:
    // Each step answers "" on success or the failure's message.
    std::string DoSetKey(const unsigned char* key, int size);
    std::string DoSetIv(const unsigned char* iv, int size);
    std::string DoEncrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    std::string DoDecrypt(unsigned char* buffer, unsigned bufferSize, unsigned dataSize, unsigned& outSize);
    std::string Fail(const char* message, unsigned long code);
    std::string FailWithCode(const char* prefix);
    bool Report(const std::string& failure);
    void DestroyKey();

    int m_acquired = 0;
    unsigned long m_provider = 0;
    bool m_hasKey = false;
    std::unique_ptr<char[]> m_container;
    int m_ivSet = 0;
    int m_flags = 0;
    int m_providerEntry = -1;

    unsigned char m_key[32] = {};
    int m_keySize = 0;
    unsigned char m_iv[kBlockSize] = {};
    unsigned long m_lastError = 0;
};
