#include "trade/hkstock/QueryHisOrderRequest.h"

#include "trade/hkstock/HkNumbers.h"

namespace sablon {

void CQueryHisOrderRequest::Complete(TRow& row) const
{
    SplitDateTime(row);
}

} // namespace sablon
