#pragma once

#include "engine/TimeEx.h"
#include "platform/core/Types.h"

class CDateTimeCtrl;

namespace tradecommon {

// The begin and end dates of a history query: two pickers preset to the last
// 30 days, and the check made before anything is sent: the begin not after
// the end, at most 90 days between them. A date that cannot be read (a
// picker without a date, a part of -1, a day the month does not have) makes
// the range invalid.
class CHisDateRange {
public:
    static constexpr int kMaxDays = 90;
    // The preset span: the begin picker is this far before now.
    static constexpr INT64 kDefaultSpanSeconds = 2592000;
    static constexpr const char* kFormat = "yyyy年MM月dd日";
    static constexpr const char* kInvalid = "参数[开始日期/结束日期]不合法。";
    static constexpr const char* kTooLong = "查询时间段不能超过90天。";
    // The status line while a query is out.
    static constexpr const char* kQuerying = "正在查询，请等待......";

    enum class EVerdict { Ok, Invalid, TooLong };

    // Whole days between the dates (end minus begin, rounded toward zero).
    static EVerdict Check(const CTimeEx& begin, const CTimeEx& end);
    // The status text of a refusal; null for Ok.
    static const char* Message(EVerdict verdict);

    // A date at 00:00:00 from its parts (-1 for a part that cannot be read).
    static CTimeEx DateOf(int year, int month, int day);
    static bool IsValidDate(const CTimeEx& date);
    // The picker's date at 00:00:00; an invalid date when it holds none.
    static CTimeEx ReadPicker(const CDateTimeCtrl& picker);

    // Today and the day 30 days before, from the local clock, at 00:00:00;
    // invalid dates when the clock cannot be read.
    static void DefaultRange(CTimeEx& begin, CTimeEx& end);
    // Gives both pickers the display format, the end picker now and the
    // begin picker now minus 30 days.
    static void Preset(CDateTimeCtrl& begin, CDateTimeCtrl& end);
};

} // namespace tradecommon
