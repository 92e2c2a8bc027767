/*
 * Finishes each of today's order rows through the shared date-time split.
 */
#include "trade/hkstock/QueryOrderRequest.h"

namespace sablon {

void CQueryOrderRequest::Complete(TRow& row) const
{
    SplitOrderDateTime(row);
}

} // namespace sablon
