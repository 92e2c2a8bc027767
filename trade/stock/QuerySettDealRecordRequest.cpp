/*
 * Reads the deal rows of a settlement statement. The base class sends the query and its Take
 * decides whether the current rows are cleared, kept or replaced; OnAnswer carries that out and
 * splits the two timestamps.
 */
#include "trade/stock/QuerySettDealRecordRequest.h"

#include "trade/common/StockTimeText.h"

namespace mirrel {

namespace {
// "deal_time" and "open_time": YYYYMMDDHHMMSS, the time from position 8.
constexpr size_t kTimeAt = 8;
} // namespace

const char* const CQuerySettDealRecordRequest::kName = "查询结算单成交记录";

CQuerySettDealRecordRequest::CQuerySettDealRecordRequest()
    : CQueryStockSettRequest(kName, "SettDeal")
{
}

void CQuerySettDealRecordRequest::OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view)
{
    CJsonNode list;
    const ETake take = Take(answer, parsed, list);
    if (take == eClear)
        rows.clear();
    // On eKeep the function leaves here with the earlier rows untouched.
    if (take != eFill)
        return;
    // Elements already present survive the resize with their old contents, so the loop has to
    // assign each field; one added to the record needs a line below.
    rows.resize(list.Size());
    for (size_t i = 0; i < rows.size(); ++i) {
        CJsonNode row = list[i];
        TStockSettDealRecord& r = rows[i];
        const std::string deal = row.Text("deal_time");
        const std::string open = row.Text("open_time");
        r.order_id = row.Text("order_id");
        r.currency = row.Text("currency");
        r.dealDate = tradecommon::CStockTimeText::Date(deal);
        // For a deal_time of the form YYYYMMDD093015, position 8 is where 093015 begins.
        r.dealTime = tradecommon::CStockTimeText::TimeAt(deal, kTimeAt);
        r.market = row.Text("market");
        r.stock_code = row.Text("stock_code");
        r.stock_name = row.Text("stock_name");
        r.side = row.Text("side");
        r.price = row.Text("price");
        r.qty = row.Text("qty");
        r.turnover = row.Text("turnover");
        r.fee = row.Text("fee");
        r.closeprofit = row.Text("closeprofit");
        r.no = row.Text("no");
        r.openDate = tradecommon::CStockTimeText::Date(open);
        r.openTime = tradecommon::CStockTimeText::TimeAt(open, kTimeAt);
        r.open_price = row.Text("open_price");
    }
}

} // namespace mirrel
