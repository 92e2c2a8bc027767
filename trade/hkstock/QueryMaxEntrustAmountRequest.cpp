/*
 * Asks how many of a security can be ordered at a price, sending market code and price as text.
 */
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"

#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "trade/common/StockWireText.h"

namespace sablon {

CQueryMaxEntrustAmountRequest::CQueryMaxEntrustAmountRequest(const CStock& stock, double price)
    : CHkRequest(kName)
    , m_stock(stock)
    , m_price(price)
{
}

void CQueryMaxEntrustAmountRequest::OnRequest()
{
    std::string price;
    // A price that cannot be written as text ends the request before anything is sent.
    if (!tradecommon::CStockWireText::PriceText(m_stock, m_price, price)) {
        Decline(-1, kInvalidBody);
        return;
    }
    CJsonBody body = BeginBody();
    body.Text("market", CJyDict::GetMarketCode(m_stock.m_market)).Text("order_price", price);
    Send("MaxQty", body);
}

void CQueryMaxEntrustAmountRequest::OnAccepted(const CJsonNode& body)
{
    // A max_num that is no whole number counts as 0.
    m_maxQty = WholeOr(body.Text("max_num"), 0);
}

} // namespace sablon
