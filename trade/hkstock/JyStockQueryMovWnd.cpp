/*
 * Shows cash or stock movements with one set of methods driven by a TMovement table. The table
 * supplies the dialog, the query, the columns and the fields behind the direction text; TakeRows()
 * takes the rows from the answer, and ListRow() turns each into cells in the order of Headings().
 * A new column therefore needs only a table entry.
 */
#include "trade/hkstock/JyStockQueryMovWnd.h"

#include "outside/brennic/JyDict.h"
#include "trade/hkstock/HkListRequest.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/QueryCashMovRequest.h"
#include "trade/hkstock/QueryStockMovRequest.h"

#include <algorithm>

namespace sablon {

namespace {
// The fields of the two answers (records::kCashMov, records::kStockMov).
enum ECashMov { eCashDate, eCashTradeDate, eCashValueDate, eCashCurrency, eCashAmount };
enum EStockMov { eStockMarket, eStockCode, eStockName, eStockDate, eStockTradeDate, eStockValueDate, eStockQty };

// The table holds a function pointer and a constructor has no address, so each request gets a
// small maker. The caller receives the new object.
CHkRequest* MakeCashQuery()
{
    return new CQueryCashMovRequest;
}

CHkRequest* MakeStockQuery()
{
    return new CQueryStockMovRequest;
}
} // namespace

// The dialog id must stay equal to the IDD of CJyStockQueryCMovWnd, since the base is created from
// this one. The same holds for kStock and CJyStockQuerySMovWnd.
const CJyStockQueryMovWnd::TMovement CJyStockQueryMovWnd::kCash = {
    3005,
    {{"日期", eCashDate, nullptr},
     {"交易日期", eCashTradeDate, nullptr},
     {"交收日期", eCashValueDate, nullptr},
     {"变动金额", kDirection, nullptr}},
    MakeCashQuery,
    eCashAmount,
    eCashCurrency,
    true,
    "现金提现查询"};

const CJyStockQueryMovWnd::TMovement CJyStockQueryMovWnd::kStock = {
    3004,
    {{"市场", eStockMarket, &CJyDict::GetMarketName},
     {"证券代码", eStockCode, nullptr},
     {"证券名称", eStockName, nullptr},
     {"日期", eStockDate, nullptr},
     {"交易日期", eStockTradeDate, nullptr},
     {"交收日期", eStockValueDate, nullptr},
     {"数量", kDirection, nullptr}},
    MakeStockQuery,
    eStockQty,
    -1,
    false,
    "股票来往查询"};

// Only a reference to the description is kept, so it must outlive the page; kCash and kStock are
// static.
CJyStockQueryMovWnd::CJyStockQueryMovWnd(const TMovement& movement)
    : CJyStockListPage(movement.dialog)
    , m_movement(movement)
{
}

std::string CJyStockQueryMovWnd::DirectionText(const TRow& row, const TMovement& movement)
{
    // A field outside the row reads as empty text, which keeps short rows from being indexed past
    // their end.
    const auto field = [&row](int f) { return f >= 0 && size_t(f) < row.size() ? row[size_t(f)] : std::string(); };
    const std::string amount = field(movement.amountField);
    const bool in = movement.decimal ? tradecommon::LeadingAmount(amount) > 0 : tradecommon::LeadingQuantity(amount) > 0;
    // The outgoing text has no space of its own because the blanked minus supplies it: "-200.00"
    // in HKD becomes "转出 200.00(HKD)", while "1500.00" becomes "转入 1500.00(HKD)". An amount of 0
    // counts as outgoing.
    std::string text = (in ? "转入 " : "转出") + amount;
    if (movement.currencyField >= 0)
        text += "(" + field(movement.currencyField) + ")";
    // '-' is never a GBK trail byte, so blanking it byte-wise leaves every
    // Chinese character whole.
    if (!in)
        std::replace(text.begin(), text.end(), '-', ' ');
    return text;
}

std::vector<std::string> CJyStockQueryMovWnd::Headings() const
{
    std::vector<std::string> headings;
    for (const TColumn& column : m_movement.columns)
        headings.push_back(column.heading);
    return headings;
}

std::vector<TRow> CJyStockQueryMovWnd::TakeRows(CHkRequest& answer) const
{
    auto* list = dynamic_cast<CHkListRequest*>(&answer);
    return list ? std::move(list->m_rows) : std::vector<TRow>();
}

std::vector<std::string> CJyStockQueryMovWnd::ListRow(const TRow& row) const
{
    std::vector<std::string> cells;
    for (const TColumn& column : m_movement.columns) {
        // Tested before the size check: kDirection is -1, which as size_t exceeds any row size and
        // would leave the cell empty.
        if (column.field == kDirection)
            cells.push_back(DirectionText(row, m_movement));
        else if (size_t(column.field) < row.size())
            cells.push_back(column.lookup ? column.lookup(row[size_t(column.field)]) : row[size_t(column.field)]);
        else
            cells.emplace_back();
    }
    return cells;
}

} // namespace sablon
