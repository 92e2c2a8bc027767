/*
 * Keeps one quote subscription for a list of securities and reports the rows whose price changed.
 * Follow must come first, as OnAnswer accepts just the request id it stored.
 */
#include "trade/common/HoldPriceFeed.h"

#include "engine/RequestDelegate.h"
#include "engine/StockNowRequestEx.h"

namespace tradecommon {

void CHoldPriceFeed::Follow(const std::vector<CStock>& stocks, CRequestDelegate& owner)
{
    m_rows.clear();
    for (const CStock& stock : stocks)
        m_rows.push_back(TRow {stock, 0});
    if (m_rows.empty())
        return;
    if (m_requestId > 0)
        owner.CancelRequest(m_requestId);
    auto* request = new QuoteRequest::CStockNowRequestEx;
    request->m_stocks = stocks;
    // Known before the commit, which may already bring the first prices.
    m_requestId = request->GetID();
    owner.CommitRequest(request);
}

bool CHoldPriceFeed::OnAnswer(const CRequest* request, const std::function<void(size_t row, float price)>& moved)
{
    if (!request || m_requestId <= 0 || request->GetID() != m_requestId)
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // The answer merely identifies the subscription; the price is read from the row's own
        // CStock.
        const float price = m_rows[i].stock.NewPrice();
        if (price == m_rows[i].last)
            continue;
        // Stored before the callback, so Last already gives the new price inside `moved`.
        m_rows[i].last = price;
        moved(i, price);
    }
    return true;
}

} // namespace tradecommon
