// The history pages' date range: what is refused before anything is sent,
// the preset last 30 days from the pinned local clock, and the GBK padding of
// the fixed-width reports.

#include "tests/support/VirtualLoopScope.h"

#include "platform/qt/DateTimeCtrl.h"
#include "platform/core/Wnd.h"
#include "trade/common/GbkPad.h"
#include "trade/common/HisDateRange.h"
#include "trade/common/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using tradecommon::CGbkPad;
using tradecommon::CHisDateRange;
using tradecommon::CLocalClock;
using EVerdict = CHisDateRange::EVerdict;

namespace {

// Noon local time of the day, so that the date holds whatever the zone.
void PinLocalDay(VirtualLoopScope& scope, int year, int month, int day)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    scope.Loop().SetWallClock(int64_t(std::mktime(&t)));
}

long Ymd(const CTimeEx& t)
{
    return t.GetYear() * 10000L + t.GetMonth() * 100L + t.GetDay();
}

} // namespace

TEST(HisDateRange, RangesAcceptedAndRefused)
{
    const auto d = CHisDateRange::DateOf;
    struct Case {
        CTimeEx begin, end;
        EVerdict verdict;
    } const cases[] = {
        {d(2024, 3, 15), d(2024, 3, 15), EVerdict::Ok},      // one day
        {d(2024, 1, 1), d(2024, 3, 31), EVerdict::Ok},       // 90 days, leap February
        {d(2024, 1, 1), d(2024, 4, 1), EVerdict::TooLong},   // 91 days
        {d(2023, 1, 1), d(2023, 4, 1), EVerdict::Ok},        // 90 days, common February
        {d(2023, 1, 1), d(2023, 4, 2), EVerdict::TooLong},
        {d(2023, 12, 1), d(2024, 2, 29), EVerdict::Ok},      // across the year
        {d(2024, 3, 16), d(2024, 3, 15), EVerdict::Invalid}, // begin after end
        {d(2020, 1, 1), d(2024, 1, 1), EVerdict::TooLong},
        {d(-1, -1, -1), d(2024, 3, 15), EVerdict::Invalid},  // unreadable begin
        {d(2024, 3, 15), d(-1, -1, -1), EVerdict::Invalid},
        {d(2023, 2, 29), d(2023, 3, 1), EVerdict::Invalid},  // no such day
        {d(2024, 13, 1), d(2024, 12, 1), EVerdict::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHisDateRange::Check(c.begin, c.end), c.verdict) << Ymd(c.begin) << ".." << Ymd(c.end);

    EXPECT_STREQ(CHisDateRange::Message(EVerdict::TooLong), "查询时间段不能超过90天。");
    EXPECT_STREQ(CHisDateRange::Message(EVerdict::Invalid), "参数[开始日期/结束日期]不合法。");
    EXPECT_EQ(CHisDateRange::Message(EVerdict::Ok), nullptr);
}

TEST(HisDateRange, DefaultRangeIsTheLastThirtyDaysOfThePinnedClock)
{
    VirtualLoopScope scope;
    struct Case {
        int y, m, d;
        long begin, today, yesterday;
    } const cases[] = {
        {2024, 3, 15, 20240214, 20240315, 20240314},
        {2024, 3, 1, 20240131, 20240301, 20240229}, // leap year
        {2023, 3, 1, 20230130, 20230301, 20230228},
        {2025, 1, 1, 20241202, 20250101, 20241231},
    };
    for (const Case& c : cases) {
        PinLocalDay(scope, c.y, c.m, c.d);
        CTimeEx begin, end;
        CHisDateRange::DefaultRange(begin, end);
        EXPECT_EQ(Ymd(begin), c.begin);
        EXPECT_EQ(Ymd(end), c.today);
        EXPECT_EQ(end.GetHour() + end.GetMinute() + end.GetSecond(), 0);
        EXPECT_EQ(CHisDateRange::Check(begin, end), EVerdict::Ok);
        EXPECT_EQ(CLocalClock::Today(), c.today);
        EXPECT_EQ(CLocalClock::Yesterday(), c.yesterday);
        EXPECT_EQ(CLocalClock::ThisMonth(), c.today / 100);
        EXPECT_EQ(CLocalClock::Year(), c.y);
    }
}

TEST(HisDateRange, PickersArePresetAndRead)
{
    VirtualLoopScope scope;
    PinLocalDay(scope, 2024, 3, 1);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, RECT {0, 0, 400, 100}, nullptr, 0));
    CDateTimeCtrl begin, end;
    ASSERT_TRUE(begin.Create(WS_CHILD | WS_VISIBLE, RECT {0, 0, 120, 20}, &host, 2016));
    ASSERT_TRUE(end.Create(WS_CHILD | WS_VISIBLE, RECT {130, 0, 250, 20}, &host, 2017));
    CHisDateRange::Preset(begin, end);
    EXPECT_EQ(Ymd(CHisDateRange::ReadPicker(begin)), 20240131);
    EXPECT_EQ(Ymd(CHisDateRange::ReadPicker(end)), 20240301);
    EXPECT_EQ(CHisDateRange::ReadPicker(end).GetHour(), 0);

    // A picker that is not there has no date.
    CDateTimeCtrl none;
    EXPECT_FALSE(CHisDateRange::IsValidDate(CHisDateRange::ReadPicker(none)));
    host.DestroyWindow();
}

TEST(GbkPad, WidthsCountGbkBytes)
{
    EXPECT_EQ(CGbkPad::Left("港元", 7), "港元   ");
    EXPECT_EQ(CGbkPad::Right("港元", 7), "   港元");
    EXPECT_EQ(CGbkPad::Left("abc", 2), "abc"); // never cut
    EXPECT_EQ(CGbkPad::Right("", 3), "   ");
    EXPECT_EQ(CGbkPad::Left("x", -4), "x");
    // A label and its tail take the width together, '|' last.
    EXPECT_EQ(std::string("汇率") + CGbkPad::LabelTail("汇率", 17, '|'), "汇率            |");
    EXPECT_EQ((std::string("平仓浮动盈亏") + CGbkPad::LabelTail("平仓浮动盈亏", 17, '|')).size(), 17u);
    EXPECT_EQ(CGbkPad::LabelTail("一二三四五六七八九", 17, '|'), "|");
}
