#include "trade/hkstock/QueryHoldRequest.h"

#include "engine/NumberText.h"

#include <algorithm>

namespace sablon {

namespace {
// The Connect markets, whose sales may not use shares due in two days.
const char* const kShenzhen = "sz";
const char* const kShanghai = "sh";
// No holding comes near this many shares; bounding each field keeps the
// sums of a hostile answer within 64 bits.
constexpr int64_t kMaxQuantity = 1000000000000000LL;

// A field's quantity: 0 when it is no whole number.
int64_t Quantity(const std::string& text)
{
    INT64 quantity = 0;
    if (!ReadWhole(text, quantity))
        return 0;
    return std::clamp<int64_t>(quantity, -kMaxQuantity, kMaxQuantity);
}
} // namespace

void CQueryHoldRequest::Complete(TRow& row) const
{
    using namespace records;
    const int64_t qty = Quantity(row[eHoldQty]), t1 = Quantity(row[eHoldT1Qty]), t2 = Quantity(row[eHoldT2Qty]);
    row[eHoldTotal] = std::to_string(qty + t1 + t2);
    int64_t sellable = qty - Quantity(row[eHoldQtyOnHold]) - Quantity(row[eHoldFreezeQty])
        + Quantity(row[eHoldDTDCQty]) + t1;
    if (row[eHoldMarket] != kShenzhen && row[eHoldMarket] != kShanghai)
        sellable += t2;
    row[eHoldSellable] = std::to_string(sellable);
}

} // namespace sablon
