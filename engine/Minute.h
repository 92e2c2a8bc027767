#pragma once

// A day of minute data: the file's time stamp and one record per minute.

#include <vector>

#include "engine/TimeEx.h"

struct TMinuteRecord {
    // Values of a minute record, kept as they are.
    static constexpr int kValues = 4;

    CTimeEx m_time;
    float m_values[kValues] = {};
};

class CMinute {
public:
    CTimeEx m_time;
    std::vector<TMinuteRecord> m_records;
};
