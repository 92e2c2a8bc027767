#pragma once

// One tick of a security's detail file.

#include <cstdint>

#include "engine/TimeEx.h"

class CDetail {
public:
    // Values of a tick record: price, cumulative volume, cumulative amount,
    // and three more kept as they are.
    static constexpr int kValues = 6;

    CTimeEx m_time;
    float m_values[kValues] = {};
    uint8_t m_flag = 0;
};
