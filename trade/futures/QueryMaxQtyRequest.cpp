/*
 * Asks the server how much of one contract can be opened and closed. The caller sets code before
 * sending and reads the four quantities once a successful answer has filled them.
 */
#include "trade/futures/QueryMaxQtyRequest.h"

#include "engine/NumberText.h"

#include <utility>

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
    // A quantity that is no whole number is none.
    CJsonNode body = answer["body"];
    for (auto [key, quantity] : {std::pair {"buy_qty", &closeBuy}, std::pair {"sell_qty", &closeSell},
                                 std::pair {"open_buy_qty", &openBuy}, std::pair {"open_sell_qty", &openSell}}) {
        *quantity = 0;
        // The result of ReadWhole is not checked, which is why each quantity is zeroed before it
        // is read.
        ReadWhole(body.Text(key), *quantity);
    }
}

} // namespace futures
