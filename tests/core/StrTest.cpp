/*
 * Checks formatting, number parsing, slicing, searching and case changes on ASCII and double-byte
 * text. The Chinese literals are GBK, where the second byte of a character may equal an ASCII one
 * such as the backslash, and several tests check that such a byte is not taken for a character of
 * its own. Replace and the trims change the string they are given, so later lines of those tests
 * build on earlier ones.
 */
#include "platform/core/Str.h"

#include <gtest/gtest.h>

#include <climits>

using namespace core;

namespace {
// "誠" is D5 5C: its trail byte reads as '\\'. "東" is 96 7C ('|').
const std::string kBackslashTrail = "誠";
} // namespace

TEST(Str, FormatHasThePlatformsMeaning)
{
    // This is 2^53 + 1, the first whole number a double cannot hold, so a detour through floating
    // point would show. Its low 32 bits are 1, which is what %d prints.
    const INT64 big = 9007199254740993LL;
    struct Case {
        std::string got;
        std::string want;
    };
    // The rows for %ld and %i read 4294967295 or -1 as 32-bit values. 1.005 gives 1.00 because the
    // nearest double lies just below it.
    const Case cases[] = {
        {str::Format("%I64d", big), "9007199254740993"},
        {str::Format("%I64d", INT64(-5)), "-5"},
        {str::Format("%I64u", UINT64(18446744073709551615ULL)), "18446744073709551615"},
        {str::Format("%I64d", 7), "7"},                         // an int widened
        {str::Format("%d", big), "1"},                          // low 32 bits, as a 32-bit read
        {str::Format("%ld|%lu", -1, 4294967295u), "-1|4294967295"}, // long is 32-bit
        {str::Format("%i", 4294967295u), "-1"},
        {str::Format("%05.1f|%0.6lf", 3.14159, 2.5), "003.1|2.500000"},
        {str::Format("%.*f", 2, 1.005), "1.00"},
        {str::Format("%%.%df", 3), "%.3f"},
        {str::Format("%-4s|%4s", "ab", std::string("cd")), "ab  |  cd"},
        {str::Format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {str::Format("%s", reinterpret_cast<const BYTE*>("ab")), "ab"},
        {str::Format("%c%c", 'O', 75), "OK"},
        {str::Format("%02X:%02x", 10, 255u), "0A:ff"},
        {str::Format("%p", reinterpret_cast<void*>(0x12AB)), "00000000000012AB"},
        {str::Format("%d %s"), "0 "},                          // missing arguments
        {str::Format("%s", 42), ""},                           // wrong kind, no crash
        {str::Format("100%"), "100%"},
        {str::Format("%s时%d", "数量", 3), "数量时3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Str, ParsesNumbersAsTheCLibraryDoes)
{
    EXPECT_EQ(str::Atoi("  -42xyz"), -42);
    EXPECT_EQ(str::Atoi("abc"), 0);
    EXPECT_EQ(str::Atoi(""), 0);
    EXPECT_EQ(str::Atoi(static_cast<const char*>(nullptr)), 0);
    // Values out of range stop at the limits of int instead of wrapping round.
    EXPECT_EQ(str::Atoi("99999999999"), INT_MAX);
    EXPECT_EQ(str::Atoi("-99999999999"), INT_MIN);
    EXPECT_EQ(str::Atoi64("9007199254740993"), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(str::Atof(" 3.5e2abc"), 350.0);
    EXPECT_DOUBLE_EQ(str::Atof("x"), 0.0);
    const char* end = nullptr;
    // Parsing stops at the first character that is not a hex digit, and end is left pointing at
    // it.
    EXPECT_EQ(str::Strtol("1aG", &end, 16), 0x1A);
    EXPECT_STREQ(end, "G");
    // Ten F digits are 40 bits and would fit a 64-bit long; the result still stops at the 32-bit
    // limit.
    EXPECT_EQ(str::Strtol("FFFFFFFFFF", nullptr, 16), INT32_MAX);
}

TEST(Str, PartsClampToTheString)
{
    const std::string s = "abcdef";
    EXPECT_EQ(str::Left(s, 2), "ab");
    EXPECT_EQ(str::Left(s, 99), s);
    EXPECT_EQ(str::Left(s, -1), "");
    EXPECT_EQ(str::Mid(s, 2), "cdef");
    EXPECT_EQ(str::Mid(s, 2, 2), "cd");
    // A negative start is moved to 0 and the count then applies in full: two characters from 0,
    // not two less the three skipped.
    EXPECT_EQ(str::Mid(s, -3, 2), "ab");
    EXPECT_EQ(str::Mid(s, 9), "");
    EXPECT_EQ(str::Right(s, 2), "ef");
    EXPECT_EQ(str::Right(s, 99), s);
}

TEST(Str, SearchIsCharacterWise)
{
    const std::string path = "a\\" + kBackslashTrail + "\\b"; // 61 5C D5 5C 5C 62
    EXPECT_EQ(str::Find(path, '\\'), 1);
    // Results are byte offsets, though the walk goes by character. Bytes 2 and 3 are one
    // character, so the 5C at 3 is passed over and the match is at 4.
    EXPECT_EQ(str::Find(path, '\\', 2), 4);
    EXPECT_EQ(str::ReverseFind(path, '\\'), 4);
    EXPECT_EQ(str::ReverseFind(kBackslashTrail, '\\'), -1);
    EXPECT_EQ(str::Find(path, "\\b"), 4);
    EXPECT_EQ(str::Find(path, "x"), -1);
    // A start outside the string finds nothing; it is not clamped as it is in Mid.
    EXPECT_EQ(str::Find(path, '\\', -1), -1);
    EXPECT_EQ(str::Find(path, '\\', 99), -1);
}

TEST(Str, ReplaceAndTrimLeaveTrailBytesAlone)
{
    std::string s = kBackslashTrail + "\\" + kBackslashTrail;
    // The string holds three 5C bytes, but only the middle one is a character of its own, hence
    // one replacement.
    EXPECT_EQ(str::Replace(s, "\\", "/"), 1);
    EXPECT_EQ(s, kBackslashTrail + "/" + kBackslashTrail);

    std::string t = "aaXaa";
    EXPECT_EQ(str::Replace(t, "aa", "b"), 2);
    EXPECT_EQ(t, "bXb");
    // An empty pattern matches nowhere, so the call returns instead of looping.
    EXPECT_EQ(str::Replace(t, "", "z"), 0);

    std::string u = " \t 0" + kBackslashTrail + "\r\n";
    EXPECT_EQ(str::Trim(u), "0" + kBackslashTrail);
    EXPECT_EQ(str::TrimRight(u, "\\"), "0" + kBackslashTrail); // the trail byte stays
    EXPECT_EQ(str::TrimLeft(u, "0"), kBackslashTrail);
    std::string v = "00120";
    EXPECT_EQ(str::Trim(v, "0"), "12");
}

TEST(Str, CaseChangesOnlyTouchAsciiLetters)
{
    // D5 41: 'A' as the trail of a double-byte character.
    const std::string withTrailA = "\xD5" "A";
    std::string s = "ab" + withTrailA + "Cd";
    EXPECT_EQ(str::MakeUpper(s), "AB" + withTrailA + "CD");
    EXPECT_EQ(str::MakeLower(s), "ab" + withTrailA + "cd");

    EXPECT_EQ(str::CompareNoCase("Server.XML", "server.xml"), 0);
    EXPECT_LT(str::CompareNoCase("abc", "ABD"), 0);
    // With an equal beginning, the longer string is the greater.
    EXPECT_GT(str::CompareNoCase("abc", "AB"), 0);
    // As trail bytes 41 and 61 are not letters, so they are not folded together.
    EXPECT_NE(str::CompareNoCase("\xD5" "A", "\xD5" "a"), 0); // different characters
}
