/*
 * Searches a market's securities by fetching its whole stock list on each call and walking it
 * once. Nothing is cached between calls, so the cost follows the size of the market.
 */
#include "outside/brennic/StockMatch.h"

#include "engine/Market.h"

#include <strings.h>

namespace {

bool BeginsWith(const std::string& text, const std::string& prefix)
{
    // The size test keeps a text shorter than the prefix from matching.
    return text.size() >= prefix.size() && ::strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

} // namespace

std::vector<CStock> CStockMatch::Find(char market, const std::string& typed, size_t limit)
{
    std::vector<CStock> found;
    // An empty prefix would match every security, so it finds none.
    if (typed.empty())
        return found;
    std::vector<CStock> stocks;
    CMarket(market).GetStockList(stocks);
    for (const CStock& stock : stocks) {
        // Tested before adding, so a limit of 0 gives an empty result.
        if (found.size() >= limit)
            break;
        if (stock.IsIndex())
            continue;
        if (BeginsWith(stock.GetCode(), typed) || BeginsWith(stock.GetPyjc(), typed))
            found.push_back(stock);
    }
    return found;
}

CStock CStockMatch::Exact(char market, const std::string& code)
{
    std::vector<CStock> stocks;
    CMarket(market).GetStockList(stocks);
    for (const CStock& stock : stocks)
        if (!stock.IsIndex() && ::strcasecmp(stock.GetCode().c_str(), code.c_str()) == 0)
            return stock;
    return CStock();
}
