/*
 * Gives stock requests their family kind, the wire text of a market and the account and session
 * fields that open a body.
 */
#include "trade/stock/StockRequest.h"

#include "outside/brennic/JyDict.h"
#include "trade/futures/RequestFamily.h"

namespace mirrel {

CStockRequest::CStockRequest(const std::string& name)
    : CFuturesRequest(futures::TRequestFamily::Stock().kind, name)
{
}

std::string CStockRequest::MarketText(const CStock& stock)
{
    return CJyDict::GetMarketCode(int(stock.m_market));
}

CJsonBody CStockRequest::StockBody(const char* gap) const
{
    CJsonBody body;
    // The gap applies to the session field only.
    body.Text("account_id", m_account.m_id).Text("session_id", m_account.GetData("session_id"), gap);
    return body;
}

} // namespace mirrel
