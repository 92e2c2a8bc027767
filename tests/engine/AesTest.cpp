/*
 * Runs the Aes helper through published CBC vectors, size queries, refusals, lost keys, key
 * containers and its Base64 functions. FromHex turns the hex literals into bytes. Keyed holds a
 * throwing instance that has a key but no IV, and Message runs one call and returns the
 * exception's text, so a test can compare the exact refusal. An Aes built without the throwing
 * flag reports failure through its return value and LastError instead. A key has to be set before
 * an IV, and both before anything is encrypted or decrypted.
 */
#include "engine/Aes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads two digits per byte, so "2b7e" becomes 0x2b, 0x7e. The i + 1 bound drops an odd last
// digit, and an empty string gives an empty vector.
std::vector<unsigned char> FromHex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// These are 64 bytes, a whole number of blocks, so the padding takes a fifth block of its own.
const std::string kPlainHex = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const std::string kIvHex = "000102030405060708090a0b0c0d0e0f";

// The operation's bool is thrown away: a call that merely returns false also gives "no exception".
// Exceptions of other types pass through and fail the test.
std::string Message(const std::function<bool()>& operation)
{
    try {
        operation();
    } catch (const AesException& e) {
        return e.what();
    }
    return "no exception";
}

// A keyed helper that throws, so each refusal shows its message.
struct Keyed {
    // The IV is left to SetIv, so a test can also see what happens with a key alone.
    Keyed() : aes(nullptr, Aes::kAllowNewContainer | Aes::kTemporaryContainer | Aes::kThrowExceptions)
    {
        auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
        aes.SetKey(key.data(), int(key.size()));
    }
    void SetIv()
    {
        auto iv = FromHex(kIvHex);
        aes.SetIv(iv.data(), int(iv.size()));
    }
    Aes aes;
};

}

// NIST SP 800-38A, F.2.1, F.2.3 and F.2.5: CBC with 128, 192 and 256-bit keys.
TEST(Aes, NistCbcVectors)
{
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    const auto plain = FromHex(kPlainHex);
    const auto iv = FromHex(kIvHex);
    for (const Case& c : cases) {
        Aes aes;
        auto key = FromHex(c.key);
        ASSERT_TRUE(aes.SetKeyWithIv(key.data(), int(key.size()), iv.data(), int(iv.size()))) << c.key;

        // In place: the four blocks, then one block of padding.
        std::vector<unsigned char> buffer = plain;
        // Encrypting in place needs room for the padding as well: 64 + 16 = 80 bytes.
        buffer.resize(plain.size() + Aes::kBlockSize);
        unsigned out = 0;
        ASSERT_TRUE(aes.Encrypt(buffer.data(), unsigned(buffer.size()), unsigned(plain.size()), out));
        ASSERT_EQ(out, plain.size() + Aes::kBlockSize);
        // The published text has no padding block, so only the first 64 of the 80 bytes can be
        // compared with it.
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + 64), FromHex(c.cipher)) << c.key;

        // Each message starts again from the IV: the copying form gives the
        // same cipher text.
        std::vector<unsigned char> cipher(out);
        // Goes in as the capacity of the output and comes back as the number of bytes written,
        // which the Decrypt below takes as its input size.
        unsigned cipherSize = unsigned(cipher.size());
        ASSERT_TRUE(aes.Encrypt(plain.data(), unsigned(plain.size()), cipher.data(), cipherSize));
        EXPECT_EQ(cipher, std::vector<unsigned char>(buffer.begin(), buffer.begin() + out));

        std::vector<unsigned char> back(cipher.size());
        unsigned backSize = unsigned(back.size());
        // The output has room for all 80 bytes, padding included, although only 64 remain;
        // backSize then tells where to cut.
        ASSERT_TRUE(aes.Decrypt(cipher.data(), cipherSize, back.data(), backSize));
        back.resize(backSize);
        EXPECT_EQ(back, plain);

        // Here out gives the cipher text size, 80, and also receives the plain text size, 64.
        ASSERT_TRUE(aes.Decrypt(buffer.data(), unsigned(buffer.size()), out, out));
        EXPECT_EQ(out, plain.size());
        EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + out), plain);
    }
}

TEST(Aes, SizesAndEmptyMessage)
{
    Aes aes;
    unsigned size = 0;
    // Padding adds at least one byte, so a message that already fills its blocks grows by a whole
    // one: 0 gives 16 and 16 gives 32.
    EXPECT_TRUE(aes.MaxCipherTextSize(0, size));
    EXPECT_EQ(size, 16u);
    EXPECT_TRUE(aes.MaxCipherTextSize(16, size));
    EXPECT_EQ(size, 32u);
    // 17 is no multiple of 16, so it cannot be a cipher text size. For 32 the answer is an upper
    // bound, as the padding's length is known only after decryption.
    EXPECT_FALSE(aes.MaxPlainTextSize(17, size));
    EXPECT_TRUE(aes.MaxPlainTextSize(32, size));
    EXPECT_EQ(size, 32u);

    Keyed k;
    k.SetIv();
    unsigned char block[16];
    unsigned out = 0;
    // An empty message still becomes one block, all of it padding, which decrypts back to zero
    // bytes.
    EXPECT_TRUE(k.aes.Encrypt(block, sizeof(block), 0, out));
    EXPECT_EQ(out, 16u);
    EXPECT_TRUE(k.aes.Decrypt(block, sizeof(block), 16, out));
    EXPECT_EQ(out, 0u);
}

// The prefix of a message tells which form refused: (1) works in place, (2) copies from one buffer
// to another.
TEST(Aes, RefusalsNameTheirStep)
{
    unsigned char buffer[64] = {};
    unsigned char other[64] = {};
    // Starts at a value no call here would produce, so the 0 checked below must have been written
    // by the refused call.
    unsigned out = 99;

    {
        Keyed k;
        // No IV yet: neither direction falls back to a built-in one.
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(buffer, 32, 16, out); }), "Encrypt(1): IV has not been set");
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(buffer, 32, 16, out); }), "Decrypt(1): IV has not been set");
        // Enough for 16 bytes and their padding, so the refusal below is not about room. The
        // copying form reports the missing IV with an error code, not with the sentence the
        // in-place form uses.
        unsigned capacity = 32;
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(other, 16, buffer, capacity); }),
                  "Encrypt(2): Encryption failed - NTE_INVALID_PARAMETER (0x80090027)");
    }
    {
        Keyed k;
        k.SetIv();
        // 16 bytes with padding need 32, so 31 is one short.
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(buffer, 31, 16, out); }), "Encrypt(1): Buffer is too small");
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(nullptr, 32, 16, out); }), "Encrypt(1): Buffer is NULL");
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(buffer, 32, 20, out); }),
                  "Decrypt(1): Data size is not a multple of block size");
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(buffer, 16, 32, out); }), "Decrypt(1): Buffer is too small");
        // A data size of 0 is refused with the same text as a size beyond the buffer; even an
        // empty message has one block of cipher text.
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(buffer, 16, 0, out); }), "Decrypt(1): Buffer is too small");

        // Copying forms: the output buffer's capacity is checked before a
        // byte is copied into it.
        unsigned capacity = 15;
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(other, 16, buffer, capacity); }),
                  "Encrypt(2): Unable to prepare plaintext buffer");
        // The refusal overwrites the capacity with 0, so it is set again before the later calls
        // that depend on it.
        EXPECT_EQ(capacity, 0u);
        // 16 bytes hold the copied plain text but not the 32 bytes it becomes, so this passes the
        // copying step and fails in the encryption itself.
        capacity = 16;
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(other, 16, buffer, capacity); }),
                  "Encrypt(2): Encryption failed - NTE_BUFFER_TOO_SMALL (0x80090028)");
        // The whole cipher text is copied before it is decrypted, so 31 is too little for 32 bytes
        // even though the plain text would be shorter.
        capacity = 31;
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(other, 32, buffer, capacity); }),
                  "Decrypt(2): Unable to prepare decryption buffer");
        capacity = 32;
        // The input is bytes 0 to 15 and the output starts at 16: ranges that only touch are
        // refused too. The Decrypt below has them the other way round, output 0 to 31 and input
        // from 32.
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(buffer, 16, buffer + 16, capacity); }),
                  "Encrypt(2): Buffers overlap");
        capacity = 32;
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(buffer + 32, 32, buffer, capacity); }),
                  "Decrypt(2): Buffers overlap");
        capacity = 32;
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(nullptr, 16, buffer, capacity); }),
                  "Encrypt(2): Plain text buffer is not valid");
        EXPECT_EQ(Message([&] { return k.aes.Encrypt(other, 16, nullptr, capacity); }),
                  "Encrypt(2): Cipher text buffer is not valid");
        EXPECT_EQ(Message([&] { return k.aes.Decrypt(nullptr, 16, buffer, capacity); }), "Decrypt(2): Buffer is NULL");

        EXPECT_EQ(Message([&] { return k.aes.SetIv(buffer, 8); }), "SetIv: IV block size is not valid");
        EXPECT_EQ(Message([&] { return k.aes.SetIv(nullptr, 16); }), "SetIv: IV buffer is NULL");
    }
}

TEST(Aes, FailedKeyLeavesNoKey)
{
    Keyed k;
    k.SetIv();
    unsigned char key[32] = {1, 2, 3};
    // 20 bytes is none of the AES key sizes 16, 24 and 32. The refusal also drops the key that
    // Keyed had set, so the next calls complain of the key.
    EXPECT_EQ(Message([&] { return k.aes.SetKey(key, 20); }), "SetKey: Key size is not valid");
    unsigned char buffer[32] = {};
    unsigned out = 0;
    EXPECT_EQ(Message([&] { return k.aes.Encrypt(buffer, 32, 16, out); }), "Encrypt(1): Key is not valid");
    EXPECT_EQ(Message([&] { return k.aes.SetIv(buffer, 16); }), "SetIv: key is not valid");
    EXPECT_EQ(Message([&] { return k.aes.SetKey(nullptr, 16); }), "SetKey: Key buffer is NULL");

    struct Case {
        int keySize;
        const unsigned char* iv;
        int ivSize;
        const char* message;
    };
    const Case cases[] = {
        {20, buffer, 16, "SetKeyWithIv: Key size is not valid"},
        {16, nullptr, 16, "SetKeyWithIv: IV buffer is not valid"},
        {16, buffer, 15, "SetKeyWithIv: IV size is not valid"},
    };
    for (const Case& c : cases) {
        // Each case starts from a good key; otherwise the SetIv below could fail because of the
        // case before it.
        ASSERT_TRUE(k.aes.SetKey(key, 16));
        EXPECT_EQ(Message([&] { return k.aes.SetKeyWithIv(key, c.keySize, c.iv, c.ivSize); }), c.message);
        // The old key went with the failed call.
        EXPECT_EQ(Message([&] { return k.aes.SetIv(buffer, 16); }), "SetIv: key is not valid");
    }

    // Without the throwing flag every failure is a plain false.
    Aes quiet;
    EXPECT_FALSE(quiet.SetKey(key, 20));
    EXPECT_FALSE(quiet.SetKeyWithIv(key, 16, nullptr, 16));
    EXPECT_FALSE(quiet.Encrypt(buffer, 32, 16, out));
    // Neither refused call above left a key, so Encrypt stops at the key.
    EXPECT_EQ(quiet.LastError(), Aes::kBadKey);
}

TEST(Aes, WrongKeyIsRefusedAtDecrypt)
{
    unsigned char key[16] = {1};
    unsigned char wrong[16] = {2};
    unsigned char iv[16] = {3};
    // With a size of 16 only "sixteen or more " is the message; the rest of the array is
    // overwritten by the padding block.
    unsigned char buffer[32] = "sixteen or more bytes";
    unsigned out = 0;

    Aes aes;
    ASSERT_TRUE(aes.SetKeyWithIv(key, 16, iv, 16));
    ASSERT_TRUE(aes.Encrypt(buffer, sizeof(buffer), 16, out));
    ASSERT_TRUE(aes.SetKeyWithIv(wrong, 16, iv, 16));
    // The wrong key garbles the last block, so its padding does not check out. Garbled padding can
    // fit by chance, so other constants here might decrypt without an error; these fixed ones give
    // the same result on each run.
    EXPECT_FALSE(aes.Decrypt(buffer, sizeof(buffer), out, out));
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(aes.LastError(), Aes::kBadData);
}

TEST(Aes, ProvidersAndContainers)
{
    unsigned char key[16] = {};
    // A named container that does not exist yet is only made when allowed.
    Aes missing("orvel-test-container", 0);
    EXPECT_EQ(Message([&] {
                  Aes throwing("orvel-test-container", Aes::kThrowExceptions);
                  return true;
              }),
              "AcquireContext: CryptAcquireContext failed");
    // Without the throwing flag the constructor fails silently, and the failure shows at the first
    // use.
    EXPECT_FALSE(missing.SetKey(key, 16));

    unsigned long shared = 0;
    {
        // The owner has to come first: the opener below passes no flags and can only open a
        // container that exists.
        Aes owner("orvel-test-container", Aes::kAllowNewContainer | Aes::kTemporaryContainer);
        EXPECT_TRUE(owner.SetKey(key, 16));
        Aes opener("orvel-test-container", 0);
        EXPECT_TRUE(opener.SetKey(key, 16));
        shared = owner.DuplicateContext();
        EXPECT_NE(shared, 0u);
    }
    // The duplicated handle outlives its first owner; the temporary container
    // went with it.
    Aes wrapped(shared);
    EXPECT_TRUE(wrapped.SetKey(key, 16));
    // Opening by name fails now, although the duplicated handle still works.
    Aes again("orvel-test-container", 0);
    EXPECT_FALSE(again.SetKey(key, 16));

    // The constructor takes a number that is no handle without complaint; SetKey is what fails.
    Aes bogus(12345678ul);
    EXPECT_FALSE(bogus.SetKey(key, 16));

    unsigned char random[32] = {};
    EXPECT_TRUE(wrapped.GenerateRandom(random, sizeof(random)));
    EXPECT_FALSE(wrapped.GenerateRandom(nullptr, 4));
}

TEST(Aes, Base64Helpers)
{
    // The bytes step by 5 and wrap past 255, so the data holds a zero byte and bytes above 127.
    std::string data;
    for (int i = 0; i < 64; ++i)
        data += char(i * 5);
    // The stated length has to agree with the data: 63 for 64 bytes and 64 for 40 bytes both give
    // an empty string.
    EXPECT_EQ(Aes::Base64Encode(data, 63), "");
    EXPECT_EQ(Aes::Base64Encode(data.substr(0, 40), 64), "");
    std::string text = Aes::Base64Encode(data, 64);
    // 64 bytes are 21 groups of three and one byte over: 22 groups of four characters, the last
    // with two padding signs.
    ASSERT_EQ(text.size(), 88u);
    EXPECT_EQ(text.substr(86), "==");

    int length = -1;
    EXPECT_EQ(Aes::Base64Decode(text, &length), data);
    EXPECT_EQ(length, 64);
    // A and B stand for 0 and 1, so the 18 bits end in 01. Two bytes take the first 16, all zero,
    // and the last two bits are dropped without an error.
    EXPECT_EQ(Aes::Base64Decode("AAB=", &length), std::string("\0\0", 2));
    EXPECT_EQ(length, 2);

    // In turn: a short group, a character outside the alphabet, padding too early, a letter after
    // padding, and a trailing line break.
    for (const char* bad : {"YWJ", "YW*j", "Y===", "YQ=A", "YWJjYQ==\r\n"}) {
        length = -1;
        EXPECT_EQ(Aes::Base64Decode(bad, &length), "") << bad;
        EXPECT_EQ(length, 0) << bad;
    }
    // The text is valid, but without a place for the length the result is empty.
    EXPECT_EQ(Aes::Base64Decode("YWJj", nullptr), "");
}
