/*
 * Checks a value type that can be set from characters, numbers and strings, and read back as any
 * of several types. What it holds shows as one text: setting formats the argument into it, and
 * each conversion or numeric comparison parses that text again. The tests follow this path in
 * order, first the stored text, then the readings, then comparisons, which take the type of their
 * right-hand side.
 */
#include "engine/CmdVal.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// What the char reading gives unless the text is exactly one byte long: "5" reads as '5', but ""
// and "ab" both read as this.
constexpr char NO_CHAR = static_cast<char>(0xFF);

TEST(CmdValTest, SettingStoresTheFormattedText)
{
    struct Case {
        CCmdVal value;
        std::string text;
    };
    // Floating values keep six decimals, so 1234567.0000004 loses its tail. The INT64
    // -9007199254740993 is one beyond 2^53 in size, which a double cannot hold, so formatting
    // through a double would show here.
    const Case cases[] = {
        { CCmdVal(), "" },
        { CCmdVal('x'), "x" },
        { CCmdVal('\0'), std::string(1, '\0') },
        { CCmdVal(-42), "-42" },
        { CCmdVal(ULONG(4294967295U)), "4294967295" },
        { CCmdVal(0.1f), "0.100000" },
        { CCmdVal(-2.5), "-2.500000" },
        { CCmdVal(1234567.0000004), "1234567.000000" },
        { CCmdVal("设置品种"), "设置品种" },
        { CCmdVal(std::string("a b")), "a b" },
        { CCmdVal(static_cast<const char*>(nullptr)), "" },
        { CCmdVal(INT64(-9007199254740993LL)), "-9007199254740993" },
        { CCmdVal(INT64(INT64_MIN)), "-9223372036854775808" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetText(), c.text);

    CCmdVal assigned;
    assigned = 5;
    EXPECT_EQ(assigned.GetText(), "5");
    assigned = "x";
    EXPECT_EQ(assigned.GetText(), "x");
    CCmdVal copy(assigned);
    EXPECT_EQ(std::string(copy), "x");
}

TEST(CmdValTest, ReadingConvertsTheText)
{
    struct Case {
        const char* text;
        char asChar;
        int asInt;
        ULONG asULong;
        double asDouble;
        INT64 asInt64;
    };
    // Parsing skips leading blanks, stops at the first foreign character and clamps at the type's
    // range: "4294967296" gives INT_MAX as int, yet fits INT64. ULONG wraps small negatives, so -5
    // becomes 4294967291, while -99999999999 is too large in size and gives the maximum.
    const Case cases[] = {
        { "5", '5', 5, 5, 5.0, 5 },
        { "", NO_CHAR, 0, 0, 0.0, 0 },
        { "ab", NO_CHAR, 0, 0, 0.0, 0 },
        { "  12abc", NO_CHAR, 12, 12, 12.0, 12 },
        { "-1", NO_CHAR, -1, 4294967295U, -1.0, -1 },
        { "-5", NO_CHAR, -5, 4294967291U, -5.0, -5 },
        { "4294967295", NO_CHAR, INT_MAX, 4294967295U, 4294967295.0, 4294967295LL },
        { "4294967296", NO_CHAR, INT_MAX, 4294967295U, 4294967296.0, 4294967296LL },
        { "-99999999999", NO_CHAR, INT_MIN, 4294967295U, -99999999999.0, -99999999999LL },
        { "99999999999999999999999", NO_CHAR, INT_MAX, 4294967295U, 1e23, INT64_MAX },
        { "0.100000", NO_CHAR, 0, 0, 0.1, 0 },
        { "2.75", NO_CHAR, 2, 2, 2.75, 2 },
    };
    for (const Case& c : cases) {
        const CCmdVal value(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<char>(value), c.asChar);
        EXPECT_EQ(static_cast<int>(value), c.asInt);
        EXPECT_EQ(static_cast<ULONG>(value), c.asULong);
        EXPECT_DOUBLE_EQ(static_cast<double>(value), c.asDouble);
        EXPECT_FLOAT_EQ(static_cast<float>(value), static_cast<float>(c.asDouble));
        EXPECT_EQ(static_cast<INT64>(value), c.asInt64);
    }
    // Beyond the float range the float reading is infinite, not undefined.
    EXPECT_EQ(static_cast<float>(CCmdVal("1e300")), std::numeric_limits<float>::infinity());
}

TEST(CmdValTest, ComparisonsReadTheTextAsTheArgumentsType)
{
    const CCmdVal five(5);
    EXPECT_TRUE(five == 5);
    EXPECT_TRUE(five == '5');
    EXPECT_TRUE(five == 5.0);
    EXPECT_TRUE(five == ULONG(5));
    EXPECT_TRUE(five == INT64(5));
    EXPECT_FALSE(five == 6);

    // Stored as "0.100000", so equality needs a tolerance: 0.1000001 is 1e-7 away and still equal,
    // 0.100002 is 2e-6 away and is not.
    const CCmdVal tenth(0.1f);
    EXPECT_TRUE(tenth == 0.1f);
    EXPECT_TRUE(tenth == 0.1000001);
    EXPECT_FALSE(tenth == 0.100002);
    EXPECT_FALSE(tenth == 0.099998f);

    const CCmdVal two("ab");
    EXPECT_TRUE(two == NO_CHAR);
    EXPECT_FALSE(two == 'a');
    // Empty text equals both NO_CHAR and zero, because the argument's type picks the reading.
    EXPECT_TRUE(CCmdVal() == NO_CHAR);
    EXPECT_TRUE(CCmdVal() == 0);
    EXPECT_TRUE(CCmdVal() == 0.0);

    // The unsigned reading wraps as a 32-bit unsigned long does.
    EXPECT_TRUE(CCmdVal(-1) == ULONG(4294967295U));
    EXPECT_TRUE(CCmdVal(ULONG(3000000000U)) == ULONG(3000000000U));
    EXPECT_TRUE(CCmdVal(INT64(1) << 40) == (INT64(1) << 40));
}

}
