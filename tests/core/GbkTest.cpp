/*
 * Checks the core::gbk conversions to and from UTF-8 and UTF-16, and its helpers for searching,
 * splitting and cutting GBK text. The helpers are tried on characters whose second byte equals
 * '\\' or '|', where a plain byte search would hit the middle of a character. Expected UTF-8 comes
 * from u8 literals through Utf8, since ordinary literals here are GBK bytes.
 */
#include "platform/core/Gbk.h"

#include <gtest/gtest.h>

#include <string>

using namespace core;

namespace {

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Characters whose trail byte is an ASCII look-alike: "誠" is D5 5C ('\\'),
// "運" is DF 5C, "東" is 96 7C ('|').
const std::string kBackslashTrail = "誠";
const std::string kBarTrail = "東";

} // namespace

// The cases below rest on these two constants having the look-alike trail bytes.
TEST(Gbk, LiteralsCompileToGbk)
{
    EXPECT_EQ(kBackslashTrail, "\xD5\x5C");
    EXPECT_EQ(kBarTrail, "\x96\x7C");
}

TEST(Gbk, RoundTripsThroughUtf8AndUtf16)
{
    struct Case {
        std::string gbk;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", "", u""},
        {"abc", "abc", u"abc"},
        {"时", Utf8(u8"时"), u"时"},
        {"誠\\運.txt", Utf8(u8"誠\\運.txt"), u"誠\\運.txt"},
        {"東|期货交易", Utf8(u8"東|期货交易"), u"東|期货交易"},
    };
    // Each row is converted in all four directions, so a loss one way cannot hide behind the
    // other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(gbk::ToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(gbk::ToUtf16(c.gbk), c.utf16);
        EXPECT_EQ(gbk::FromUtf8(c.utf8), c.gbk);
        EXPECT_EQ(gbk::FromUtf16(c.utf16), c.gbk);
    }
}

TEST(Gbk, DecodesGb18030FourByteCharacters)
{
    // The micro sign is not in GBK; the compiler emits its four-byte form.
    const std::string micro = "µ";
    ASSERT_EQ(micro.size(), 4u);
    EXPECT_EQ(gbk::CharLength(micro, 0), 4u);
    EXPECT_EQ(gbk::ToUtf8(micro), Utf8(u8"µ"));
}

TEST(Gbk, BadInputIsReplacedNotDropped)
{
    const std::string rep = Utf8(u8"\uFFFD");
    EXPECT_EQ(gbk::ToUtf8("a\xFF" "b"), "a" + rep + "b");
    EXPECT_EQ(gbk::ToUtf8("ab\x81"), "ab" + rep); // lead byte cut off at the end
    EXPECT_EQ(gbk::FromUtf8(Utf8(u8"a😀b")), "a?b");    // no GBK code
    // C3 needs a continuation byte and 'b' is none, so C3 alone becomes '?' and 'b' stays. The
    // cut-off pair E4 BD gives a single '?'.
    EXPECT_EQ(gbk::FromUtf8("a\xC3" "b\xE4\xBD"), "a?b?"); // broken UTF-8
    // D800 is half of a surrogate pair and means nothing without its other half.
    EXPECT_EQ(gbk::FromUtf16(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x?y");
}

TEST(Gbk, TheEuroSignIsTheSingleByte80)
{
    const std::string euro = "\x80";
    EXPECT_EQ(gbk::ToUtf8("1" + euro + "5"), Utf8(u8"1\u20AC5"));
    EXPECT_EQ(gbk::ToUtf16("1" + euro + "5"), u"1\u20AC5");
    EXPECT_EQ(gbk::FromUtf8(Utf8(u8"1\u20AC5")), "1" + euro + "5");
    EXPECT_EQ(gbk::FromUtf16(u"\u20AC\u20AC"), euro + euro);
    // As a trail byte it stays part of its character.
    const std::string trail = "\x81\x80";
    EXPECT_EQ(gbk::ToUtf8(trail).find(Utf8(u8"\u20AC")), std::string::npos);
    EXPECT_EQ(gbk::FromUtf8(gbk::ToUtf8(trail)), trail);
}

TEST(Gbk, CharacterWiseSearchSkipsTrailBytes)
{
    const std::string path = "C:" + kBackslashTrail + "\\" + kBackslashTrail + "\\a";
    // C : D5 5C \ D5 5C \ a
    EXPECT_EQ(gbk::Find(path, '\\'), 4u);
    EXPECT_EQ(gbk::Find(path, '\\', 5), 7u);
    EXPECT_EQ(gbk::FindLast(path, '\\'), 7u);
    // Byte 6 is the 5C inside the second character, so the search goes back to the separator at 4.
    EXPECT_EQ(gbk::FindLast(path, '\\', 6), 4u);
    EXPECT_EQ(gbk::Find(kBackslashTrail + kBackslashTrail, '\\'), std::string::npos);
    EXPECT_EQ(gbk::FindLast(kBackslashTrail, '\\'), std::string::npos);
    EXPECT_EQ(gbk::Find(path, "\\a"), 7u);
    EXPECT_EQ(gbk::Find("\xD5" "A", "A"), std::string::npos); // 'A' is the trail of D5 41

    EXPECT_TRUE(gbk::IsLeadByte(0xD5));
    EXPECT_FALSE(gbk::IsLeadByte(0x5C));
    EXPECT_FALSE(gbk::IsCharBoundary(path, 3));
    EXPECT_TRUE(gbk::IsCharBoundary(path, 4));
}

TEST(Gbk, SplitKeepsEmptyFieldsAndWholeCharacters)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(gbk::Split(kBarTrail + "|" + kBarTrail, '|'), (V{kBarTrail, kBarTrail}));
    // Three separators make four fields, the last one empty.
    EXPECT_EQ(gbk::Split("a||b|", '|'), (V{"a", "", "b", ""}));
    EXPECT_EQ(gbk::Split("", '|'), (V{""}));
}

TEST(Gbk, TruncateNeverSplitsACharacter)
{
    const std::string text = "a" + kBackslashTrail + "b"; // 61 D5 5C 62
    EXPECT_EQ(gbk::Truncate(text, 0), "");
    EXPECT_EQ(gbk::Truncate(text, 1), "a");
    // Two bytes would keep D5 without its 5C, so the whole character is left out.
    EXPECT_EQ(gbk::Truncate(text, 2), "a");
    EXPECT_EQ(gbk::Truncate(text, 3), "a" + kBackslashTrail);
    EXPECT_EQ(gbk::Truncate(text, 99), text);
}
