#include "trade/hkstock/QueryDealRequest.h"

#include "trade/hkstock/HkNumbers.h"

namespace sablon {

void CQueryDealRequest::Complete(TRow& row) const
{
    SplitDateTime(row);
}

} // namespace sablon
