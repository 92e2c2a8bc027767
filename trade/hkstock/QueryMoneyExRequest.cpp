#include "trade/hkstock/QueryMoneyExRequest.h"

#include "engine/NumberText.h"

#include <cstdio>

namespace sablon {

namespace {
// Room for a formatted amount: "%.2f" of any finite double.
constexpr size_t kAmountRoom = 400;
} // namespace

void CQueryMoneyExRequest::Complete(TRow& row) const
{
    // An amount that is no number counts as 0.
    double available = 0, onHold = 0;
    ReadDecimal(row[records::eExAvailable], available);
    ReadDecimal(row[records::eExCashOnHold], onHold);
    char total[kAmountRoom];
    std::snprintf(total, sizeof total, "%.2f", available + onHold);
    row[records::eExTotal] = total;
}

} // namespace sablon
