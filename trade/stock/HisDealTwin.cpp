/*
 * Gives the history deals page its column texts and the arithmetic that folds several deals into
 * one summary row. Headings and Cell both pick their columns through ColumnsOf, so a mode's
 * captions and cells stay aligned. Absorb, AddTotals and TotalRow read numbers out of the records'
 * texts and write the results back as texts.
 */
#include "trade/stock/HisDealTwin.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"
#include "trade/stock/HisNumbers.h"

namespace mirrel {

namespace {

const char* const kHeadings[] = {"成交日期", "成交时间", "证券代码", "证券名称", "委托方向", "成交数量", "成交均价",
                                 "成交金额", "成交费用", "委托编号", "成交编号", "交易市场", "股东账号", "币种"};

// The columns of each summary mode, as indexes into the detail columns.
const std::vector<int>& ColumnsOf(int mode)
{
    // Position in the inner list is the column on screen: column 1 of mode 1 is detail column 3,
    // the stock name.
    static const std::vector<int> kModes[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        {2, 3, 4, 5, 6, 7, 11},
        {0, 2, 3, 4, 5, 6, 7, 11},
    };
    return kModes[mode >= 0 && mode <= 2 ? mode : 0];
}

} // namespace

std::vector<std::string> CHisDealTwin::Headings(int mode)
{
    std::vector<std::string> headings;
    for (int column : ColumnsOf(mode))
        headings.emplace_back(kHeadings[column]);
    return headings;
}

std::string CHisDealTwin::Cell(const TRecord& r, int mode, int column, const std::string& accountId)
{
    const std::vector<int>& columns = ColumnsOf(mode);
    if (column < 0 || size_t(column) >= columns.size())
        return {};
    // The case labels are indexes into kHeadings, so a new column must be entered in the headings,
    // the mode lists and here alike.
    switch (columns[size_t(column)]) {
    case 0: return r.date;
    case 1: return r.time;
    case 2: return r.StockCode;
    case 3: return r.StockName;
    case 4: return CJyDict::GetOrderSide(r.OrderSide);
    case 5: return r.MatchQty;
    case 6: return r.MatchPrice;
    case 7: return r.TradeAmount;
    case 8: return r.TradeFee;
    case 9: return r.OrderNo;
    case 10: return r.MatchID;
    case 11: return CJyDict::GetMarketName(r.Market);
    case 12: return accountId;
    case 13: return CJyDict::GetCcyName(r.Currency);
    default: return {};
    }
}

void CHisDealTwin::Absorb(TRecord& into, const TRecord& from)
{
    INT64 qty = CHisNumbers::Qty(into.MatchQty);
    tradecommon::AddQuantity(qty, CHisNumbers::Qty(from.MatchQty));
    // The price comes last because it reads the amount text just written. Outside Hong Kong, 100
    // for 1000.00 merged with 300 for 3300.00 gives 400, 4300.00 and a price of 10.75.
    into.MatchQty = CHisNumbers::QtyText(qty);
    into.TradeAmount = CHisNumbers::AmountText(CHisNumbers::Amount(into.TradeAmount) + CHisNumbers::Amount(from.TradeAmount));
    into.MatchPrice = CHisNumbers::PriceText(into.Market, CHisNumbers::Amount(into.TradeAmount), qty);
}

void CHisDealTwin::AddTotals(tradecommon::TSummaryTotals& totals, const TRecord& r)
{
    tradecommon::AddQuantity(totals.qty, CHisNumbers::Qty(r.MatchQty));
    totals.amount += CHisNumbers::Amount(r.TradeAmount);
}

CHisDealTwin::TRecord CHisDealTwin::TotalRow(const tradecommon::TSummaryTotals& totals)
{
    TRecord row;
    row.StockCode = tradecommon::kTotalRowText;
    row.MatchQty = CHisNumbers::QtyText(totals.qty);
    row.TradeAmount = CHisNumbers::AmountText(totals.amount);
    return row;
}

} // namespace mirrel
