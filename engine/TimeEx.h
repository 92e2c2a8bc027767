#pragma once

#include "platform/core/Time.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Types.h"

#include <string>

// A calendar date and a time of day to the second, packed into one 64-bit
// value so that integer order is time order and values go into data files as
// they are. From the low byte: 0, second, minute, hour, day, month (both
// signed bytes), then the year as a signed 16-bit number. Fields are not
// checked; arithmetic counts seconds from 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, so no C library time range applies.
class CTimeEx {
public:
    CTimeEx() = default;
    CTimeEx(int year, int month, int day, int hour, int minute, int second);
    // date as YYYYMMDD, time as HHMMSS.
    CTimeEx(LONG date, LONG time);

    CTimeEx& operator=(INT64 value);
    CTimeEx& operator=(const CTime& time);
    INT64 GetTime64() const { return m_value; }

    // The current local date and time.
    static CTimeEx GetTickCount();

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    void SetTime(int hour, int minute, int second);

    int GetSeason() const;
    int GetSeasonMonth() const;
    int GetDayOfWeek() const;
    int IsLeapYear() const;
    static int IsLeapYear(int year);
    static int GetMonthDays(int year, int month);

    LONG GetDatelong() const;
    LONG GetTimelong() const;
    // A minute stamp: (((year·16 + month)·32 + day)·32 + hour)·64 + minute.
    INT64 GetFullTimeLong() const;

    CTimeEx& operator+=(CTimeSpan span);
    CTimeEx& operator-=(CTimeSpan span);
    CTimeEx operator+(CTimeSpan span) const;
    CTimeEx operator-(CTimeSpan span) const;
    CTimeSpan operator-(const CTimeEx& other) const;
    void Yesterday();

    bool operator==(const CTimeEx& other) const { return m_value == other.m_value; }
    bool operator!=(const CTimeEx& other) const { return m_value != other.m_value; }
    bool operator<(const CTimeEx& other) const { return m_value < other.m_value; }
    bool operator>(const CTimeEx& other) const { return m_value > other.m_value; }
    bool operator<=(const CTimeEx& other) const { return m_value <= other.m_value; }
    bool operator>=(const CTimeEx& other) const { return m_value >= other.m_value; }
    // The period is not looked at: these compare the whole value.
    bool BiggerThanByPeriod(const CTimeEx& other, int period) const { return *this > other; }
    bool SmallerThanByPeriod(const CTimeEx& other, int period) const { return *this < other; }
    bool EqualsByPeriod(const CTimeEx& other, int period) const { return *this == other; }

    // A separator of 0 means none.
    std::string FormatYYYYMMDD(char sep) const;
    std::string FormatYYYYMM(char sep) const;
    std::string FormatMMDD(char sep) const;
    std::string FormatMonth() const;
    std::string FormatHHMMSS(char sep) const;
    std::string FormatHHMM(char sep) const;
    std::string FormatMMSS(char sep) const;
    // The weekday as "日", "周日" or "星期日".
    std::string FormatDayOfWeek1() const;
    std::string FormatDayOfWeek2() const;
    std::string FormatDayOfWeek3() const;

protected:
    static int DaysInYear(int year);
    static INT64 SmartTimeToSec(INT64 packed);
    static INT64 SecToSmartTime(INT64 seconds);

private:
    INT64 m_value = 0;
};
