#pragma once

#include "platform/core/Types.h"
#include "trade/common/ListModel.h"
#include "trade/stock/QueryHisOrderRequest.h"
#include "trade/stock/StockRecords.h"

#include <string>
#include <vector>

namespace mirrel {

// What the history orders page (历史委托) differs in from its twin: the
// request, the sort key InsertTime, the columns, and the merge of a summary
// (OrderQty, MatchQty and the deal amount summed, OrderPrice and MatchPrice
// recomputed).
struct CHisOrderTwin {
    using TRecord = TStockHisOrderRecord;
    using TRequest = CQueryHisOrderRequest;
    static constexpr UINT kTemplate = 2006;
    static constexpr const char* kExportName = "历史委托查询";

    static const std::string& SortKey(const TRecord& r) { return r.InsertTime; }
    static std::vector<std::string> Headings(int mode);
    static std::string Cell(const TRecord& r, int mode, int column, const std::string& accountId);
    static void Absorb(TRecord& into, const TRecord& from);
    static void AddTotals(tradecommon::TSummaryTotals& totals, const TRecord& r);
    // The 汇总 row: StockCode "汇总", both quantity totals and the amount.
    static TRecord TotalRow(const tradecommon::TSummaryTotals& totals);
    static const std::string& Date(const TRecord& r) { return r.date; }
};

} // namespace mirrel
