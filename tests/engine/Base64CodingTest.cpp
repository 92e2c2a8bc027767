/*
 * Checks the encoders of CBase64Coding and the Decode that reads their text. EncodeStandard writes
 * ordinary Base64 with line breaks, EncodeStandardOneLine the same without them, and Encode adds
 * one "=" where ordinary padding would have none. In these cases Decode returns 1 only for text
 * closed by "=", and it can return 0 while still giving the right bytes, so result and bytes are
 * compared separately.
 */
#include "engine/Base64Coding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CByteArray Bytes(const std::string& s) { return CByteArray(s.begin(), s.end()); }
std::string Text(const CByteArray& b) { return std::string(b.begin(), b.end()); }

std::string Repeat(char c, size_t n) { return std::string(n, c); }

}

TEST(Base64Coding, Rfc4648Vectors)
{
    struct Case {
        const char* bytes;
        const char* standard;
    };
    const Case cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    CBase64Coding coder;
    for (const Case& c : cases) {
        std::string standard, oneLine, own;
        CByteArray ownBytes, decoded;
        bool multipleOfThree = std::string(c.bytes).size() % 3 == 0;
        // "foo" becomes "Zm9v=" and the empty input "=", while "f" keeps its "Zg==".
        std::string expectedOwn = std::string(c.standard) + (multipleOfThree ? "=" : "");

        EXPECT_EQ(coder.EncodeStandard(Bytes(c.bytes), standard), 1);
        EXPECT_EQ(standard, c.standard);
        EXPECT_EQ(coder.EncodeStandardOneLine(Bytes(c.bytes), oneLine), 1);
        EXPECT_EQ(oneLine, c.standard);
        EXPECT_EQ(coder.Encode(Bytes(c.bytes), own), 1);
        EXPECT_EQ(own, expectedOwn);
        EXPECT_EQ(coder.Encode(Bytes(c.bytes), ownBytes), 1);
        EXPECT_EQ(Text(ownBytes), expectedOwn);

        // The own form always decodes with success; standard text without
        // padding decodes to the right bytes but reports 0.
        EXPECT_EQ(coder.Decode(own, decoded), 1) << c.bytes;
        EXPECT_EQ(Text(decoded), c.bytes);
        EXPECT_EQ(coder.Decode(Bytes(c.standard), decoded), multipleOfThree ? 0 : 1) << c.bytes;
        EXPECT_EQ(Text(decoded), c.bytes);
    }
}

TEST(Base64Coding, LineBreaks)
{
    CBase64Coding coder;
    std::string text;
    // 54 bytes make 72 characters, exactly one line, and the break follows even though no text
    // comes after it: 72 + 2 = 74.
    coder.EncodeStandard(Bytes(Repeat('x', 54)), text);
    EXPECT_EQ(text.size(), 74u);
    EXPECT_EQ(text.substr(72), "\r\n");

    // 57 bytes make 76 characters: a full line, its break, and four more with no break after them,
    // 78 in all.
    coder.EncodeStandard(Bytes(Repeat('x', 57)), text);
    ASSERT_EQ(text.size(), 78u);
    EXPECT_EQ(text.substr(72, 2), "\r\n");
    EXPECT_EQ(text.find('\r', 74), std::string::npos);

    // 108 bytes make 144 characters, two full lines, each with its break: 144 + 4 = 148.
    coder.EncodeStandard(Bytes(Repeat('x', 108)), text);
    EXPECT_EQ(text.size(), 148u);
    EXPECT_EQ(text.substr(146), "\r\n");

    // The proxy header's credentials stay on one line however long.
    coder.EncodeStandardOneLine(Bytes(Repeat('x', 57)), text);
    EXPECT_EQ(text.size(), 76u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    CByteArray own;
    coder.Encode(Bytes(Repeat('x', 57)), own);
    // The byte form has no line breaks: 76 characters and the closing "=".
    EXPECT_EQ(own.size(), 77u);

    // The broken form decodes back.
    CByteArray decoded;
    // 200 bytes make 268 characters, so several line breaks fall inside the text and Decode has to
    // pass over them.
    coder.Encode(Bytes(Repeat('y', 200)), text);
    EXPECT_EQ(coder.Decode(text, decoded), 1);
    EXPECT_EQ(Text(decoded), Repeat('y', 200));
}

TEST(Base64Coding, DecodeCases)
{
    struct Case {
        const char* text;
        // A 0 does not mean empty output: "YWJj" gives 0 and still "abc".
        int result;
        const char* bytes;
    };
    const Case cases[] = {
        {"YWJj=", 1, "abc"},
        {"YWJj", 0, "abc"},
        {"YQ==", 1, "a"},
        {"YWE=", 1, "aa"},
        {"YWJjZA=", 1, "abcd"},       // a short last group fits the output
        {"Y W\tJ\r\nj =", 1, "abc"},  // white space inside and between groups
        {" YWJj", 0, "abc"},
        {"YWJj\r\n", 0, ""},          // trailing space after an unclosed group
        {"YW*j=", 0, ""},             // outside the alphabet
        {"YWJ", 0, ""},               // a group cut short
        {"Y", 0, ""},
        {"=", 1, ""},
        {"", 0, ""},
        {"\xC4\xE3", 0, ""},          // GBK bytes are not Base64
    };
    CBase64Coding coder;
    for (const Case& c : cases) {
        // The old content shows that Decode clears its output, also when it fails.
        CByteArray decoded = Bytes("stale");
        EXPECT_EQ(coder.Decode(std::string(c.text), decoded), c.result) << c.text;
        EXPECT_EQ(Text(decoded), c.bytes) << c.text;
        // The byte array overload has to report the same result as the string one.
        EXPECT_EQ(coder.Decode(Bytes(c.text), decoded), c.result) << c.text;
    }
}
