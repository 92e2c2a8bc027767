/*
 * Checks the MD5 context against published digests and against OpenSSL as a second implementation.
 * Messages go in through MD5Update, MD5Final closes them, and the 16 raw bytes are compared as
 * lowercase hex text. Beyond single messages, the tests split the input, reuse a context after
 * MD5Final and copy one in mid-message.
 */
#include "engine/MD5_CTX.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

std::string Hex(const unsigned char* digest)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

// Does not reset the context first, so bytes fed earlier count towards the result; the copied
// contexts below rely on that.
std::string Digest(MD5_CTX& context, const std::string& message)
{
    context.MD5Update(reinterpret_cast<const unsigned char*>(message.data()), unsigned(message.size()));
    unsigned char digest[16];
    context.MD5Final(digest);
    return Hex(digest);
}

// An independent digest to compare against.
std::string ReferenceDigest(const std::string& message)
{
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(message.data(), message.size(), digest, &length, EVP_md5(), nullptr);
    return Hex(digest);
}

}

TEST(MD5_CTX, Rfc1321TestSuite)
{
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        MD5_CTX context;
        EXPECT_EQ(Digest(context, c.message), c.digest) << c.message;
    }
}

// Padding adds one marker byte and an 8-byte length, so 55 bytes just fill a 64-byte block (55 + 1
// + 8) while 56 spill into a second; 119 and 120 repeat this one block later.
TEST(MD5_CTX, PaddingBoundariesAndPieces)
{
    // Lengths around the padding and block boundaries, fed whole and in
    // pieces (including empty pieces and pieces that end on a block edge).
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string message;
        // The letters repeat only after 26 bytes, so neighbouring 64-byte blocks differ and a
        // block hashed twice or out of order would show.
        for (size_t i = 0; i < length; ++i)
            message += char('A' + i * 7 % 26);
        std::string expected = ReferenceDigest(message);

        MD5_CTX whole;
        EXPECT_EQ(Digest(whole, message), expected) << length;

        for (size_t piece : {1u, 3u, 64u, 17u}) {
            MD5_CTX context;
            for (size_t at = 0; at < message.size(); at += piece) {
                // An empty piece with a null pointer must leave the buffered bytes and the length
                // as they are.
                context.MD5Update(nullptr, 0);
                size_t n = std::min(piece, message.size() - at);
                context.MD5Update(reinterpret_cast<const unsigned char*>(message.data() + at), unsigned(n));
            }
            unsigned char digest[16];
            context.MD5Final(digest);
            EXPECT_EQ(Hex(digest), expected) << length << " in pieces of " << piece;
        }
    }
}

TEST(MD5_CTX, FinalStartsOverAndCopiesCarryState)
{
    MD5_CTX context;
    // The digest is dropped on purpose: any state left from this message would change the next
    // one's result.
    Digest(context, "old password");
    EXPECT_EQ(Digest(context, "abc"), "900150983cd24fb0d6963f7d28e17f72");

    MD5_CTX first;
    const std::string head = "message ";
    first.MD5Update(reinterpret_cast<const unsigned char*>(head.data()), unsigned(head.size()));
    // Copied with 8 bytes still buffered; finishing the copy first must not disturb the original.
    MD5_CTX copy = first;
    EXPECT_EQ(Digest(copy, "digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Digest(first, "digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(MD5_CTX, HexDigestOfGbkPassword)
{
    EXPECT_EQ(MD5_CTX::HexDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The password's GBK bytes are hashed as they are, not a Unicode form.
    EXPECT_EQ(MD5_CTX::HexDigest("密码"), ReferenceDigest("\xC3\xDC\xC2\xEB"));
}
