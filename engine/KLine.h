#pragma once

// One bar of a K-line series.

#include <cstdint>

#include "engine/TimeEx.h"

// How bars are adjusted for ex-rights events; accepted by the readers, which
// give the bars as stored.
enum TKLineCq : int {
    KLINE_CQ_NONE = 0,
    KLINE_CQ_FORWARD = 1,
    KLINE_CQ_BACKWARD = 2,
};

class CKLine {
public:
    // Values of the K-line file kept as they are.
    static constexpr int kExtraValues = 3;

    // The same bar: the same date and, when both bars have a time of day,
    // the same hour and minute.
    bool operator==(const CKLine& other) const;

    CTimeEx m_time;
    float m_open = 0;
    float m_high = 0;
    float m_low = 0;
    float m_close = 0;
    float m_amount = 0;
    float m_volume = 0;
    uint32_t m_extra[kExtraValues] = {};
};
