#pragma once

#include "engine/TimeEx.h"

// One trading period of a market: its begin and end.
class CPeriodTime {
public:
    CPeriodTime() = default;
    CPeriodTime(const CTimeEx& begin, const CTimeEx& end) : m_begin(begin), m_end(end) { }

    // Whole minutes from begin to end.
    int Minutes() const { return int((m_end - m_begin).GetTotalSeconds() / 60); }

    CTimeEx m_begin;
    CTimeEx m_end;
};
