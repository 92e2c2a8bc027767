#pragma once

#include <string>

// The MD5 message digest of RFC 1321. Trade passwords are sent to some trade
// servers as the 32 lower-case hexadecimal digits of the digest of their GBK
// bytes. The object re-initialises itself after MD5Final, so one object can
// hash several messages one after the other.
class MD5_CTX {
public:
    MD5_CTX();
    virtual ~MD5_CTX();
    MD5_CTX(const MD5_CTX&) = default;
    MD5_CTX& operator=(const MD5_CTX&) = default;

    void MD5Update(const unsigned char* input, unsigned int length);
    // Writes the 16-byte digest, then starts over as a fresh object.
    void MD5Final(unsigned char digest[16]);

    // The digest of the bytes as 32 lower-case hexadecimal digits ("%02x" per
    // byte). Callers pass the text's GBK bytes as held in the string.
    static std::string HexDigest(const std::string& bytes);

private:
    void MD5Init();
    void MD5Transform(const unsigned char block[64]);
    static void Encode(unsigned char* output, const unsigned int* input, unsigned int length);
    static void Decode(unsigned int* output, const unsigned char* input, unsigned int length);
    static void MD5_memcpy(unsigned char* output, const unsigned char* input, unsigned int length);
    static void MD5_memset(void* output, int value, unsigned int length);

    unsigned int state[4];
    unsigned int count[2];
    unsigned char buffer[64];
    unsigned char PADDING[64];
};
