/*
 * Gives the history orders page its column texts and the arithmetic that folds several orders into
 * one summary row. An order has two sides to merge, what was ordered and what was filled, each
 * with its own quantity and price. Headings and Cell share ColumnsOf, so captions and cells of a
 * mode stay aligned.
 */
#include "trade/stock/HisOrderTwin.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"
#include "trade/stock/HisNumbers.h"

namespace mirrel {

namespace {

const char* const kHeadings[] = {"委托日期", "委托时间", "证券代码", "证券名称", "委托方向", "委托数量",
                                 "委托状态", "委托价格", "成交数量", "成交金额", "成交均价", "交易市场",
                                 "委托编号", "股东账号", "币种",     "备注"};

// The columns of each summary mode, as indexes into the detail columns.
const std::vector<int>& ColumnsOf(int mode)
{
    // The summary modes leave out what belongs to a single order, such as its time, status, number
    // and remark.
    static const std::vector<int> kModes[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
        {2, 3, 4, 5, 7, 8, 9, 10, 11},
        {0, 2, 3, 4, 5, 7, 8, 9, 10, 11},
    };
    // A mode outside 0 to 2 falls back to the detail columns, so the index stays inside the table.
    return kModes[mode >= 0 && mode <= 2 ? mode : 0];
}

} // namespace

std::vector<std::string> CHisOrderTwin::Headings(int mode)
{
    std::vector<std::string> headings;
    for (int column : ColumnsOf(mode))
        headings.emplace_back(kHeadings[column]);
    return headings;
}

std::string CHisOrderTwin::Cell(const TRecord& r, int mode, int column, const std::string& accountId)
{
    const std::vector<int>& columns = ColumnsOf(mode);
    if (column < 0 || size_t(column) >= columns.size())
        return {};
    switch (columns[size_t(column)]) {
    case 0: return r.date;
    case 1: return r.time;
    case 2: return r.StockCode;
    case 3: return r.StockName;
    case 4: return CJyDict::GetOrderSide(r.OrderSide);
    case 5: return r.OrderQty;
    case 6: return CJyDict::GetOrderStatus(r.OrderStatus);
    case 7: return r.OrderPrice;
    case 8: return r.MatchQty;
    case 9: return r.matchAmount;
    case 10: return r.MatchPrice;
    case 11: return CJyDict::GetMarketName(r.Market);
    case 12: return r.OrderNo;
    case 13: return accountId;
    case 14: return CJyDict::GetCcyName(r.Currency);
    case 15: return r.Remark;
    default: return {};
    }
}

void CHisOrderTwin::Absorb(TRecord& into, const TRecord& from)
{
    // Both quantities are read before into.OrderQty is overwritten, since the price below is
    // weighted with the old values.
    const INT64 intoQty = CHisNumbers::Qty(into.OrderQty);
    const INT64 fromQty = CHisNumbers::Qty(from.OrderQty);
    INT64 orderQty = intoQty;
    tradecommon::AddQuantity(orderQty, fromQty);
    // An order record holds a price but no ordered amount, so the amount is rebuilt as price times
    // quantity. 100 at 10.00 and 300 at 11.00 make 4300, and over 400 that gives 10.75.
    const double ordered = CHisNumbers::Amount(into.OrderPrice) * double(intoQty) +
                           CHisNumbers::Amount(from.OrderPrice) * double(fromQty);
    into.OrderPrice = CHisNumbers::PriceText(into.Market, ordered, orderQty);
    into.OrderQty = CHisNumbers::QtyText(orderQty);
    INT64 matchQty = CHisNumbers::Qty(into.MatchQty);
    tradecommon::AddQuantity(matchQty, CHisNumbers::Qty(from.MatchQty));
    into.MatchQty = CHisNumbers::QtyText(matchQty);
    into.matchAmount =
        CHisNumbers::AmountText(CHisNumbers::Amount(into.matchAmount) + CHisNumbers::Amount(from.matchAmount));
    // Follows the two writes above, as it divides the new amount by the new quantity; when neither
    // order was filled the price is zero.
    into.MatchPrice = CHisNumbers::PriceText(into.Market, CHisNumbers::Amount(into.matchAmount), matchQty);
}

void CHisOrderTwin::AddTotals(tradecommon::TSummaryTotals& totals, const TRecord& r)
{
    // qty carries the ordered total and qty2 the filled one; TotalRow relies on the same
    // assignment.
    tradecommon::AddQuantity(totals.qty, CHisNumbers::Qty(r.OrderQty));
    tradecommon::AddQuantity(totals.qty2, CHisNumbers::Qty(r.MatchQty));
    totals.amount += CHisNumbers::Amount(r.matchAmount);
}

CHisOrderTwin::TRecord CHisOrderTwin::TotalRow(const tradecommon::TSummaryTotals& totals)
{
    TRecord row;
    row.StockCode = tradecommon::kTotalRowText;
    row.OrderQty = CHisNumbers::QtyText(totals.qty);
    row.MatchQty = CHisNumbers::QtyText(totals.qty2);
    row.matchAmount = CHisNumbers::AmountText(totals.amount);
    return row;
}

} // namespace mirrel
