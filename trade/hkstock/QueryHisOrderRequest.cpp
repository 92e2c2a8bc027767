/*
 * Finishes each history order row through the shared date-time split.
 */
#include "trade/hkstock/QueryHisOrderRequest.h"

namespace sablon {

void CQueryHisOrderRequest::Complete(TRow& row) const
{
    SplitOrderDateTime(row);
}

} // namespace sablon
