/*
 * Turns the members of one stock order into the JSON body of an insert or a delete and takes the
 * new order's id from the reply. OnRequest settles the wire texts before it builds a body, so an
 * order that has none is declined here and not sent. OnAnswer fills answer_order_id, which
 * OnRequest has cleared beforehand.
 */
#include "trade/stock/EntrustRequest.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/StockWireText.h"

namespace mirrel {

namespace {
// The stock order bodies put one blank after each comma.
const char kGap[] = " ";
constexpr int kInsert = 0;
constexpr int kDelete = 1;
} // namespace

const char* const CEntrustRequest::kName = "股票委托下单";

CEntrustRequest::CEntrustRequest()
    : CStockRequest(kName)
{
    m_changesOrders = true;
}

std::string CEntrustRequest::Describe() const
{
    return tradecommon::CStockWireText::OrderName(stock, trade_type, order_qty, order_price,
                                                  action == kDelete ? "撤单" : "", order_id);
}

void CEntrustRequest::OnRequest()
{
    answer_order_id.clear();
    const std::string market = MarketText(stock);
    const std::string side = CJyDict::GetTradeSide(trade_type);
    const std::string type = CJyDict::GetTradeType(trade_type);
    std::string price;
    // The dictionary gives an empty text for a code it does not know, so a trade_type left at -1
    // ends here.
    if ((action != kInsert && action != kDelete) || market.empty() || side.empty() || type.empty()
        || !tradecommon::CStockWireText::PriceText(stock, order_price, price)) {
        Decline(-1, kInvalidBody);
        return;
    }
    CJsonBody body = StockBody(kGap);
    body.Text("market", market, kGap)
        .Text("stock_code", stock.GetCode(), kGap)
        .Text("order_price", price, kGap)
        .Text("order_side", side, kGap)
        .Text("trade_type", type, kGap)
        .Number("order_qty", order_qty, kGap);
    if (action == kDelete)
        body.Text("order_id", order_id, kGap);
    Send(action == kInsert ? "OrderInsert" : "OrderDelete", body);
}

void CEntrustRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    answer_order_id.clear();
    // Without a parsed answer free of errors the id stays empty.
    if (parsed && m_errno == 0)
        answer_order_id = answer["body"]["order_id"].Text();
}

} // namespace mirrel
