#include "engine/StockNowRequestEx.h"

#include "engine/RequestDelegate.h"

#include <algorithm>

namespace QuoteRequest {

CStockNowRequestEx::CStockNowRequestEx()
{
    m_name = "个股行情信息";
}

CStockNowRequestEx::~CStockNowRequestEx() = default;

void CStockNowRequestEx::OnRequest(CQuoteServer*)
{
    IndexStocks();
    m_changed.clear();
    m_changed.insert(m_stocks.begin(), m_stocks.end());
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CStockNowRequestEx::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports)
{
    // A push carries a few reports and a request may follow thousands of
    // securities: each report is looked up among the sorted keys.
    if (m_keysOf.size() != m_stocks.size())
        IndexStocks();
    m_changed.clear();
    for (const auto& report : reports)
        if (std::binary_search(m_sortedKeys.begin(), m_sortedKeys.end(), TStockKey(report.first)))
            m_changed.emplace_hint(m_changed.end(), report.first);
    if (!m_changed.empty() && m_delegate)
        m_delegate->OnReply(this);
}

void CStockNowRequestEx::OnGetReportStock(std::vector<CStock>& stocks)
{
    stocks.insert(stocks.end(), m_stocks.begin(), m_stocks.end());
    // The subscription follows m_stocks from tick to tick, and so does the
    // index the pushes are matched with.
    if (m_keysOf.size() != m_stocks.size()
        || !std::equal(m_stocks.begin(), m_stocks.end(), m_keysOf.begin(),
                       [](const CStock& a, const TStockKey& b) { return TStockKey(a) == b; }))
        IndexStocks();
}

void CStockNowRequestEx::IndexStocks()
{
    m_keysOf.assign(m_stocks.begin(), m_stocks.end());
    m_sortedKeys = m_keysOf;
    std::sort(m_sortedKeys.begin(), m_sortedKeys.end());
}

} // namespace QuoteRequest
