/*
 * Checks an order's fields, writes them as texts into the body and sends it under the command of
 * its mode; an accepted answer leaves the order id it carries in m_newOrderId.
 */
#include "trade/hkstock/EntrustRequest.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/StockWireText.h"

namespace sablon {

CEntrustRequest::CEntrustRequest()
    : CHkRequest(kName)
{
    m_changesOrders = true;
}

std::string CEntrustRequest::Describe() const
{
    const char* action = m_mode == eDelete ? "撤单" : m_mode == eModify ? "改单" : "";
    return tradecommon::CStockWireText::OrderName(m_stock, m_tradeType, m_qty, m_price, action, m_orderId);
}

void CEntrustRequest::OnRequest()
{
    static const char* const kCommands[] = {"OrderInsert", "OrderModify", "OrderDelete"};
    std::string price;
    // eNone and the initial trade type are both -1, so a request nobody filled in declines here,
    // before the mode can index kCommands out of range.
    if (m_mode < eInsert || m_mode > eDelete || m_tradeType < 0 || m_tradeType >= kTradeTypes || m_qty < 0
        || !tradecommon::CStockWireText::PriceText(m_stock, m_price, price)) {
        Decline(-1, kInvalidBody);
        return;
    }
    CJsonBody body = BeginBody();
    body.Text("market", CJyDict::GetMarketCode(m_stock.m_market))
        .Text("stock_code", m_stock.GetCode())
        .Text("order_price", price)
        .Text("order_side", CJyDict::GetTradeSide(m_tradeType))
        .Text("trade_type", CJyDict::GetTradeType(m_tradeType))
        .Text("order_qty", std::to_string(m_qty));
    // A new order has no id yet; a change or a cancel must name its order.
    if (m_mode != eInsert)
        body.Text("order_id", m_orderId);
    Send(kCommands[m_mode], body);
}

void CEntrustRequest::OnAccepted(const CJsonNode& body)
{
    m_newOrderId = body.Text("order_id");
}

} // namespace sablon
