/*
 * Supplies and checks the date range of a history query. Preset fills the pickers, ReadPicker
 * turns each into a midnight date, Check judges the pair and Message gives the text of its
 * verdict. Unreadable input travels as a date of -1 parts, which IsValidDate refuses, so failures
 * need no separate error path.
 */
#include "trade/common/HisDateRange.h"

#include "platform/core/Time.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DateTimeCtrl.h"
#include "trade/common/LocalClock.h"

#include <ctime>

namespace tradecommon {

namespace {
constexpr int kTmYearBase = 1900;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr int kMonths = 12;

CTimeEx LocalDate(INT64 secondsBack)
{
    std::tm local;
    if (!CLocalClock::Now(local, secondsBack))
        return CHisDateRange::DateOf(-1, -1, -1);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return CHisDateRange::DateOf(local.tm_year + kTmYearBase, local.tm_mon + 1, local.tm_mday);
}
} // namespace

CTimeEx CHisDateRange::DateOf(int year, int month, int day)
{
    return CTimeEx(year, month, day, 0, 0, 0);
}

bool CHisDateRange::IsValidDate(const CTimeEx& date)
{
    const int year = date.GetYear();
    const int month = date.GetMonth();
    const int day = date.GetDay();
    // The month is checked before GetMonthDays is asked about it.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > kMonths || day < 1)
        return false;
    return day <= CTimeEx::GetMonthDays(year, month);
}

CHisDateRange::EVerdict CHisDateRange::Check(const CTimeEx& begin, const CTimeEx& end)
{
    if (!IsValidDate(begin) || !IsValidDate(end) || begin > end)
        return EVerdict::Invalid;
    // The division drops a part day, so exactly 90 days passes and 91 is too long.
    if ((end - begin).GetTotalSeconds() / CLocalClock::kDaySeconds > kMaxDays)
        return EVerdict::TooLong;
    return EVerdict::Ok;
}

const char* CHisDateRange::Message(EVerdict verdict)
{
    switch (verdict) {
    case EVerdict::Invalid:
        return kInvalid;
    case EVerdict::TooLong:
        return kTooLong;
    case EVerdict::Ok:
        break;
    }
    // Ok ends here, so callers must expect null.
    return nullptr;
}

CTimeEx CHisDateRange::ReadPicker(const CDateTimeCtrl& picker)
{
    SYSTEMTIME st {};
    if (!picker.GetSafeHwnd() || picker.GetTime(&st) != DWORD(GDT_VALID))
        return DateOf(-1, -1, -1);
    return DateOf(st.wYear, st.wMonth, st.wDay);
}

void CHisDateRange::DefaultRange(CTimeEx& begin, CTimeEx& end)
{
    end = LocalDate(0);
    begin = LocalDate(kDefaultSpanSeconds);
}

void CHisDateRange::Preset(CDateTimeCtrl& begin, CDateTimeCtrl& end)
{
    begin.SetFormat(kFormat);
    end.SetFormat(kFormat);
    // One clock reading serves both pickers, which keeps them exactly the preset span apart.
    const INT64 now = CTime::GetCurrentTime().GetTime();
    end.SetTime(CTime(now));
    begin.SetTime(CTime(now - kDefaultSpanSeconds));
}

} // namespace tradecommon
