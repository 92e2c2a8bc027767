#include "engine/CQRecordEx.h"

namespace {
// The split quantities are given in tenths.
constexpr int64_t kSplitUnit = 10;
constexpr int64_t kSplitBase = 1000;
// The factor is given per 1000 of the base value.
constexpr float kSplitScale = 1000.0f;
} // namespace

float CCQRecordEx::GetSPLIT() const
{
    int64_t n = int64_t(m_valueC) * m_splitB / kDividendScale + m_baseD;
    int64_t m = m_splitA / kSplitUnit + m_splitB / kSplitUnit + kSplitBase;
    if (m == 0 || m_baseD == 0)
        return 0.0f;
    return float(n) / float(m) * kSplitScale / float(m_baseD);
}
