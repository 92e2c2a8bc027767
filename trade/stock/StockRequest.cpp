#include "trade/stock/StockRequest.h"

#include "outside/brennic/JyDict.h"

#include <cstdio>

namespace mirrel {

namespace {
// Prices of precision 2 go with two decimals, every other with three.
constexpr long kTwoDecimals = 2;
// Room for a formatted price.
constexpr size_t kPriceRoom = 64;
} // namespace

const char* const CStockRequest::kKind = "股票交易";

CStockRequest::CStockRequest(const std::string& name)
    : CFuturesRequest(kKind, name)
{
}

std::string CStockRequest::PriceText(double price, long precision)
{
    char text[kPriceRoom];
    const int n = std::snprintf(text, sizeof text, precision == kTwoDecimals ? "%.2f" : "%.3f", price);
    return n > 0 && size_t(n) < sizeof text ? std::string(text, size_t(n)) : std::string();
}

std::string CStockRequest::MarketText(const CStock& stock)
{
    return CJyDict::GetMarketCode(int(stock.m_market));
}

CJsonBody CStockRequest::StockBody(const char* gap) const
{
    CJsonBody body;
    body.Text("account_id", m_account.m_id).Text("session_id", m_account.GetData("session_id"), gap);
    return body;
}

} // namespace mirrel
