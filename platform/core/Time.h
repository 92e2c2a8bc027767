#pragma once

#include "platform/core/Types.h"

#include <ctime>

// A point in time as seconds since 1970 (UTC), read back in local time, as the
// framework's time value.
class CTime {
public:
    CTime() = default;
    CTime(INT64 time) : m_time(time) {}

    static CTime GetCurrentTime();

    INT64 GetTime() const { return m_time; }
    // The local-time fields, or null when the value cannot be converted.
    struct tm* GetLocalTm(struct tm* out) const;

private:
    INT64 m_time = 0;
};
