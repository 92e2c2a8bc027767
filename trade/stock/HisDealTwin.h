#pragma once

#include "platform/core/Types.h"
#include "trade/common/ListModel.h"
#include "trade/stock/QueryHisDealRequest.h"
#include "trade/stock/StockRecords.h"

#include <string>
#include <vector>

namespace mirrel {

// What the history deals page (历史成交) differs in from its twin: the
// request, the sort key MatchTime, the columns, and the merge of a summary
// (MatchQty and TradeAmount summed, MatchPrice recomputed).
struct CHisDealTwin {
    using TRecord = TStockHisDealRecord;
    using TRequest = CQueryHisDealRequest;
    static constexpr UINT kTemplate = 2007;
    static constexpr const char* kExportName = "历史成交查询";

    static const std::string& SortKey(const TRecord& r) { return r.MatchTime; }
    static std::vector<std::string> Headings(int mode);
    // The text of a column of the mode; empty outside the columns.
    static std::string Cell(const TRecord& r, int mode, int column, const std::string& accountId);
    static void Absorb(TRecord& into, const TRecord& from);
    static void AddTotals(tradecommon::TSummaryTotals& totals, const TRecord& r);
    // The 汇总 row: StockCode "汇总" and the totals, all else empty.
    static TRecord TotalRow(const tradecommon::TSummaryTotals& totals);
    static const std::string& Date(const TRecord& r) { return r.date; }
};

} // namespace mirrel
