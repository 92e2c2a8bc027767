/*
 * Sends a history query for a date range and extracts the row list from its answer for the derived
 * requests.
 */
#include "trade/stock/QueryHisRequest.h"

#include "trade/common/StockWireText.h"

namespace mirrel {

namespace {
// Passed to StockBody and to both dates alike.
const char kGap[] = " ";
} // namespace

CQueryHisRequest::CQueryHisRequest(const char* name, const char* command)
    : CStockRequest(name)
    , m_command(command)
{
}

void CQueryHisRequest::OnRequest()
{
    CJsonBody body = StockBody(kGap);
    using tradecommon::CStockWireText;
    body.Text("begin_date", CStockWireText::DateText(begin_date), kGap)
        .Text("end_date", CStockWireText::DateText(end_date), kGap);
    Send(m_command, body);
}

// Static, so callers pass in their own m_errno. A missing or non-array list counts as no rows.
CJsonNode CQueryHisRequest::Rows(const CJsonAnswer& answer, bool parsed, int errNo)
{
    if (!parsed || errNo != 0)
        return CJsonNode();
    CJsonNode list = answer["body"]["list"];
    return list.IsArray() ? list : CJsonNode();
}

} // namespace mirrel
