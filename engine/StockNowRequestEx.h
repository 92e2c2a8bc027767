#pragma once

#include "engine/QuoteRequest.h"

#include <set>
#include <vector>

namespace QuoteRequest {

// Follows the live reports of a list of securities. It sends nothing of its
// own: the quote server subscribes its stocks and every push that carries
// one of them tells the delegate which ones changed.
class CStockNowRequestEx : public CQuoteRequest {
public:
    CStockNowRequestEx();
    CStockNowRequestEx(const CStockNowRequestEx&) = default;
    CStockNowRequestEx& operator=(const CStockNowRequestEx&) = default;
    ~CStockNowRequestEx() override;

    // The first notice comes straight from the commit, with every stock.
    void OnRequest(CQuoteServer* server) override;
    void OnReport(CQuoteServer* server, std::map<CStock, SStockReport*>& reports) override;
    void OnGetReportStock(std::vector<CStock>& stocks) override;

    std::vector<CStock> m_stocks;   // what the owner wants
    std::set<CStock> m_changed;     // the stocks of the last notice

private:
    void IndexStocks();

    // m_stocks as last indexed, and its keys sorted for the pushes' look-ups.
    std::vector<TStockKey> m_keysOf;
    std::vector<TStockKey> m_sortedKeys;
};

} // namespace QuoteRequest
