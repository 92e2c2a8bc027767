#include "trade/hkstock/QueryOrderRequest.h"

#include "trade/hkstock/HkNumbers.h"

namespace sablon {

void CQueryOrderRequest::Complete(TRow& row) const
{
    SplitDateTime(row);
}

} // namespace sablon
