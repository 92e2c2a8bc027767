#include "trade/hkstock/QueryMoneyExRequest.h"

#include "trade/hkstock/HkNumbers.h"

#include <cstdio>

namespace sablon {

namespace {
// Room for a formatted amount: "%.2f" of any finite double.
constexpr size_t kAmountRoom = 400;
} // namespace

void CQueryMoneyExRequest::Complete(TRow& row) const
{
    char total[kAmountRoom];
    std::snprintf(total, sizeof total, "%.2f",
                  ReadDecimal(row[records::eExAvailable]) + ReadDecimal(row[records::eExCashOnHold]));
    row[records::eExTotal] = total;
}

} // namespace sablon
