/*
 * Reads the interest rows of a settlement statement, replacing, keeping or clearing the current
 * ones as the base class's Take decides.
 */
#include "trade/stock/QuerySettInterestRequest.h"

#include "trade/common/StockTimeText.h"

namespace mirrel {

const char* const CQuerySettInterestRequest::kName = "查询结算单利息明细";

CQuerySettInterestRequest::CQuerySettInterestRequest()
    : CQueryStockSettRequest(kName, "SettInterest")
{
}

void CQuerySettInterestRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode list;
    const ETake take = Take(answer, parsed, list);
    if (take == eClear)
        rows.clear();
    // Only eFill goes on; after eKeep the previous interest rows remain as they are.
    if (take != eFill)
        return;
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockSettInterestRecord& r = rows[i];
        // Only the date is converted; the rate and the amount stay in the wording of the answer.
        r.date = tradecommon::CStockTimeText::Date(row.Text("date"));
        r.senior = row.Text("senior");
        r.type = row.Text("type");
        r.rate = row.Text("rate");
        r.currency = row.Text("currency");
        r.amount = row.Text("amount");
    }
}

} // namespace mirrel
