/*
 * Checks the period list, the display name made for a period number and the two name look-ups, all
 * through static calls.
 */
#include "engine/KLinePeriodList.h"

#include <gtest/gtest.h>

TEST(KLinePeriodList, ListsThePeriodsInTableOrder)
{
    // The 42 must be gone afterwards, because the call replaces the vector's contents instead of
    // appending.
    std::vector<int> periods{42};
    CKLinePeriodList::GetPeriodList(periods);
    EXPECT_EQ(periods, (std::vector<int>{1, 3, 5, 15, 30, 60, 120, 10000, 20005, 20022, 20110, 20066, 20220}));
}

TEST(KLinePeriodList, NamesOfPeriods)
{
    // Expected day counts are the number less 10000: 10003 gives 3, 20007 gives 10007.
    const struct {
        int period;
        const char* name;
    } cases[] = {
        {5, "5分钟线"}, {2, "2分钟线"}, {10000, "日线"}, {10003, "3天线"}, {20022, "月线"}, {20066, "季线"},
        {20110, "半年线"}, {20220, "年线"}, {20007, "10007天线"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKLinePeriodList::GetPeriodName(c.period), c.name) << c.period;
}

TEST(KLinePeriodList, LooksUpNamesExactly)
{
    int period = -1;
    EXPECT_TRUE(CKLinePeriodList::GetPeriodFromEng("QUARTER", period));
    EXPECT_EQ(period, 20066);
    EXPECT_TRUE(CKLinePeriodList::GetPeriodFromName("周线", period));
    EXPECT_EQ(period, 20005);

    // Back to -1, so the last check shows that failed look-ups leave the output untouched.
    period = -1;
    EXPECT_FALSE(CKLinePeriodList::GetPeriodFromEng("quarter", period));
    EXPECT_FALSE(CKLinePeriodList::GetPeriodFromEng("日线", period));
    EXPECT_FALSE(CKLinePeriodList::GetPeriodFromName("DAY", period));
    EXPECT_FALSE(CKLinePeriodList::GetPeriodFromName("2分钟线", period));
    EXPECT_EQ(period, -1);
}
