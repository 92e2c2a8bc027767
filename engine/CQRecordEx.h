#pragma once

// One ex-rights event of a security (a split or a dividend). Only the first
// six values are read; the rest of the record travels along unread.

#include <cstdint>

class CCQRecordEx {
public:
    // Dividends are kept in units of 1/10000.
    static constexpr int kDividendScale = 10000;
    // Values after the six that are read, kept as they come.
    static constexpr int kUnreadValues = 4;

    int32_t m_flag = 0;         // 0 = no event
    int32_t m_splitA = 0;
    int32_t m_splitB = 0;
    int32_t m_dividend = 0;     // scaled by 10000
    int32_t m_valueC = 0;
    int32_t m_baseD = 0;
    int32_t m_unread[kUnreadValues] = {};

    bool IsSPLIT() const { return m_flag != 0 && (m_splitA != 0 || m_splitB != 0); }
    bool IsDIVIDEND() const { return m_flag != 0 && m_dividend != 0; }
    float DIVIDEND() const { return float(m_dividend) / kDividendScale; }
    // The split factor; 0 when the record's values leave nothing to divide by.
    float GetSPLIT() const;
};
