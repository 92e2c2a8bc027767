/*
 * Checks the conversion of text to numbers in two styles. ReadWhole and ReadDecimal accept a text
 * only if all of it, apart from surrounding blanks, is one number, while LeadingWhole and
 * LeadingDecimal take the number a text begins with and ignore the rest. AddWhole adds with a
 * range check. A failed call must leave its output as it was, so the tests preload outputs with
 * values such as 4242 and -77 and look for them afterwards.
 */
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct TWholeCase {
    const char* text;
    bool read;
    INT64 value;
};

TEST(NumberText, WholeNumbersInOneGrammar)
{
    // Decimals pass only if they are all zero: 100.0 is 100, but 100.5 is refused, not rounded.
    // The 19-digit rows sit on both sides of the INT64 limits, and one step beyond either limit
    // fails.
    const TWholeCase cases[] = {
        {"12", true, 12},
        {"  -3\t", true, -3},
        {"+7", true, 7},
        {"100.0", true, 100},          // a whole quantity written with decimals
        {"100.", true, 100},
        {"-0.00", true, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"100.5", false, 0},
        {"12abc", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1,000", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1 2", false, 0},
    };
    for (const TWholeCase& c : cases) {
        INT64 value = 4242;
        EXPECT_EQ(ReadWhole(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 4242) << c.text << ": untouched when not read";
    }
}

TEST(NumberText, WholeNumbersKeepToTheirBounds)
{
    int narrow = 5;
    EXPECT_TRUE(ReadWhole("2147483647", narrow));
    EXPECT_EQ(narrow, INT_MAX);
    // With an int target the limits are those of int, so 2147483648 is refused and not wrapped to
    // a negative number.
    EXPECT_FALSE(ReadWhole("2147483648", narrow));
    EXPECT_FALSE(ReadWhole("-2147483649", narrow));
    EXPECT_EQ(narrow, INT_MAX);

    INT64 value = 0;
    // The upper bound is inclusive: 10 passes in the range 0 to 10, and 11 fails.
    EXPECT_TRUE(ReadWhole("10", value, 0, 10));
    EXPECT_FALSE(ReadWhole("11", value, 0, 10));
    EXPECT_FALSE(ReadWhole("-1", value, 0, 10));
    EXPECT_EQ(value, 10);
}

TEST(NumberText, DecimalsAreFiniteAndWhole)
{
    // 400 nines exceed the largest double, about 1.8e308, and must fail instead of giving
    // infinity. The string is named because the table keeps only a pointer into it.
    const std::string tooLong(400, '9');
    const struct {
        const char* text;
        bool read;
        double value;
    } cases[] = {
        {"3.25", true, 3.25}, {" -0.5 ", true, -0.5}, {".5", true, 0.5}, {"7.", true, 7.0},
        {"24601", true, 24601.0}, {"1e3", false, 0}, {"nan", false, 0}, {"-inf", false, 0},
        {"0x1p3", false, 0}, {"3.2.1", false, 0}, {"3,5", false, 0}, {"", false, 0},
        {tooLong.c_str(), false, 0},
    };
    for (const auto& c : cases) {
        double value = -77.0;
        EXPECT_EQ(ReadDecimal(c.text, value), c.read) << c.text;
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -77.0) << c.text;
    }
}

TEST(NumberText, LeadingNumbersReadOnlyWhatTheTextBeginsWith)
{
    // Each text goes through both readers. The whole reader drops the fraction, so 12.9 gives 12
    // and -.5 gives 0. Hexadecimal and exponent forms end at their letter: 0x10 reads as 0 and 7e3
    // as 7.
    const struct {
        const char* text;
        bool read;
        INT64 whole;
        double decimal;
    } cases[] = {
        {"  12.5abc", true, 12, 12.5}, {"-.5", true, 0, -0.5},   {"12.9", true, 12, 12.9},
        {"100.0 股", true, 100, 100}, {"0x10", true, 0, 0},     {"7e3", true, 7, 7},
        {"nan", false, 0, 0},          {"inf", false, 0, 0},     {"-", false, 0, 0},
        {"", false, 0, 0},             {"abc12", false, 0, 0},
    };
    for (const auto& c : cases) {
        INT64 whole = 4242;
        double decimal = -77.0;
        EXPECT_EQ(LeadingWhole(c.text, whole), c.read) << c.text;
        EXPECT_EQ(LeadingDecimal(c.text, decimal), c.read) << c.text;
        EXPECT_EQ(whole, c.read ? c.whole : 4242) << c.text;
        EXPECT_DOUBLE_EQ(decimal, c.read ? c.decimal : -77.0) << c.text;
    }
    INT64 whole = 1;
    double decimal = 1;
    // Twenty nines do not fit in INT64, so the call fails instead of returning the limit or a
    // shorter prefix.
    EXPECT_FALSE(LeadingWhole("99999999999999999999 shares", whole));
    EXPECT_FALSE(LeadingDecimal(std::string(400, '9') + "x", decimal));
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(decimal, 1);
}

TEST(NumberText, SumsStayInRange)
{
    INT64 sum = INT64_MAX - 1;
    EXPECT_TRUE(AddWhole(sum, 1));
    EXPECT_FALSE(AddWhole(sum, 1));
    EXPECT_EQ(sum, INT64_MAX);
    sum = INT64_MIN;
    EXPECT_FALSE(AddWhole(sum, -1));
    EXPECT_TRUE(AddWhole(sum, 5));
    // Had the refused addition changed the sum, this result would be off.
    EXPECT_EQ(sum, INT64_MIN + 5);
}

}
