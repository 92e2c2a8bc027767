/*
 * Sends a settlement statement query and classifies its answer, so that the derived requests share
 * one rule for their rows.
 */
#include "trade/stock/QueryStockSettRequest.h"

namespace mirrel {

CQueryStockSettRequest::CQueryStockSettRequest(const char* name, const char* command)
    : CStockRequest(name)
    , m_command(command)
{
}

void CQueryStockSettRequest::OnRequest()
{
    CJsonBody body = StockBody("");
    body.Text("date", date).Text("type", type);
    Send(m_command, body);
}

CQueryStockSettRequest::ETake CQueryStockSettRequest::Take(const CJsonAnswer& answer, bool parsed,
                                                           CJsonNode& list) const
{
    if (!parsed || m_errno != 0)
        return eClear;
    list = answer["body"]["list"];
    // A missing list, one that is not an array and an empty one all give eKeep.
    return list.IsArray() && list.Size() > 0 ? eFill : eKeep;
}

} // namespace mirrel
