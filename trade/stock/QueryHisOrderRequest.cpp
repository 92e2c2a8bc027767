/*
 * Reads the answer to the historical orders query into rows, one record per list element. The base
 * class builds the request and finds the list, while OnAnswer copies the texts and adds three
 * derived columns: the matched amount, the date and the time.
 */
#include "trade/stock/QueryHisOrderRequest.h"

#include "engine/NumberText.h"
#include "trade/common/StockTimeText.h"

#include <cstdio>

namespace mirrel {

namespace {
// Room for a formatted amount.
constexpr size_t kAmountRoom = 400;
} // namespace

const char* const CQueryHisOrderRequest::kName = "查询历史委托";

CQueryHisOrderRequest::CQueryHisOrderRequest()
    : CQueryHisRequest(kName, "HisOrder")
{
}

void CQueryHisOrderRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    // Cleared up front, so a refused or unreadable answer ends with no rows.
    rows.clear();
    CJsonNode list = Rows(answer, parsed, m_errno);
    rows.resize(list.Size());
    char amount[kAmountRoom];
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockHisOrderRecord& r = rows[i];
        r.ClientNo = row.Text("ClientNo");
        r.OrderNo = row.Text("OrderNo");
        r.Market = row.Text("Market");
        r.StockCode = row.Text("StockCode");
        r.StockName = row.Text("StockName");
        r.OrderType = row.Text("OrderType");
        r.OrderSide = row.Text("OrderSide");
        r.OrderPrice = row.Text("OrderPrice");
        r.OrderQty = row.Text("OrderQty");
        r.MatchPrice = row.Text("MatchPrice");
        r.MatchQty = row.Text("MatchQty");
        r.OrderStatus = row.Text("OrderStatus");
        r.InsertTime = row.Text("InsertTime");
        r.Currency = row.Text("Currency");
        r.Remark = row.Text("Remark");
        // A price or quantity that is no number counts as 0.
        std::snprintf(amount, sizeof amount, "%.2f",
                      DecimalOr(r.MatchPrice, 0) * double(WholeOr(r.MatchQty, 0)));
        // The amount uses the matched price and quantity, not the ordered ones: a MatchPrice of
        // 12.5 and a MatchQty of 200 give 2500.00, whatever OrderPrice and OrderQty say.
        r.matchAmount = amount;
        r.date = tradecommon::CStockTimeText::Date(r.InsertTime);
        r.time = tradecommon::CStockTimeText::LastTime(r.InsertTime);
    }
}

} // namespace mirrel
