/*
 * Tests reading and writing JSON whose text is GBK bytes, where the second byte of a character can
 * equal the ASCII backslash. A table of texts runs through Parse, and Quote is compared with exact
 * output.
 */
#include "tests/peers/PeerJson.h"

#include <gtest/gtest.h>

using peers::PeerJson;

TEST(PeerJsonTest, ReadsWhatAGbkServerReads)
{
    struct Case {
        std::string text;
        bool parses;
        std::string value;   // of member "a" when it parses
    };
    const Case cases[] = {
        {R"({"a":"x\"y\\z\n"})", true, "x\"y\\z\n"},
        {"{\"a\":\"\xD5\x5C\"}", true, "\xD5\x5C"},              // the trail byte is no escape
        {"{\"a\":\"\xD5\x5C\\\\\"}", true, "\xD5\x5C\\"},
        {R"({"a":"\u0041","b":[1,{"c":null}],"d":true})", true, "A"},
        {R"({"a":"x")", false, ""},
        {"{\"a\":\"\x01\"}", false, ""},
        {R"({"a":"x"} tail)", false, ""},
        {std::string(100, '[') + std::string(100, ']'), false, ""},   // too deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PeerJson json;
        ASSERT_EQ(PeerJson::Parse(c.text, json), c.parses);
        if (c.parses) {
            EXPECT_EQ(json.Str("a"), c.value);
        }
    }
}

TEST(PeerJsonTest, QuoteEscapesAsciiButKeepsGbkCharactersWhole)
{
    EXPECT_EQ(PeerJson::Quote("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
    // Here 0x5C ends a two-byte character; doubling it like an ASCII backslash would change the
    // text.
    EXPECT_EQ(PeerJson::Quote("\xD5\x5C"), "\"\xD5\x5C\"");
}
