/*
 * Holds a span as one signed count of seconds, so arithmetic and ordering work on a single
 * integer; results convert back through the implicit constructor.
 */
#pragma once

#include "platform/core/Types.h"

#include <compare>

// A signed span of time in whole seconds, as the framework's span value.
class CTimeSpan {
public:
    constexpr CTimeSpan() = default;
    constexpr CTimeSpan(INT64 seconds) : m_seconds(seconds) {}
    // Days are widened first so the products are 64-bit. 1 day, 2:03:04 gives 93784.
    constexpr CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_seconds(((INT64(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    constexpr INT64 GetTotalSeconds() const { return m_seconds; }
    // Division truncates toward zero: -90000 seconds is -1 day.
    constexpr INT64 GetDays() const { return m_seconds / kSecondsPerDay; }

    constexpr CTimeSpan operator+(CTimeSpan other) const { return m_seconds + other.m_seconds; }
    constexpr CTimeSpan operator-(CTimeSpan other) const { return m_seconds - other.m_seconds; }
    constexpr CTimeSpan operator-() const { return -m_seconds; }
    constexpr auto operator<=>(const CTimeSpan&) const = default;

private:
    static constexpr INT64 kSecondsPerDay = 86400;
    INT64 m_seconds = 0;
};
