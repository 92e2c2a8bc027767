/*
 * Finishes each deal row by splitting its order date-time text.
 */
#include "trade/hkstock/QueryDealRequest.h"

namespace sablon {

void CQueryDealRequest::Complete(TRow& row) const
{
    SplitOrderDateTime(row);
}

} // namespace sablon
