/*
 * Converts between CTime and the local calendar fields of SYSTEMTIME, then leaves the message to
 * the SYSTEMTIME overloads.
 */
#include "platform/qt/DateTimeCtrl.h"

#include <ctime>

namespace {

constexpr int kTmYearBase = 1900;

} // namespace

BOOL CDateTimeCtrl::SetTime(const CTime& time)
{
    struct tm local{};
    if (!time.GetLocalTm(&local))
        return FALSE;
    SYSTEMTIME st;
    st.wYear = WORD(local.tm_year + kTmYearBase);
    // tm counts months from 0 and years from 1900: March 2024 is 2 and 124 there.
    st.wMonth = WORD(local.tm_mon + 1);
    st.wDay = WORD(local.tm_mday);
    st.wHour = WORD(local.tm_hour);
    st.wMinute = WORD(local.tm_min);
    st.wSecond = WORD(local.tm_sec);
    return SetTime(&st);
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const
{
    SYSTEMTIME st;
    DWORD result = GetTime(&st);
    if (result != DWORD(GDT_VALID))
        return result;
    struct tm local{};
    local.tm_year = st.wYear - kTmYearBase;
    local.tm_mon = st.wMonth - 1;
    local.tm_mday = st.wDay;
    local.tm_hour = st.wHour;
    local.tm_min = st.wMinute;
    local.tm_sec = st.wSecond;
    // A negative value makes mktime work out whether daylight saving applies.
    local.tm_isdst = -1;
    time = CTime(INT64(std::mktime(&local)));
    return result;
}
