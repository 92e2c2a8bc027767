#include "trade/futures/QueryMaxQtyRequest.h"

#include "platform/core/Str.h"

namespace futures {

CQueryMaxQtyRequest::CQueryMaxQtyRequest(const TRequestFamily& family)
    : CFuturesRequest(family.kind, "查询可开平")
{
}

void CQueryMaxQtyRequest::OnRequest()
{
    CJsonBody body = BeginBody();
    body.Text("code", code);
    Send("MaxQty", body);
}

void CQueryMaxQtyRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    if (!parsed || m_errno != 0)
        return;
    CJsonNode body = answer["body"];
    closeBuy = core::str::Atoi(body.Text("buy_qty"));
    closeSell = core::str::Atoi(body.Text("sell_qty"));
    openBuy = core::str::Atoi(body.Text("open_buy_qty"));
    openSell = core::str::Atoi(body.Text("open_sell_qty"));
}

} // namespace futures
