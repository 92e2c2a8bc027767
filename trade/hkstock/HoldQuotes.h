#pragma once

#include "engine/Stock.h"
#include "trade/common/HoldPriceFeed.h"
#include "trade/hkstock/HkRequest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRequest;
class CRequestDelegate;
class CSortListCtrl;

namespace sablon {

// A listed holding; its live price is the feed's row of the same index.
struct THoldQuote {
    int64_t qty = 0;    // the holding's total quantity
    double cost = 0;    // AvgPrice
    CStock stock;
    std::string market; // the wire market ("hk", "us", ...), which picks its rate
};

// The holdings rows that the funds page and the sell page's holdings list
// show the same way: the fourteen columns, one row per holding with a
// total quantity above 0, and the live prices of the listed securities
// from one quote subscription, which a new fill replaces. Row i of the list
// is THoldQuote i.
class CHoldQuotes {
public:
    enum EColumn { eColLast = 7, eColValue = 8, eColProfit = 9, eColRatio = 10, eColumns = 14 };
    // What a ratio or a conversion shows when its divisor is (next to) 0.
    static const char* const kNoValue; // "--"

    static const std::vector<std::string>& Headings();
    // A holding is listed when its total quantity is above 0.
    static bool IsListed(const TRow& hold);
    // The list row of a holding, the live columns empty.
    static std::vector<std::string> ListRow(const TRow& hold);
    // The holding's security: the quote market of its market's name, its code.
    static CStock StockOf(const TRow& hold);
    // The live cells of a row at a price: 最新价 at the security's
    // precision, 市值, 浮动盈亏 and 盈亏比例(%), the figures from the price
    // received (tradecommon::WorthAt).
    static std::vector<std::string> LiveCells(const THoldQuote& row, float price);

    // Drops the rows; the subscription stays until Subscribe replaces it,
    // and its answers change nothing.
    void Clear();
    // Adds the row of a listed holding.
    void Add(const TRow& hold);
    const std::vector<THoldQuote>& Rows() const { return m_rows; }

    // With at least one row: cancels the previous subscription (by id) and
    // commits a new one for every row's security through `owner`.
    void Subscribe(CRequestDelegate& owner);
    int RequestId() const { return m_feed.RequestId(); }

    // An answer of the subscription: each row whose price moved takes the
    // new price and its cells are rewritten; true when any row changed.
    // Answers of any other request change nothing.
    bool OnReply(const CRequest* request, CSortListCtrl& list);

    // The market value of every priced row, each times the rate of its
    // market, summed.
    double Value(const std::function<double(const std::string& market)>& rateOf) const;

private:
    std::vector<THoldQuote> m_rows;
    tradecommon::CHoldPriceFeed m_feed;
};

} // namespace sablon
