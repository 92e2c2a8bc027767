/*
 * Reads the holding rows of a settlement statement, following the base class's verdict on whether
 * to clear, keep or replace them.
 */
#include "trade/stock/QuerySettPosDetailRequest.h"

#include "trade/common/StockTimeText.h"

namespace mirrel {

const char* const CQuerySettPosDetailRequest::kName = "查询结算单持仓明细";

CQuerySettPosDetailRequest::CQuerySettPosDetailRequest()
    : CQueryStockSettRequest(kName, "SettPosition")
{
}

void CQuerySettPosDetailRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode list;
    const ETake take = Take(answer, parsed, list);
    if (take == eClear)
        rows.clear();
    // The list is used only after eFill, which guarantees an array with at least one element.
    if (take != eFill)
        return;
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockSettPosRecord& r = rows[i];
        r.market = row.Text("market");
        r.stock_code = row.Text("stock_code");
        r.stock_name = row.Text("stock_name");
        r.currency = row.Text("currency");
        r.qty = row.Text("qty");
        r.price = row.Text("price");
        r.settprice = row.Text("settprice");
        // The record keeps just the date of match_time; the time of day is dropped.
        r.date = tradecommon::CStockTimeText::Date(row.Text("match_time"));
    }
}

} // namespace mirrel
