/*
 * Checks packed calendar times: field layout, arithmetic, ordering, weekdays and text formats.
 * Times are built from fields, moved by a CTimeSpan and compared either directly or through
 * Fields, which prints the six numbers without padding. The arithmetic is tried first on chosen
 * edges, then on a walk through each day from year 1 to the end of 2401, then on round trips
 * across the years -32768 to 32767. The tests share no state and can run in any order.
 */
#include "engine/TimeEx.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr INT64 kDay = 86400;

std::string Fields(const CTimeEx& t)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d-%d-%d %d:%d:%d", t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(),
                  t.GetMinute(), t.GetSecond());
    return text;
}

}

TEST(TimeEx, PacksFieldsInOrder)
{
    // The two-number constructor takes decimal digits: 20191014 is year, month and day, and 93005
    // is 09:30:05 with its leading zero gone.
    CTimeEx t(LONG(20191014), LONG(93005));
    EXPECT_EQ(Fields(t), "2019-10-14 9:30:5");
    EXPECT_EQ(t.GetDatelong(), 20191014);
    EXPECT_EQ(t.GetTimelong(), 93005);
    // The year sits in the top 16 bits and the other fields take a byte each, from the month at
    // bit 40 to the second at bit 8; the lowest byte stays zero.
    EXPECT_EQ(t.GetTime64(), (INT64(2019) << 48) | (INT64(10) << 40) | (INT64(14) << 32) | (9 << 24) | (30 << 16)
                                 | (5 << 8));
    CTimeEx copy;
    copy = t.GetTime64();
    EXPECT_EQ(copy, t);

    // A picker that cannot be read gives -1 fields, which read back as such.
    CTimeEx unread(-1, -1, -1, 0, 0, 0);
    // Month and day come back signed here, whereas the time fields can read 255, as the failure
    // fields in FromFrameworkTime show.
    EXPECT_EQ(Fields(unread), "-1--1--1 0:0:0");

    t.SetTime(23, 59, 58);
    EXPECT_EQ(Fields(t), "2019-10-14 23:59:58");

    // The minute stamp no longer fits 32 bits from 2048 on.
    EXPECT_EQ(CTimeEx(2019, 10, 14, 9, 30, 0).GetFullTimeLong(), 2117759582);
    // The stamp packs year, month, day, hour and minute at bits 20, 16, 11, 6 and 0. For 2100 that
    // is 2100 * 1048576 + 12 * 65536 + 31 * 2048 + 23 * 64 + 59 = 2202861051, and 2048 * 1048576
    // is already 2^31.
    EXPECT_EQ(CTimeEx(2100, 12, 31, 23, 59, 0).GetFullTimeLong(), INT64(2202861051));
}

TEST(TimeEx, ArithmeticEdges)
{
    struct Case {
        CTimeEx start;
        INT64 seconds;
        const char* result;
    };
    // Year 0 exists, so one second before year 1 falls in it. The 90 day case uses up 17 days of
    // October, 30 of November and 31 of December, which leaves 12 January.
    const Case cases[] = {
        {CTimeEx(2000, 2, 28, 23, 59, 59), 1, "2000-2-29 0:0:0"},
        {CTimeEx(1900, 2, 28, 0, 0, 0), kDay, "1900-3-1 0:0:0"},
        {CTimeEx(2000, 12, 31, 12, 0, 0), kDay, "2001-1-1 12:0:0"},
        {CTimeEx(2000, 12, 30, 0, 0, 0), kDay, "2000-12-31 0:0:0"}, // last day of a 400-year cycle
        {CTimeEx(1996, 12, 30, 0, 0, 0), kDay, "1996-12-31 0:0:0"}, // last day of a four-year group
        {CTimeEx(2021, 1, 1, 0, 0, 0), -1, "2020-12-31 23:59:59"},
        {CTimeEx(1, 1, 1, 0, 0, 0), -1, "0-12-31 23:59:59"},
        {CTimeEx(2019, 10, 14, 9, 30, 5), 90 * kDay, "2020-1-12 9:30:5"},
        {CTimeEx(2019, 13, 1, 0, 0, 0), 0, "2020-1-1 0:0:0"},  // months outside 1-12 carry into the year
        {CTimeEx(2019, 0, 1, 0, 0, 0), 0, "2018-12-1 0:0:0"},
        {CTimeEx(2019, -1, 1, 0, 0, 0), 0, "2018-11-1 0:0:0"},
        {CTimeEx(9999, 12, 31, 23, 59, 59), 1, "10000-1-1 0:0:0"},
    };
    for (const Case& c : cases) {
        CTimeEx moved = c.start + CTimeSpan(c.seconds);
        EXPECT_EQ(Fields(moved), c.result) << Fields(c.start);
        EXPECT_EQ((moved - c.start).GetTotalSeconds(), c.seconds) << Fields(c.start);
        CTimeEx back = moved;
        back -= CTimeSpan(c.seconds);
        // Starts with a month outside 1 to 12 are skipped: 2019-13-1 comes back as 2020-1-1, the
        // same day but with different packed fields.
        if (c.start.GetMonth() >= 1 && c.start.GetMonth() <= 12) {
            EXPECT_EQ(back, c.start) << Fields(c.start);
        }
    }

    CTimeEx leap(2020, 3, 1, 12, 0, 0);
    leap.Yesterday();
    EXPECT_EQ(Fields(leap), "2020-2-29 12:0:0");
}

TEST(TimeEx, DayByDayAcrossCenturies)
{
    // Walking a day at a time checks every month end, leap day and cycle
    // boundary between the calendar's start and 2401.
    CTimeEx t(1, 1, 1, 6, 0, 0);
    int weekday = t.GetDayOfWeek();
    // Weekdays count from 0 for Sunday, so the calendar starts on a Monday.
    EXPECT_EQ(weekday, 1);
    INT64 steps = 0;
    // The loop stops on 1 January 2402, after some 877,000 steps. The checks inside are ASSERTs so
    // that the first wrong day ends the test instead of flooding the log.
    while (t.GetYear() < 2402) {
        CTimeEx next = t + CTimeSpan(kDay);
        int days = CTimeEx::GetMonthDays(t.GetYear(), t.GetMonth());
        bool endOfMonth = t.GetDay() == days;
        bool endOfYear = endOfMonth && t.GetMonth() == 12;
        ASSERT_EQ(next.GetDay(), endOfMonth ? 1 : t.GetDay() + 1) << Fields(t);
        ASSERT_EQ(next.GetMonth(), endOfYear ? 1 : (endOfMonth ? t.GetMonth() + 1 : t.GetMonth())) << Fields(t);
        ASSERT_EQ(next.GetYear(), endOfYear ? t.GetYear() + 1 : t.GetYear()) << Fields(t);
        ASSERT_EQ(next.GetHour(), 6);
        ASSERT_EQ(next.GetDayOfWeek(), (weekday + 1) % 7) << Fields(next);
        ASSERT_TRUE(next > t);
        weekday = next.GetDayOfWeek();
        t = next.GetTime64();
        ++steps;
    }
    // The distance over the whole walk must equal the sum of its steps, which ties subtraction to
    // repeated addition.
    EXPECT_EQ((t - CTimeEx(1, 1, 1, 6, 0, 0)).GetTotalSeconds(), steps * kDay);
}

TEST(TimeEx, RoundTripsAcrossTheYearRange)
{
    const CTimeEx base(1, 1, 1, 0, 0, 0);
    // The outer years are the limits of the signed 16 bits that hold the year.
    for (int year : {-32768, -4000, -1, 0, 1, 100, 400, 1582, 1970, 2038, 9999, 20000, 32767}) {
        for (int month : {1, 2, 3, 12}) {
            CTimeEx t(year, month, CTimeEx::GetMonthDays(year, month), 13, 14, 15);
            // The way there and back goes through a count of seconds, about 10^12 for year 32767,
            // which needs 64 bits.
            CTimeEx back = base + (t - base);
            EXPECT_EQ(back, t) << Fields(t);
        }
    }
    EXPECT_EQ(CTimeEx(-1, 12, 31, 0, 0, 0) + CTimeSpan(kDay), CTimeEx(0, 1, 1, 0, 0, 0));
    EXPECT_EQ(CTimeEx::IsLeapYear(0), 1);
}

TEST(TimeEx, Ordering)
{
    // Later dates are greater whatever the time of day; years before 1
    // order below.
    const CTimeEx ordered[] = {
        CTimeEx(-5, 6, 1, 0, 0, 0),        CTimeEx(0, 12, 31, 23, 59, 59), CTimeEx(1, 1, 1, 0, 0, 0),
        CTimeEx(2019, 10, 14, 23, 59, 59), CTimeEx(2019, 10, 15, 0, 0, 0), CTimeEx(2019, 10, 15, 0, 0, 1),
        CTimeEx(2020, 1, 1, 0, 0, 0),
    };
    // Neighbours are enough to check, as the array is sorted from earliest to latest.
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_TRUE(ordered[i] < ordered[i + 1]) << i;
        EXPECT_TRUE(ordered[i + 1] > ordered[i]) << i;
        EXPECT_TRUE(ordered[i] <= ordered[i + 1] && ordered[i] != ordered[i + 1]) << i;
        // Period 5 must tell apart even the closest pair, 00:00:00 and 00:00:01 on 15 October
        // 2019.
        EXPECT_TRUE(ordered[i + 1].BiggerThanByPeriod(ordered[i], 5)) << i;
        EXPECT_TRUE(ordered[i].SmallerThanByPeriod(ordered[i + 1], 5)) << i;
        EXPECT_LT((ordered[i] - ordered[i + 1]).GetTotalSeconds(), 0) << i;
    }
}

TEST(TimeEx, CalendarAndFormats)
{
    const CTimeEx monday(2019, 10, 14, 9, 5, 7);
    EXPECT_EQ(monday.GetDayOfWeek(), 1);
    EXPECT_EQ(CTimeEx(2000, 1, 1, 0, 0, 0).GetDayOfWeek(), 6);
    EXPECT_EQ(CTimeEx(2024, 3, 3, 0, 0, 0).GetDayOfWeek(), 0);
    EXPECT_EQ(monday.FormatDayOfWeek1(), "一");
    EXPECT_EQ(monday.FormatDayOfWeek2(), "周一");
    EXPECT_EQ(CTimeEx(2024, 3, 3, 0, 0, 0).FormatDayOfWeek3(), "星期日");

    const CTimeEx t(2019, 1, 5, 9, 5, 7);
    EXPECT_EQ(t.FormatYYYYMMDD('-'), "2019-01-05");
    // A separator of 0 leaves the separator out; the padding stays.
    EXPECT_EQ(t.FormatYYYYMMDD(0), "20190105");
    EXPECT_EQ(t.FormatYYYYMM('/'), "2019/01");
    EXPECT_EQ(t.FormatYYYYMM(0), "201901");
    EXPECT_EQ(t.FormatMMDD('-'), "01-05");
    EXPECT_EQ(t.FormatMonth(), "01");
    EXPECT_EQ(t.FormatHHMMSS(':'), "09:05:07");
    EXPECT_EQ(t.FormatHHMMSS(0), "090507");
    EXPECT_EQ(t.FormatHHMM(':'), "09:05");
    EXPECT_EQ(t.FormatMMSS(0), "0507");

    struct Season {
        int month, season, first;
    };
    // Seasons are quarters: September is in season 3, whose first month is 7. A month outside 1 to
    // 12 gives -1 for both.
    for (Season s : {Season{1, 1, 1}, {3, 1, 1}, {4, 2, 4}, {9, 3, 7}, {12, 4, 10}, {0, -1, -1}, {13, -1, -1}}) {
        CTimeEx m(2019, s.month, 1, 0, 0, 0);
        EXPECT_EQ(m.GetSeason(), s.season) << s.month;
        EXPECT_EQ(m.GetSeasonMonth(), s.first) << s.month;
    }

    EXPECT_EQ(CTimeEx::GetMonthDays(2000, 2), 29);
    EXPECT_EQ(CTimeEx::GetMonthDays(1900, 2), 28);
    // A month outside 1 to 12 has 0 days, so callers get no index error or wrapped month.
    EXPECT_EQ(CTimeEx::GetMonthDays(2019, 0), 0);
    EXPECT_EQ(CTimeEx::GetMonthDays(2019, 13), 0);
}

TEST(TimeEx, FromFrameworkTime)
{
    // This reads the real clock, so lower bounds are all that can be checked.
    CTimeEx now = CTimeEx::GetTickCount();
    EXPECT_GE(now.GetYear(), 2020);
    EXPECT_GE(now.GetMonth(), 1);

    // A time the C library cannot convert gives the failure fields.
    CTimeEx bad;
    // 2^62 seconds lies about 146 billion years ahead, more than the int year of the C library's
    // tm can hold.
    bad = CTime(INT64(1) << 62);
    EXPECT_EQ(Fields(bad), "0-0-0 255:255:255");
}
