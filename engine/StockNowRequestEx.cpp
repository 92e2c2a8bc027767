#include "engine/StockNowRequestEx.h"

#include "engine/RequestDelegate.h"

namespace QuoteRequest {

CStockNowRequestEx::CStockNowRequestEx()
{
    m_name = "个股行情信息";
}

CStockNowRequestEx::~CStockNowRequestEx() = default;

void CStockNowRequestEx::OnRequest(CQuoteServer*)
{
    m_changed.clear();
    m_changed.insert(m_stocks.begin(), m_stocks.end());
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CStockNowRequestEx::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports)
{
    m_changed.clear();
    for (const CStock& stock : m_stocks)
        if (reports.count(stock))
            m_changed.insert(stock);
    if (!m_changed.empty() && m_delegate)
        m_delegate->OnReply(this);
}

void CStockNowRequestEx::OnGetReportStock(std::vector<CStock>& stocks)
{
    stocks.insert(stocks.end(), m_stocks.begin(), m_stocks.end());
}

} // namespace QuoteRequest
