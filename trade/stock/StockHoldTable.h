#pragma once

#include "engine/Stock.h"
#include "trade/common/HoldPriceFeed.h"
#include "trade/stock/StockRecords.h"

#include <array>
#include <string>
#include <vector>

class CRequest;
class CRequestDelegate;
class CSortListCtrl;

namespace mirrel {

class CStockCache;

// One holdings row's quantity and cost price; its security and live price
// are the price feed's row of the same index.
struct CHoldQuoteItem {
    int qty = 0;
    double cost = 0;
};

// The holdings table with live prices that the funds and holdings page and
// the sell page's holdings list show: 12 columns from the cache's merged
// holdings, the four price cells "-" until the security's price arrives.
// Each refill replaces the live-price request: the old one is cancelled
// before the new one is committed. A row keeps its item's index as its
// data, so a sorted list still gets each price on its own row.
class CStockHoldTable {
public:
    enum EColumn {
        eCode = 0,
        eName = 1,
        eQty = 2,
        eAvailable = 3,
        eCost = 4,
        ePrice = 5,
        eRatio = 6,
        eProfit = 7,
        eValue = 8,
        eMarket = 9,
        eAccount = 10,
        eCurrency = 11,
        eColumnCount = 12,
    };

    static std::vector<std::string> Headings();
    // The row's cells with the price cells "-".
    static std::vector<std::string> Cells(const TStockHoldRecord& hold, const std::string& accountId);
    // 可用数量: T1Qty − QtyOnHold, for "hk" and "us" Qty − QtyOnHold.
    static long long Available(const TStockHoldRecord& hold);
    // 最新价, 盈亏比例%, 盈亏, 最新市值 for a quantity, cost and price: the
    // figures from the price received, only 最新价 rounded to the
    // security's digits (tradecommon::WorthAt).
    static std::array<std::string, 4> PriceCells(int qty, double cost, float price, long precision);
    // The security of a holding, from its wire market and code.
    static CStock SecurityOf(const std::string& market, const std::string& code);

    // Rebuilds the rows from the cache (none: the list stays empty and it
    // returns false) and follows the rows' securities through `owner`.
    bool Refill(CSortListCtrl& list, CStockCache* cache, const std::string& accountId, CRequestDelegate& owner);
    // A live-price answer: rewrites the rows whose price changed; false when
    // the request is not this table's.
    bool OnQuotes(CRequest* request, CSortListCtrl& list);

    const std::vector<CHoldQuoteItem>& Items() const { return m_items; }
    int GetQuoteId() const { return m_feed.RequestId(); }

private:
    void UpdateHoldRow(CSortListCtrl& list, size_t item);

    std::vector<TStockHoldRecord> m_holds;
    std::vector<CHoldQuoteItem> m_items;
    tradecommon::CHoldPriceFeed m_feed;
};

} // namespace mirrel
