/*
 * Turns order, deal and funds records into the headings and cell texts of the stock lists. In the
 * narrower modes a shown column is first translated into an index of the full detail table, and
 * one switch on that index picks the field. Deal headings, cells and totals share one translation
 * table, while the order summary keeps its own headings, map and total positions, which have to
 * agree by hand. Codes go through CJyDict, prices through the record's own format and amounts
 * through FormatAmount. No state is kept between calls, so cells can be asked for in any order.
 */
#include "trade/stock/StockListColumns.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/ListCells.h"

#include <cstdio>

namespace mirrel {

using tradecommon::FormatAmount;
using tradecommon::FormatPrice;

namespace {

// The characters of a time text before the part the lists show.
constexpr size_t kTimeSkip = 2;

std::string Int(long long value) { return std::to_string(value); }

// A remark "A" with error text "B" reads "[A] B"; without a remark the error text stands alone,
// with no empty brackets.
std::string Remark(const TStockOrderRecord& order)
{
    return order.remark.empty() ? order.errorText : "[" + order.remark + "] " + order.errorText;
}

// The deals' columns by mode, as indexes into the detail columns.
const std::vector<int>& DealColumnsOf(int mode)
{
    // Mode 1 drops time (0), account (9) and currency (10); mode 2 also drops the order number
    // (7). The table is static, so the returned reference stays valid after the call.
    static const std::vector<int> kModes[] = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {1, 2, 3, 4, 5, 6, 7, 8},
        {1, 2, 3, 4, 5, 6, 8},
    };
    // A mode outside 0 to 2 falls back to the detail columns instead of reading past the table.
    return kModes[mode >= 0 && mode <= 2 ? mode : 0];
}

// The position of a heading is the index used in DealColumnsOf and in the switches of DealCell and
// DealTotalCell, so a new or moved heading has to be carried through all of them.
const char* const kDealHeadings[] = {"成交时间", "证券代码", "证券名称", "委托方向", "成交数量", "成交价格",
                                     "成交金额", "委托编号", "交易市场", "股东账号", "币种"};
// Positions match the cases of OrderCell and the EOrderColumn values.
const char* const kOrderHeadings[] = {"委托时间", "证券代码", "证券名称", "委托方向", "交易类型", "委托数量",
                                      "委托状态", "委托价格", "成交数量", "成交金额", "成交均价", "未成交",
                                      "交易市场", "委托编号", "股东账号", "币种",     "备注"};
// Positions match the cases of CashCell, which has no mode to translate.
const char* const kCashHeadings[] = {"货币",     "汇率",   "当前权益", "上日权益",   "可用金额",
                                     "持仓盈亏", "手续费", "保证金",   "冻结手续费", "冻结保证金",
                                     "入金",     "出金",   "优先资金", "劣后资金",   "风险度"};

} // namespace

std::string CStockListColumns::TimeCell(const std::string& time)
{
    // The length test comes first because substr throws when its start lies beyond the end:
    // "12093000" passes on "093000", while a text of two characters or fewer passes on an empty
    // one.
    return CJyDict::GetFFormatTime(time.size() > kTimeSkip ? time.substr(kTimeSkip) : std::string(), 0);
}

std::vector<std::string> CStockListColumns::OrderHeadings(int mode)
{
    // These nine headings must stay in step with kSummaryToDetail in OrderCell and with the
    // positions in OrderTotalCell.
    if (mode == 1)
        return {"证券代码", "证券名称", "委托方向", "委托数量", "委托价格", "成交数量", "成交金额", "成交均价", "交易市场"};
    return {std::begin(kOrderHeadings), std::end(kOrderHeadings)};
}

std::string CStockListColumns::OrderCell(const TStockOrderRecord& o, int mode, int column, const std::string& accountId)
{
    if (mode == 1) {
        // Summary column 4, for example, becomes detail column 7, the order price. The range is
        // checked before the lookup; in other modes the switch's default catches a bad column.
        static constexpr int kSummaryToDetail[] = {1, 2, 3, 5, 7, 8, 9, 10, 12};
        if (column < 0 || column >= int(std::size(kSummaryToDetail)))
            return {};
        column = kSummaryToDetail[column];
    }
    switch (column) {
    case 0: return TimeCell(o.insertTime);
    case 1: return o.code;
    case 2: return o.name;
    case 3: return CJyDict::GetOrderSide(o.side);
    case 4: return CJyDict::GetOrderType(o.orderType);
    case 5: return Int(o.orderQty);
    case 6: return CJyDict::GetOrderStatus(o.status);
    case 7: return FormatPrice(o.priceFormat, o.orderPrice);
    case 8: return Int(o.matchQty);
    case 9: return FormatAmount(double(o.matchQty) * o.matchPrice);
    // The amount is worked out from the average matched price, not the order price: 200 matched at
    // 10.5 gives 2100.
    case 10: return FormatPrice(o.priceFormat, o.matchPrice);
    case 11: return Int(o.osQty);
    case 12: return CJyDict::GetMarketName(o.market);
    case 13: return o.orderNo;
    case 14: return accountId;
    case 15: return CJyDict::GetCcyName(o.currency);
    case 16: return Remark(o);
    default: return {};
    }
}

std::string CStockListColumns::OrderTotalCell(const tradecommon::TSummaryTotals& totals, int column)
{
    // The cases are positions in the summary, not detail indexes: 3 is the ordered quantity, 5 the
    // matched quantity and 6 the amount.
    switch (column) {
    case 0: return tradecommon::kTotalRowText;
    case 2: return CJyDict::GetOrderSide({});
    case 3: return Int(totals.qty);
    case 5: return Int(totals.qty2);
    case 6: return FormatAmount(totals.amount);
    case 8: return CJyDict::GetMarketName({});
    default: return {}; // names and prices stay empty
    }
}

std::vector<std::string> CStockListColumns::DealHeadings(int mode)
{
    std::vector<std::string> headings;
    for (int column : DealColumnsOf(mode))
        headings.push_back(kDealHeadings[column]);
    return headings;
}

std::string CStockListColumns::DealCell(const TStockDealRecord& d, int mode, int column, const std::string& accountId)
{
    const std::vector<int>& columns = DealColumnsOf(mode);
    // The sign is tested before the cast, since a negative int would turn into a huge size_t.
    if (column < 0 || size_t(column) >= columns.size())
        return {};
    switch (columns[size_t(column)]) {
    case 0: return TimeCell(d.matchTime);
    case 1: return d.code;
    case 2: return d.name;
    case 3: return CJyDict::GetOrderSide(d.side);
    case 4: return Int(d.matchQty);
    case 5: return FormatPrice(d.priceFormat, d.matchPrice);
    case 6: return FormatAmount(double(d.matchQty) * d.matchPrice);
    case 7: return d.orderNo;
    case 8: return CJyDict::GetMarketName(d.market);
    case 9: return accountId;
    case 10: return CJyDict::GetCcyName(d.currency);
    default: return {};
    }
}

std::string CStockListColumns::DealTotalCell(const tradecommon::TSummaryTotals& totals, int mode, int column)
{
    const std::vector<int>& columns = DealColumnsOf(mode);
    if (column < 0 || size_t(column) >= columns.size())
        return {};
    // Cases are detail indexes, so the total's label follows the code column: position 1 in mode
    // 0, position 0 in modes 1 and 2.
    switch (columns[size_t(column)]) {
    case 1: return tradecommon::kTotalRowText;
    case 3: return CJyDict::GetOrderSide({});
    case 4: return Int(totals.qty);
    case 6: return FormatAmount(totals.amount);
    case 8: return CJyDict::GetMarketName({});
    default: return {};
    }
}

std::vector<std::string> CStockListColumns::CashHeadings() { return {std::begin(kCashHeadings), std::end(kCashHeadings)}; }

std::string CStockListColumns::CashCell(const TStockMoneyRecord& m, int column)
{
    switch (column) {
    case 0: return CJyDict::GetCcyName(m.CurrencyNo);
    case 1: return m.TradeRate; // as received
    case 2: return FormatAmount(m.Equity);
    case 3: return FormatAmount(m.PreEquity);
    case 4: return FormatAmount(m.Available);
    case 5: return FormatAmount(m.PositionProfit);
    case 6: return FormatAmount(m.Fee);
    case 7: return FormatAmount(m.Deposit);
    case 8: return FormatAmount(m.FrozenFee);
    case 9: return FormatAmount(m.FrozenDeposit);
    case 10: return FormatAmount(m.CashInValue);
    case 11: return FormatAmount(m.CashOutValue);
    case 12: return FormatAmount(m.Senior);
    case 13: return FormatAmount(m.InSenior);
    case 14: {
        // The deposit ratio as a percentage, as the futures funds window
        // shows it: 0.25 reads "25.00%".
        char text[400];
        // The largest finite double has 309 digits before the point, so the text fits the buffer
        // even then.
        std::snprintf(text, sizeof text, "%.2lf%%", m.MarginRatio * 100);
        return text;
    }
    default: return {};
    }
}

} // namespace mirrel
