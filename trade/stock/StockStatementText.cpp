/*
 * Lays out the sections of a settlement statement as fixed-width text: head, funds, deals,
 * positions and interest. Each section is built from its own arguments alone and returned as a
 * string, so the caller joins them in order. The separator and the head come from the futures
 * statement, which keeps both kinds of statement alike. Funds parses its figures and works out
 * sums, whereas the other tables print the record texts as received, apart from the side, which
 * goes through the dictionary. Changing a column means changing its heading and its row format
 * together.
 */
#include "trade/stock/StockStatementText.h"

#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "platform/core/Str.h"
#include "trade/common/GbkPad.h"
#include "trade/futures/QueryText.h"
#include "trade/futures/StatementText.h"

namespace mirrel {

namespace {

using core::str::Format;

// A statement's figure; 0 when it is no number.
double Amount(const std::string& text)
{
    return DecimalOr(text, 0);
}

// Bytes a funds label and its padding take together.
constexpr int kLabelWidth = 17;
const char* const kCountLine = "共 %4d 条|\n";

// The funds rows: label, decimals, value of a currency's record.
struct TFundsItem {
    // The label's byte length decides how much padding LabelTail has to supply.
    const char* label;
    int decimals;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    double (*value)(const TStockSettMoneyRecord& row);
};

// kDailyItems and kMonthlyItems refer to these rows by position, so inserting one in the middle
// shifts what both print. Two rows are derived: 1000 paid in and 300 paid out give 700.00 for 出入金,
// and a closed profit of -50 with a position profit of 120 gives 70.00 for 总盈亏.
const TFundsItem kFundsItems[] = {
    {"汇率", 9, [](const TStockSettMoneyRecord& r) { return Amount(r.TradeRate); }},
    {"上日结存", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.PreBalance); }},
    {"当日结存", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.Balance); }},
    {"期初结存", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.InitialBalance); }},
    {"期末结存", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.FinalBalance); }},
    {"客户权益", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.Equity); }},
    {"可用资金", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.Available); }},
    {"出入金", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.CashInValue) - Amount(r.CashOutValue); }},
    {"手续费", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.Fee); }},
    {"保证金占用", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.Deposit); }},
    {"平仓浮动盈亏", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.CloseProfit); }},
    {"持仓浮动盈亏", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.PositionProfit); }},
    {"总盈亏", 2, [](const TStockSettMoneyRecord& r) { return Amount(r.CloseProfit) + Amount(r.PositionProfit); }},
};
// The rows each kind of statement prints.
const int kDailyItems[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12};
// Leaves out the rate and the two daily balances (0 to 2) and starts with the period's balances (3
// and 4).
const int kMonthlyItems[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The value columns: currency code as the records carry it.
const char* const kCurrencies[] = {"HKD", "CNY", "USD"};
// The heading and the row format in Funds are written out for three columns, so another currency
// needs changes there as well.
constexpr int kColumns = 3;

// The first record with exactly this code wins and later duplicates are ignored. The pointer
// refers into `rows` and is valid only while that vector is unchanged; null means the currency has
// no record.
const TStockSettMoneyRecord* RecordOf(const std::vector<TStockSettMoneyRecord>& rows, const char* currency)
{
    for (const TStockSettMoneyRecord& row : rows)
        if (row.CurrencyNo == currency)
            return &row;
    return nullptr;
}

} // namespace

std::string CStockStatementText::SeparatorLine()
{
    return futures::CQueryText::SeparatorLine();
}

std::string CStockStatementText::Head(const std::string& accountId, const std::string& clientName,
                                      const std::string& date, const std::string& type)
{
    // The futures statement's head, word for word.
    return futures::CStatementText::Head(accountId, clientName, date, type);
}

std::string CStockStatementText::Funds(const std::vector<TStockSettMoneyRecord>& rows, bool daily)
{
    // Looked up once here, then reused for every printed row. Records in other currencies do not
    // appear in the table.
    const TStockSettMoneyRecord* columns[kColumns];
    for (int c = 0; c < kColumns; ++c)
        columns[c] = RecordOf(rows, kCurrencies[c]);

    std::string text = Format("\t\t%-7s%-10s%-7s%-12s%-7s%-10s\n", "|", "港元", "|", "人民币", "|", "美元");
    text += SeparatorLine();
    auto print = [&](int index) {
        const TFundsItem& item = kFundsItems[index];
        // The format is built in two steps: "%%" leaves a percent sign, so 9 decimals give "%.9f"
        // and 2 give "%.2f".
        const std::string format = Format("%%.%df", item.decimals);
        // A value wider than its 19 characters is shown whole: a cut
        // number would read as another amount.
        std::string values[kColumns];
        // The null test must stay ahead of the call, as the value functions dereference the
        // record.
        for (int c = 0; c < kColumns; ++c)
            values[c] = Format(format.c_str(), columns[c] ? item.value(*columns[c]) : 0.0);
        // "%2c" puts one blank before each bar, and the values are right-aligned so that the
        // figures line up.
        text += Format("%s%s%15s%2c%17s%2c%15s\n", item.label,
                       tradecommon::CGbkPad::LabelTail(item.label, kLabelWidth, '|'), values[0], '|', values[1], '|',
                       values[2]);
    };
    if (daily)
        for (int index : kDailyItems)
            print(index);
    else
        for (int index : kMonthlyItems)
            print(index);
    text += '\n';
    return text;
}

std::string CStockStatementText::Deals(const std::vector<TStockSettDealRecord>& rows)
{
    const std::string separator = SeparatorLine();
    std::string text = "成交记录\n" + separator;
    // The widths are minimums and the headings carry their own blanks, so a heading may exceed its
    // number. The time heading takes 12 bytes, which the rows match with "%10s" and two blanks;
    // the name takes 16, matched by "%14s" and two blanks.
    text += Format("%10s|%10s|%8s|%10s|%16s|%10s|%12s|%10s|%12s|%12s|%16s\n", "成交日期  ", "  成交时间  ",
                   "  交易所  ", "   代码   ", "      名称      ", "   买卖   ", "    成交价    ", "   数量   ",
                   "    成交额    ", "    手续费    ", "  平仓浮动盈亏  ");
    text += separator;
    for (const TStockSettDealRecord& r : rows)
        text += Format("%10s|%10s  |%6s    |%8s  |%14s  |%9s |%12s  |%7s   |%12s  |%12s  |%12s\n", r.dealDate,
                       r.dealTime, r.market, r.stock_code, r.stock_name, CJyDict::GetOrderSide(r.side), r.price, r.qty,
                       r.turnover, r.fee, r.closeprofit);
    // The cast is needed because "%4d" expects an int, not a size_t.
    text += Format(kCountLine, int(rows.size()));
    text += separator;

    text += "\n平仓记录\n" + separator;
    text += Format("%10s|%10s|%8s|%10s|%16s|%12s|%10s|%10s|%10s|%12s|%16s\n", "平仓日期  ", "  平仓时间  ",
                   "  交易所  ", "   代码   ", "      名称      ", "    成交价    ", "   数量   ", "  开仓日期  ",
                   "  开仓时间  ", "    开仓价    ", "  平仓浮动盈亏  ");
    text += separator;
    int closes = 0;
    // Walks the same rows again, so a closing deal is listed in both tables.
    for (const TStockSettDealRecord& r : rows) {
        // An opening time is what marks a deal as a closing one.
        if (r.openTime.empty())
            continue;
        ++closes;
        text += Format("%10s|%10s  |%6s    |%8s  |%14s  |%12s  |%7s   |%11s |%10s  |%12s  |%12s\n", r.dealDate,
                       r.dealTime, r.market, r.stock_code, r.stock_name, r.price, r.qty, r.openDate, r.openTime,
                       r.open_price, r.closeprofit);
    }
    // Counts only the rows printed here: of five deals with two closing ones, the first table ends
    // with 5 and this one with 2.
    text += Format(kCountLine, closes);
    text += separator;
    return text;
}

std::string CStockStatementText::Positions(const std::vector<TStockSettPosRecord>& rows)
{
    const std::string separator = SeparatorLine();
    std::string text = "\n持仓明细\n" + separator;
    // The first heading is 8 bytes long and is padded to 10, the width of "%6s" and four blanks in
    // the rows.
    text += Format("%10s|%10s|%16s|%10s|%12s|%10s|%12s\n", "交易所  ", "   代码   ", "      名称      ",
                   "   数量   ", "    开仓价    ", "  开仓日期  ", "    保证金    ");
    text += separator;
    for (const TStockSettPosRecord& r : rows)
        text += Format("%6s    |%8s  |%14s  |%7s   |%12s  |%11s |%12s\n", r.market, r.stock_code, r.stock_name, r.qty,
                       r.price, r.date, r.settprice);
    // With no rows the headings still appear and the count reads 0.
    text += Format(kCountLine, int(rows.size()));
    text += separator;
    return text;
}

std::string CStockStatementText::Interest(const std::vector<TStockSettInterestRecord>& rows, int queryDate)
{
    const std::string separator = SeparatorLine();
    std::string text = "\n利息明细\n" + separator;
    text += Format("%10s|%10s|%10s|%10s|%6s|%6s\n", "计息资金  ", "  计息方式  ", "  利率%  ", "  币种  ",
                   "  利息  ", "  日期  ");
    text += separator;
    for (const TStockSettInterestRecord& r : rows)
        text += Format("%10s|%10s|%10s|%10s|%10s|%12s\n", r.senior, r.type, r.rate, r.currency, r.amount, r.date);
    text += Format(kCountLine, int(rows.size()));
    text += separator;
    // The date is printed as a plain integer, so 20240105 appears without separators. No line feed
    // follows, so text appended after this would continue on the same line.
    text += Format("\n\n制表日期: %d", queryDate);
    return text;
}

} // namespace mirrel
