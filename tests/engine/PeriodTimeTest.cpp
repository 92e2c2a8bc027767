#include "engine/PeriodTime.h"

#include <gtest/gtest.h>

TEST(PeriodTime, MinutesStayWithinAWeek)
{
    struct Case {
        LONG beginDate, beginTime, endDate, endTime;
        int minutes;
    } cases[] = {
        {20261216, 93000, 20261216, 113000, 120},
        {20261216, 210000, 20261217, 23000, 330}, // a night session
        {20261216, 113000, 20261216, 93000, 0},   // ends before it begins
        // Years apart, as a damaged Market.Dat gave them (found in fuzzing):
        // the market's minute count once overflowed summing such periods.
        {19700101, 0, 21001231, 235959, int(CPeriodTime::kMaxMinutes)},
    };
    for (const Case& c : cases) {
        CPeriodTime period(CTimeEx(c.beginDate, c.beginTime), CTimeEx(c.endDate, c.endTime));
        EXPECT_EQ(period.Minutes(), c.minutes) << c.beginDate << " " << c.endDate;
    }
}
