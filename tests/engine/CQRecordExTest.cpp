/*
 * Checks how a rights record turns its stored integers into a split factor and a dividend, and
 * that its flag governs both.
 */
#include "engine/CQRecordEx.h"

#include <gtest/gtest.h>

TEST(CQRecordEx, SplitsAndDividends)
{
    CCQRecordEx none;
    EXPECT_FALSE(none.IsSPLIT());
    EXPECT_FALSE(none.IsDIVIDEND());
    EXPECT_EQ(none.GetSPLIT(), 0.0f);        // nothing to divide by

    CCQRecordEx bonus;
    bonus.m_flag = 1;
    bonus.m_splitA = 100;       // 10 bonus shares per 10
    bonus.m_dividend = 2500;
    bonus.m_baseD = 1000;
    EXPECT_TRUE(bonus.IsSPLIT());
    EXPECT_TRUE(bonus.IsDIVIDEND());
    // The stored 2500 is divided by 10000.
    EXPECT_FLOAT_EQ(bonus.DIVIDEND(), 0.25f);
    // n = 0 + 1000, m = 10 + 0 + 1000: 1000 / 1010 * 1000 / 1000.
    EXPECT_FLOAT_EQ(bonus.GetSPLIT(), 1000.0f / 1010.0f);

    // The amounts stay set, so the flag alone turns both answers off.
    bonus.m_flag = 0;
    EXPECT_FALSE(bonus.IsSPLIT());
    EXPECT_FALSE(bonus.IsDIVIDEND());
}
