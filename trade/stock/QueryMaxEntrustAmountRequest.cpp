/*
 * Asks for the largest quantity that can be ordered and keeps it in max_qty, which is reset both
 * on sending and on answering.
 */
#include "trade/stock/QueryMaxEntrustAmountRequest.h"

#include "engine/NumberText.h"
#include "outside/brennic/WireCodes.h"
#include "trade/common/StockWireText.h"

namespace mirrel {

const char* const CQueryMaxEntrustAmountRequest::kName = "查询最大委托数量";

CQueryMaxEntrustAmountRequest::CQueryMaxEntrustAmountRequest()
    : CStockRequest(kName)
{
}

void CQueryMaxEntrustAmountRequest::OnRequest()
{
    max_qty = 0;
    const std::string market = MarketText(stock);
    std::string priceText;
    // The price is converted for a sell too, so a price that fails here declines either side,
    // although only a buy sends it.
    if (market.empty() || !tradecommon::CStockWireText::PriceText(stock, price, priceText)) {
        Decline(-1, kInvalidBody);
        return;
    }
    CJsonBody body = StockBody("");
    body.Text("market", market).Text("stock_code", stock.GetCode()).Text("order_side", side);
    // Only a buy depends on the price.
    if (side == wire::stock_side::kBuy)
        body.Text("order_price", priceText);
    Send("MaxQty", body);
}

void CQueryMaxEntrustAmountRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    max_qty = 0;
    if (!parsed || m_errno != 0)
        return;
    // Read into a local first, so max_qty stays 0 when the text is not a whole number.
    INT64 maximum = 0;
    if (ReadWhole(answer["body"]["max_qty"].Text(), maximum))
        max_qty = maximum;
}

} // namespace mirrel
