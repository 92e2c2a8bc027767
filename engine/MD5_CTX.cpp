/*
 * Computes MD5 digests of messages fed in pieces of any size. Input collects in a 64-byte buffer,
 * and each full block is mixed into the four state words by 64 steps in four rounds. The running
 * bit count serves twice: it tells where in the buffer the next byte goes, and it is appended to
 * the message at the end. MD5Update may be called repeatedly before MD5Final, which pads, writes
 * the digest and leaves the object ready for another message.
 */
#include "engine/MD5_CTX.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstring>

namespace {

// Per-round shift amounts of RFC 1321, section 3.4.
constexpr unsigned S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr unsigned S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr unsigned S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr unsigned S41 = 6, S42 = 10, S43 = 15, S44 = 21;

constexpr unsigned kBlockSize = 64;    // MD5 works on 512-bit blocks
constexpr unsigned kLengthOffset = 56; // the bit count fills the block's last 8 bytes
constexpr unsigned kDigestSize = 16;

// x selects bit by bit: where it is 1 the result takes y, where it is 0 it takes z. G does the
// same with z as the selector between x and y.
inline unsigned F(unsigned x, unsigned y, unsigned z) { return (x & y) | (~x & z); }
inline unsigned G(unsigned x, unsigned y, unsigned z) { return (x & z) | (y & ~z); }
inline unsigned H(unsigned x, unsigned y, unsigned z) { return x ^ y ^ z; }
inline unsigned I(unsigned x, unsigned y, unsigned z) { return y ^ (x | ~z); }
inline unsigned RotateLeft(unsigned x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// One step changes only a. The calls in MD5Transform turn the argument order by one place each
// time, so the word just computed is the next step's b.
inline void FF(unsigned& a, unsigned b, unsigned c, unsigned d, unsigned x, unsigned s, unsigned ac)
{
    a = RotateLeft(a + F(b, c, d) + x + ac, s) + b;
}
inline void GG(unsigned& a, unsigned b, unsigned c, unsigned d, unsigned x, unsigned s, unsigned ac)
{
    a = RotateLeft(a + G(b, c, d) + x + ac, s) + b;
}
inline void HH(unsigned& a, unsigned b, unsigned c, unsigned d, unsigned x, unsigned s, unsigned ac)
{
    a = RotateLeft(a + H(b, c, d) + x + ac, s) + b;
}
inline void II(unsigned& a, unsigned b, unsigned c, unsigned d, unsigned x, unsigned s, unsigned ac)
{
    a = RotateLeft(a + I(b, c, d) + x + ac, s) + b;
}

}

MD5_CTX::MD5_CTX()
{
    MD5_memset(PADDING, 0, sizeof(PADDING));
    // One 0x80 byte and 63 zeros cover the longest padding, the 64 bytes MD5Final needs when 56
    // bytes are buffered.
    PADDING[0] = 0x80;
    MD5Init();
}

MD5_CTX::~MD5_CTX()
{
    // The buffer may hold the tail of a password.
    MD5_memset(buffer, 0, sizeof(buffer));
}

void MD5_CTX::MD5Init()
{
    count[0] = count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    MD5_memset(buffer, 0, sizeof(buffer));
}

void MD5_CTX::MD5Update(const unsigned char* input, unsigned int length)
{
    if (length == 0)
        return;
    // Bytes already waiting in the buffer: after 70 bytes count[0] is 560, 560 >> 3 is 70, and the
    // low six bits leave 6.
    unsigned index = (count[0] >> 3) & (kBlockSize - 1);
    // The bit count is 64 bits wide, kept as two words.
    unsigned bits = length << 3;
    count[0] += bits;
    // An unsigned sum smaller than what was added has wrapped, so one is carried into the high
    // word.
    if (count[0] < bits)
        ++count[1];
    // The top three bits that length << 3 pushes out belong to the high word: 0x20000000 bytes add
    // 0 to the low word and 1 here.
    count[1] += length >> 29;

    unsigned partLen = kBlockSize - index;
    unsigned i = 0;
    // With 60 bytes buffered and 100 coming in, 4 complete the buffer, the loop hashes 64 straight
    // from the input, and the last 32 are kept at the start of the buffer.
    if (length >= partLen) {
        MD5_memcpy(&buffer[index], input, partLen);
        MD5Transform(buffer);
        for (i = partLen; i + kBlockSize - 1 < length; i += kBlockSize)
            MD5Transform(&input[i]);
        index = 0;
    }
    MD5_memcpy(&buffer[index], &input[i], length - i);
}

void MD5_CTX::MD5Final(unsigned char digest[16])
{
    unsigned char bits[8];
    // Taken before the padding goes in, because MD5Update counts the padding bytes too and the
    // message's own length is wanted.
    Encode(bits, count, sizeof(bits));

    unsigned index = (count[0] >> 3) & (kBlockSize - 1);
    // Pads to 56 bytes modulo 64, with at least one byte: 3 buffered bytes get 53, while 60 leave
    // no room for the length and get 60, which runs into a further block.
    unsigned padLen = index < kLengthOffset ? kLengthOffset - index : kBlockSize + kLengthOffset - index;
    MD5Update(PADDING, padLen);
    MD5Update(bits, sizeof(bits));
    Encode(digest, state, kDigestSize);

    MD5_memset(state, 0, sizeof(state));
    MD5Init();
}

std::string MD5_CTX::HexDigest(const std::string& bytes)
{
    MD5_CTX context;
    context.MD5Update(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
    unsigned char digest[kDigestSize];
    context.MD5Final(digest);
    char text[2 * kDigestSize + 1];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator takes the 33rd byte.
    for (unsigned i = 0; i < kDigestSize; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    std::string hex(text, 2 * kDigestSize);
    // The digest of a password works as the password: no copy stays behind
    // on the stack.
    OPENSSL_cleanse(text, sizeof text);
    OPENSSL_cleanse(digest, sizeof digest);
    OPENSSL_cleanse(context.buffer, sizeof context.buffer);
    return hex;
}

void MD5_CTX::MD5Transform(const unsigned char block[64])
{
    unsigned a = state[0], b = state[1], c = state[2], d = state[3];
    unsigned x[16];
    Decode(x, block, kBlockSize);

    // Round 1
    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x02441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x04881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    // The rounds worked on copies so that the old state is still here to be added, which chains
    // each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    // x is a copy of the message block, so it is wiped like the buffer.
    MD5_memset(x, 0, sizeof(x));
}

void MD5_CTX::Encode(unsigned char* output, const unsigned int* input, unsigned int length)
{
    // length counts bytes and must be a multiple of four; the shifts put the low byte first
    // whatever the host's byte order.
    for (unsigned i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

void MD5_CTX::Decode(unsigned int* output, const unsigned char* input, unsigned int length)
{
    for (unsigned i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = unsigned(input[j]) | (unsigned(input[j + 1]) << 8) | (unsigned(input[j + 2]) << 16)
            | (unsigned(input[j + 3]) << 24);
}

void MD5_CTX::MD5_memcpy(unsigned char* output, const unsigned char* input, unsigned int length)
{
    // MD5Update passes a length of 0 when no bytes are left over; memcpy is skipped then, as it
    // demands valid pointers even for no bytes.
    if (length)
        std::memcpy(output, input, length);
}

void MD5_CTX::MD5_memset(void* output, int value, unsigned int length)
{
    // Through a volatile pointer, so wiping a dying buffer is not optimised away.
    volatile unsigned char* p = static_cast<volatile unsigned char*>(output);
    while (length--)
        *p++ = static_cast<unsigned char>(value);
}
