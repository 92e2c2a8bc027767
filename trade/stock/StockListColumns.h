#pragma once

// What the stock list pages show of a record: the headings of each page and
// mode and the text of each cell, made on demand for the virtual lists and
// the export alike.

#include "trade/common/ListModel.h"
#include "trade/stock/StockRecords.h"

#include <string>
#include <vector>

namespace mirrel {

class CStockListColumns {
public:
    // The 17 order columns, "委托时间" to "备注" (the cancel page and the
    // orders page in detail mode), and those read back from a row.
    enum EOrderColumn {
        eOrderCode = 1,
        eOrderName = 2,
        eOrderSide = 3,
        eOrderType = 4,
        eOrderQty = 5,
        eOrderPrice = 7,
        eOrderOutstanding = 11,
        eOrderMarket = 12,
        eOrderNo = 13,
        eOrderColumns = 17,
    };
    static std::vector<std::string> OrderHeadings(int mode);
    // Mode 0: the 17 columns; mode 1: the summary by market, code and side.
    static std::string OrderCell(const TStockOrderRecord& order, int mode, int column, const std::string& accountId);
    static std::string OrderTotalCell(const tradecommon::TSummaryTotals& totals, int column);

    // Deals: detail (11), by order number (8), by market, code and side (7).
    static std::vector<std::string> DealHeadings(int mode);
    static std::string DealCell(const TStockDealRecord& deal, int mode, int column, const std::string& accountId);
    static std::string DealTotalCell(const tradecommon::TSummaryTotals& totals, int mode, int column);

    // The currency page (15 columns).
    static std::vector<std::string> CashHeadings();
    static std::string CashCell(const TStockMoneyRecord& money, int column);

    // A time text from its third character on, as the dictionary formats it.
    static std::string TimeCell(const std::string& time);
};

} // namespace mirrel
