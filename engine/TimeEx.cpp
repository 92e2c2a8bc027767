/*
 * Keeps a date and time packed in one 64-bit value, one field per byte or byte pair, and does
 * calendar arithmetic on it. Pack builds the value and the getters shift the fields back out.
 * Adding, subtracting and taking differences go through SmartTimeToSec to a count of seconds from
 * 0001-01-01 00:00:00, and results return through SecToSmartTime, so carries across days, months
 * and leap years happen there. The counting uses Gregorian rules for all years and knows no time
 * zones. Formatting and weekday names read the fields through the getters.
 */
#include "engine/TimeEx.h"

#include <cstdio>

namespace {

constexpr INT64 kSecondsPerDay = 86400;
// 400 * 365 days plus 97 leap days; likewise a century has 24 leap days here and a four-year group
// has 1.
constexpr INT64 kDaysPer400Years = 146097;
constexpr INT64 kDaysPerCentury = 36524; // a century whose last year is not leap
constexpr INT64 kDaysPer4Years = 1461;
constexpr INT64 kDaysPerYear = 365;
constexpr int kMonthsPerYear = 12;

constexpr int kMonthDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Running sums of kMonthDays for a common year, so the two tables must agree. The leap day is
// added by the code that reads them.
constexpr int kDaysBeforeMonth[kMonthsPerYear] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The weekday tables start at Sunday, matching index 0 from GetDayOfWeek.
const char* const kWeekday1[] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kWeekday2[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kWeekday3[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// Byte positions of the fields in the packed value.
constexpr int kSecondShift = 8;
constexpr int kMinuteShift = 16;
constexpr int kHourShift = 24;
constexpr int kDayShift = 32;
constexpr int kMonthShift = 40;
constexpr int kYearShift = 48;

// Division and remainder rounding towards minus infinity, so that years
// before 1 count the same way as years after.
INT64 FloorDiv(INT64 a, INT64 b)
{
    INT64 q = a / b;
    // C++ division cuts towards zero, so a remainder with differing signs needs one less: -1 / 4
    // gives 0 and becomes -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
INT64 FloorMod(INT64 a, INT64 b) { return a - FloorDiv(a, b) * b; }

// The unsigned casts cut each field to its own width, so a negative one cannot spread sign bits
// over its neighbours. Nothing is range-checked or carried, and the lowest byte stays 0.
INT64 Pack(int year, int month, int day, int hour, int minute, int second)
{
    return INT64((UINT64(uint16_t(year)) << kYearShift) | (UINT64(uint8_t(month)) << kMonthShift)
                 | (UINT64(uint8_t(day)) << kDayShift) | (UINT64(uint8_t(hour)) << kHourShift)
                 | (UINT64(uint8_t(minute)) << kMinuteShift) | (UINT64(uint8_t(second)) << kSecondShift));
}

// Days from 0001-01-01 to the first day of the month. A month outside 1-12
// is carried into the year, so no table is read out of range.
INT64 DaysBeforeMonth(INT64 year, INT64 month)
{
    INT64 monthIndex = month - 1;
    // Month 0 of 2024 has index -1, which becomes index 11 of 2023, December; month 13 becomes
    // January 2025.
    year += FloorDiv(monthIndex, kMonthsPerYear);
    monthIndex = FloorMod(monthIndex, kMonthsPerYear);
    INT64 y = year - 1;
    // Counts the full years before this one with their leap days. March 2024 has y = 2023: 738395
    // + 505 - 20 + 5 + 59 gives 738944, and the leap day below makes 738945.
    INT64 days = kDaysPerYear * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) + kDaysBeforeMonth[monthIndex];
    if (monthIndex > 1 && CTimeEx::IsLeapYear(int(year)))
        ++days;
    return days;
}

// Two numbers, the first with its own format, the second as "%02d", with
// the separator between them when it is not 0.
std::string Join(const char* firstFormat, int a, char sep, int b)
{
    char text[32];
    int length = std::snprintf(text, sizeof(text), firstFormat, a);
    std::string result(text, size_t(length));
    if (sep)
        result += sep;
    std::snprintf(text, sizeof(text), "%02d", b);
    return result + text;
}

}

CTimeEx::CTimeEx(int year, int month, int day, int hour, int minute, int second)
    : m_value(Pack(year, month, day, hour, minute, second))
{
}

// Takes decimal dates and times: 20240315 splits into 2024, 3 and 15, and 93005 into 9, 30 and 5.
CTimeEx::CTimeEx(LONG date, LONG time)
    : m_value(Pack(date / 10000, date % 10000 / 100, date % 100, time / 10000, time % 10000 / 100, time % 100))
{
}

// The number is taken as an already packed value, not as a count of seconds.
CTimeEx& CTimeEx::operator=(INT64 value)
{
    m_value = value;
    return *this;
}

CTimeEx& CTimeEx::operator=(const CTime& time)
{
    // Values of a failed conversion, as the framework's field readers give.
    constexpr int kBadDate = 0;
    // The time getters read unsigned bytes, so 255 comes back as 255.
    constexpr int kBadTime = 255;
    struct tm fields {};
    if (time.GetLocalTm(&fields))
        m_value = Pack(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                       fields.tm_sec);
    else
        m_value = Pack(kBadDate, kBadDate, kBadDate, kBadTime, kBadTime, kBadTime);
    return *this;
}

// Gives the current local date and time to the second, not a count of milliseconds.
CTimeEx CTimeEx::GetTickCount()
{
    CTimeEx now;
    now = CTime::GetCurrentTime();
    return now;
}

// The signed cast brings negative years back as stored; the field holds -32768 to 32767.
int CTimeEx::GetYear() const { return int16_t(UINT64(m_value) >> kYearShift); }
int CTimeEx::GetMonth() const { return int8_t(UINT64(m_value) >> kMonthShift); }
int CTimeEx::GetDay() const { return int8_t(UINT64(m_value) >> kDayShift); }
int CTimeEx::GetHour() const { return uint8_t(UINT64(m_value) >> kHourShift); }
int CTimeEx::GetMinute() const { return uint8_t(UINT64(m_value) >> kMinuteShift); }
int CTimeEx::GetSecond() const { return uint8_t(UINT64(m_value) >> kSecondShift); }

// Replaces the time and keeps the date. An hour of 24 is stored as 24, without moving to the next
// day.
void CTimeEx::SetTime(int hour, int minute, int second)
{
    m_value = Pack(GetYear(), GetMonth(), GetDay(), hour, minute, second);
}

// May gives (5 - 1) / 3 + 1 = 2; a month outside 1-12 gives -1, which GetSeasonMonth passes on.
int CTimeEx::GetSeason() const
{
    int month = GetMonth();
    return month >= 1 && month <= kMonthsPerYear ? (month - 1) / 3 + 1 : -1;
}

int CTimeEx::GetSeasonMonth() const
{
    int season = GetSeason();
    return season < 0 ? -1 : (season - 1) * 3 + 1;
}

// FloorMod keeps the result within 0 (Sunday) to 6 even for dates before year 1, so it can index
// the weekday tables. 2024-03-15 gives (738945 + 15) mod 7 = 5, Friday.
int CTimeEx::GetDayOfWeek() const
{
    // 0001-01-01 is a Monday: day count 0 plus day 1 gives 1.
    return int(FloorMod(DaysBeforeMonth(GetYear(), GetMonth()) + GetDay(), 7));
}

int CTimeEx::IsLeapYear() const { return IsLeapYear(GetYear()); }

// Year 0 counts as leap, which agrees with the floored division in DaysBeforeMonth.
int CTimeEx::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int CTimeEx::GetMonthDays(int year, int month)
{
    if (month < 1 || month > kMonthsPerYear)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kMonthDays[month - 1];
}

int CTimeEx::DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

LONG CTimeEx::GetDatelong() const { return LONG(GetYear() * 10000 + GetMonth() * 100 + GetDay()); }

LONG CTimeEx::GetTimelong() const { return LONG(GetHour() * 10000 + GetMinute() * 100 + GetSecond()); }

// Packs tighter than m_value: 4 bits for the month, 5 each for day and hour, 6 for the minute.
// Seconds are dropped, so times within one minute give equal values. The widening comes first
// because years from 2048 on pass 31 bits.
INT64 CTimeEx::GetFullTimeLong() const
{
    return ((((INT64(GetYear()) * 16 + GetMonth()) * 32 + GetDay()) * 32 + GetHour()) * 64) + GetMinute();
}

INT64 CTimeEx::SmartTimeToSec(INT64 packed)
{
    CTimeEx t;
    t = packed;
    // The first day of a month adds nothing, hence the -1. Fields beyond their range carry over in
    // the sum: hour 24 counts as hour 0 of the next day.
    INT64 days = DaysBeforeMonth(t.GetYear(), t.GetMonth()) + t.GetDay() - 1;
    return days * kSecondsPerDay + INT64(t.GetHour()) * 3600 + INT64(t.GetMinute()) * 60 + t.GetSecond();
}

INT64 CTimeEx::SecToSmartTime(INT64 seconds)
{
    // Rounding down keeps r within 0 to 86399 for negative input as well: -1 gives day -1 and r =
    // 86399, which is 0000-12-31 23:59:59.
    INT64 d = FloorDiv(seconds, kSecondsPerDay);
    INT64 r = seconds - d * kSecondsPerDay;

    INT64 cycles = FloorDiv(d, kDaysPer400Years);
    INT64 n = d - cycles * kDaysPer400Years;
    // The last century of a cycle is a day longer; its last day stays in it.
    INT64 c = n / kDaysPerCentury;
    INT64 inCentury;
    // Reached on day 146096 of the cycle alone, as 4 * 36524 = 146096.
    if (c == 4) {
        c = 3;
        inCentury = kDaysPerCentury;
    } else {
        inCentury = n % kDaysPerCentury;
    }
    INT64 q = inCentury / kDaysPer4Years;
    n = inCentury % kDaysPer4Years;
    // Likewise the leap year closing a four-year group keeps its last day.
    INT64 y1 = n / kDaysPerYear;
    // Day 1460 of the group divides to 4; it is day index 365 of the fourth year.
    if (y1 == 4) {
        y1 = 3;
        n = kDaysPerYear;
    } else {
        n %= kDaysPerYear;
    }
    // The parts count complete years gone by, so 1 is added to name the current one.
    int year = int(cycles * 400 + c * 100 + q * 4 + y1 + 1);

    int month = 1;
    // n is a day index from 0. In a leap year n = 59 loses 31 for January, and 28 is below
    // February's 29, giving February 29.
    while (month < kMonthsPerYear && n >= GetMonthDays(year, month)) {
        n -= GetMonthDays(year, month);
        ++month;
    }
    return Pack(year, month, int(n + 1), int(r / 3600), int(r % 3600 / 60), int(r % 60));
}

// Going through seconds brings the fields back into range: 2024-02-28 23:59:59 plus 2 seconds is
// 2024-02-29 00:00:01.
CTimeEx& CTimeEx::operator+=(CTimeSpan span)
{
    m_value = SecToSmartTime(SmartTimeToSec(m_value) + span.GetTotalSeconds());
    return *this;
}

CTimeEx& CTimeEx::operator-=(CTimeSpan span)
{
    m_value = SecToSmartTime(SmartTimeToSec(m_value) - span.GetTotalSeconds());
    return *this;
}

CTimeEx CTimeEx::operator+(CTimeSpan span) const
{
    CTimeEx result = *this;
    result += span;
    return result;
}

CTimeEx CTimeEx::operator-(CTimeSpan span) const
{
    CTimeEx result = *this;
    result -= span;
    return result;
}

// Negative when other is the later time.
CTimeSpan CTimeEx::operator-(const CTimeEx& other) const
{
    return CTimeSpan(SmartTimeToSec(m_value) - SmartTimeToSec(other.m_value));
}

// Steps back exactly 86400 seconds, so the time of day stays the same: 2024-03-01 becomes
// 2024-02-29.
void CTimeEx::Yesterday() { *this -= CTimeSpan(kSecondsPerDay); }

std::string CTimeEx::FormatYYYYMMDD(char sep) const
{
    char text[48];
    // A separator of 0 has its own format because a zero character printed by %c would end the
    // text after the year.
    if (sep)
        std::snprintf(text, sizeof(text), "%04d%c%02d%c%02d", GetYear(), sep, GetMonth(), sep, GetDay());
    else
        std::snprintf(text, sizeof(text), "%04d%02d%02d", GetYear(), GetMonth(), GetDay());
    return text;
}

std::string CTimeEx::FormatYYYYMM(char sep) const { return Join("%04d", GetYear(), sep, GetMonth()); }

std::string CTimeEx::FormatMMDD(char sep) const { return Join("%02d", GetMonth(), sep, GetDay()); }

std::string CTimeEx::FormatMonth() const
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", GetMonth());
    return text;
}

std::string CTimeEx::FormatHHMMSS(char sep) const
{
    char text[32];
    if (sep)
        std::snprintf(text, sizeof(text), "%02d%c%02d%c%02d", GetHour(), sep, GetMinute(), sep, GetSecond());
    else
        std::snprintf(text, sizeof(text), "%02d%02d%02d", GetHour(), GetMinute(), GetSecond());
    return text;
}

std::string CTimeEx::FormatHHMM(char sep) const { return Join("%02d", GetHour(), sep, GetMinute()); }

std::string CTimeEx::FormatMMSS(char sep) const { return Join("%02d", GetMinute(), sep, GetSecond()); }

std::string CTimeEx::FormatDayOfWeek1() const { return kWeekday1[GetDayOfWeek()]; }
std::string CTimeEx::FormatDayOfWeek2() const { return kWeekday2[GetDayOfWeek()]; }
std::string CTimeEx::FormatDayOfWeek3() const { return kWeekday3[GetDayOfWeek()]; }
