/*
 * Reads the answer to the historical deals query into rows, one record per list element. The base
 * class sends the request and picks out the list; OnAnswer copies the texts and splits the match
 * time into date and time.
 */
#include "trade/stock/QueryHisDealRequest.h"

#include "trade/common/StockTimeText.h"

namespace mirrel {

const char* const CQueryHisDealRequest::kName = "查询历史成交";

CQueryHisDealRequest::CQueryHisDealRequest()
    : CQueryHisRequest(kName, "HisMatch")
{
}

void CQueryHisDealRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    // Old rows go before the answer is looked at, so a failed query leaves the list empty instead
    // of showing the previous range.
    rows.clear();
    CJsonNode list = Rows(answer, parsed, m_errno);
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockHisDealRecord& r = rows[i];
        r.ClientNo = row.Text("ClientNo");
        r.MatchID = row.Text("MatchID");
        r.MatchQty = row.Text("MatchQty");
        r.Market = row.Text("Market");
        r.OrderNo = row.Text("OrderNo");
        r.Currency = row.Text("Currency");
        r.OrderSide = row.Text("OrderSide");
        r.StockCode = row.Text("StockCode");
        r.StockName = row.Text("StockName");
        r.MatchTime = row.Text("MatchTime");
        r.MatchPrice = row.Text("MatchPrice");
        r.TradeFee = row.Text("TradeFee");
        r.TradeAmount = row.Text("TradeAmount");
        // Both columns come from the one MatchTime text, which is itself kept unchanged.
        r.date = tradecommon::CStockTimeText::Date(r.MatchTime);
        r.time = tradecommon::CStockTimeText::LastTime(r.MatchTime);
    }
}

} // namespace mirrel
