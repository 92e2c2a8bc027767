/*
 * Keeps holdings beside their quotes and writes live prices into a list control. Add collects the
 * rows, Subscribe has the feed follow their stocks, and OnReply fills the live cells as prices
 * come; Value sums the holdings at the last prices. Rows, feed and list items are matched by
 * position alone, so they must keep one order, and rows added later are not followed until the
 * next Subscribe.
 */
#include "trade/hkstock/HoldQuotes.h"

#include "engine/Market.h"
#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "outside/brennic/SortListCtrl.h"
#include "trade/common/HoldWorth.h"
#include "trade/hkstock/HkRecords.h"

#include <cstdio>

namespace sablon {

const char* const CHoldQuotes::kNoValue = "--";

namespace {
// A divisor at or below this is no divisor: the cell shows "--", never inf or nan.
constexpr double kTiny = 1e-9;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

const std::vector<std::string>& CHoldQuotes::Headings()
{
    // ListRow returns its cells in this order, so a new heading needs a cell at the same place
    // there. The four cells it leaves empty, from 最新价 on, are those LiveCells fills.
    static const std::vector<std::string> headings = {"市场",   "证券代码", "证券名称",   "证券数量",     "可卖数量",
                                                      "今买",   "成本价",   "最新价",     "市值",         "浮动盈亏",
                                                      "盈亏比例(%)", "冻结数量", "T+1", "T+2"};
    return headings;
}

namespace {
// A holding's total quantity; 0 when its text is no whole number.
int64_t TotalOf(const TRow& hold)
{
    INT64 total = 0;
    if (hold.size() < records::eHoldFields || !ReadWhole(hold[records::eHoldTotal], total))
        return 0;
    return total;
}
} // namespace

bool CHoldQuotes::IsListed(const TRow& hold)
{
    return TotalOf(hold) > 0;
}

std::vector<std::string> CHoldQuotes::ListRow(const TRow& hold)
{
    using namespace records;
    if (hold.size() < eHoldFields)
        return {};
    return {CJyDict::GetMarketName(hold[eHoldMarket]),
            hold[eHoldCode],
            hold[eHoldName],
            hold[eHoldTotal],
            hold[eHoldSellable],
            hold[eHoldT2Qty],
            hold[eHoldAvgPrice],
            "",
            "",
            "",
            "",
            hold[eHoldQtyOnHold],
            hold[eHoldT1Qty],
            hold[eHoldT2Qty]};
}

CStock CHoldQuotes::StockOf(const TRow& hold)
{
    using namespace records;
    if (hold.size() < eHoldFields)
        return CStock();
    // The market id is looked up by name, so the server's market text first goes through the
    // dictionary.
    const std::string name = CJyDict::GetMarketName(hold[eHoldMarket]);
    return CStock(CMarket::GetMarketID(name.c_str()), hold[eHoldCode]);
}

std::vector<std::string> CHoldQuotes::LiveCells(const THoldQuote& row, float price)
{
    const tradecommon::THoldWorth worth = tradecommon::WorthAt(double(row.qty), row.cost, price);
    // The cells go into neighbouring columns from eColLast on, so their order matters. A profit of
    // 400 on 2000 invested shows "20.00%".
    return {tradecommon::LivePriceText(price, long(row.stock.GetPrecision())), Format("%.2f", worth.value),
            Format("%.2f", worth.profit),
            worth.invested > kTiny ? Format("%.2f%%", worth.profit / worth.invested * 100) : std::string(kNoValue)};
}

void CHoldQuotes::Add(const TRow& hold)
{
    using namespace records;
    THoldQuote row;
    row.qty = TotalOf(hold);
    double cost = 0;
    // An average price that is no number leaves row.cost at its initial value.
    if (hold.size() >= eHoldFields && ReadDecimal(hold[eHoldAvgPrice], cost))
        row.cost = cost;
    row.stock = StockOf(hold);
    row.market = hold[eHoldMarket];
    m_rows.push_back(std::move(row));
}

void CHoldQuotes::Clear()
{
    // Both are emptied together, since a price left in the feed would fall to whichever new row
    // takes its position.
    m_rows.clear();
    m_feed.Clear();
}

void CHoldQuotes::Subscribe(CRequestDelegate& owner)
{
    std::vector<CStock> stocks;
    // Every row goes in, repeated stocks too, so that index i in the feed means row i.
    for (const THoldQuote& row : m_rows)
        stocks.push_back(row.stock);
    m_feed.Follow(stocks, owner);
}

bool CHoldQuotes::OnReply(const CRequest* request, CSortListCtrl& list)
{
    bool changed = false;
    m_feed.OnAnswer(request, [&](size_t i, float price) {
        // Set before the checks below, so the result tells that a price came even when there is no
        // window or item to show it.
        changed = true;
        if (i >= m_rows.size() || !list.GetSafeHwnd() || int(i) >= list.GetItemCount())
            return;
        const std::vector<std::string> cells = LiveCells(m_rows[i], price);
        for (size_t c = 0; c < cells.size(); ++c)
            list.SetItemText(int(i), int(eColLast + c), cells[c]);
        list.RedrawItems(int(i), int(i));
    });
    // Column widths are fitted once after all the prices of the answer, not per row.
    if (changed && list.GetSafeHwnd())
        list.AutoSizeColumns(-1);
    return changed;
}

double CHoldQuotes::Value(const std::function<double(const std::string& market)>& rateOf) const
{
    double sum = 0;
    for (size_t i = 0; i < m_rows.size() && i < m_feed.Size(); ++i) {
        const float last = m_feed.Last(i);
        // A holding whose last price is 0 adds nothing to the sum, and its rate is not asked for.
        if (last == 0)
            continue;
        // The value as its cell shows it, to the cent.
        double value = 0;
        // 1234.5678 enters as 1234.57, so the sum agrees with the shown cells; the product with
        // the rate is not rounded again.
        ReadDecimal(Format("%.2f", tradecommon::WorthAt(double(m_rows[i].qty), m_rows[i].cost, last).value), value);
        sum += value * rateOf(m_rows[i].market);
    }
    return sum;
}

} // namespace sablon
