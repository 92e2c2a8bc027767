#pragma once

#include "engine/TimeEx.h"

// One trading period of a market: its begin and end.
class CPeriodTime {
public:
    CPeriodTime() = default;
    CPeriodTime(const CTimeEx& begin, const CTimeEx& end) : m_begin(begin), m_end(end) { }

    // No trading period lasts longer; the periods come from the server and
    // the market's files, and one claiming years must not make the minute
    // axis overflow.
    static constexpr INT64 kMaxMinutes = 7 * 24 * 60;

    // Whole minutes from begin to end, 0 for an end before the begin, at
    // most kMaxMinutes.
    int Minutes() const
    {
        const INT64 minutes = (m_end - m_begin).GetTotalSeconds() / 60;
        return int(minutes < 0 ? 0 : minutes > kMaxMinutes ? kMaxMinutes : minutes);
    }

    CTimeEx m_begin;
    CTimeEx m_end;
};
