/*
 * Writes a settlement statement as fixed-width text from the records of the three settlement
 * queries. Head gives the explanations, the title, the client and the heading of the funds
 * section, so Funds has to follow it directly; Deals and Positions add their lists, and Positions
 * ends with the table date. Funds figures pass through the kFundsItems table, which holds label,
 * decimals and calculation for each line. Deals prints the texts as stored, while Positions also
 * adds figures up per contract.
 */
#include "trade/futures/StatementText.h"

#include "engine/NumberText.h"
#include "platform/core/Gbk.h"
#include "platform/core/Str.h"
#include "trade/futures/QueryText.h"

#include <map>

namespace futures {

namespace {

using core::str::Format;

// The statement's figures, as the cache reads an answer's.
double Figure(const std::string& text)
{
    // A text that is no number counts as 0, so one unreadable field does not stop the statement.
    return DecimalOr(text, 0);
}

// Box-drawing characters under the statement's title.
constexpr int kTitleRuleWidth = 67;
const char* const kTitleRuleChar = "─";
const char* const kCountLine = "共 %4d 条|\n";

// The statement's funds rows: label, decimals, value of a currency's row.
struct TFundsItem {
    const char* label;
    int decimals;
    double (*value)(const TSettMoneyRecord& row);
};

// The index lists below and kRiskItem refer to these rows by position, so a new row goes at the
// end or the indexes must be adjusted.
const TFundsItem kFundsItems[] = {
    {"汇率", 9, [](const TSettMoneyRecord& r) { return Figure(r.tradeRate); }},
    {"上日结存", 2, [](const TSettMoneyRecord& r) { return Figure(r.preBalance); }},
    {"当日结存", 2, [](const TSettMoneyRecord& r) { return Figure(r.balance); }},
    {"期初结存", 2, [](const TSettMoneyRecord& r) { return Figure(r.initialBalance); }},
    {"期末结存", 2, [](const TSettMoneyRecord& r) { return Figure(r.finalBalance); }},
    {"客户权益", 2, [](const TSettMoneyRecord& r) { return Figure(r.equity); }},
    {"可用资金", 2, [](const TSettMoneyRecord& r) { return Figure(r.available); }},
    {"出入金", 2, [](const TSettMoneyRecord& r) { return Figure(r.cashIn) - Figure(r.cashOut); }},
    {"手续费", 2, [](const TSettMoneyRecord& r) { return Figure(r.fee); }},
    {"保证金占用", 2, [](const TSettMoneyRecord& r) { return Figure(r.deposit); }},
    {"平仓浮动盈亏", 2, [](const TSettMoneyRecord& r) { return Figure(r.closeProfit); }},
    {"持仓浮动盈亏", 2, [](const TSettMoneyRecord& r) { return Figure(r.positionProfit); }},
    {"总盈亏", 2, [](const TSettMoneyRecord& r) { return Figure(r.closeProfit) + Figure(r.positionProfit); }},
    // "25.00%": the percentage the text begins with.
    {"风险度", 2, [](const TSettMoneyRecord& r) {
         // "25.00%" gives 25, and RiskLine puts the percent sign back. An empty riskRatio leaves
         // 0.
         double ratio = 0;
         LeadingDecimal(r.riskRatio, ratio);
         return ratio;
     }},
};
constexpr int kRiskItem = 13;
// The rows each kind of statement prints.
const int kDailyItems[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// The monthly list swaps the exchange rate and the two day balances (0 to 2) for the opening and
// closing balances of the period (3 and 4); from 5 on both lists agree.
const int kMonthlyItems[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The pointer refers into rows and holds only while that vector is unchanged. With duplicate
// currencies the first row wins.
const TSettMoneyRecord* RowOf(const std::vector<TSettMoneyRecord>& rows, const char* currency)
{
    for (const TSettMoneyRecord& row : rows)
        if (row.currencyNo == currency)
            return &row;
    return nullptr;
}

// One contract's line of the position summary.
struct TSummary {
    std::string exchange, prevSettPrice, settPrice;
    int buyQty = 0;
    double buyPrice = 0;
    int sellQty = 0;
    double sellPrice = 0;
    double profit = 0;
    double deposit = 0;
};

// Adds `qty` at `price` to one side: a side already held averages by
// quantity, an empty one takes the row's quantity and price.
void AddToSide(int& sideQty, double& sidePrice, int qty, double price)
{
    if (sideQty > 0) {
        const int total = sideQty + qty;
        // Holding 2 at 100 and adding 3 at 110 gives (200 + 330) / 5 = 106. Should a negative
        // quantity bring the total to 0, the row's price is taken to avoid dividing by 0.
        sidePrice = total != 0 ? (sidePrice * sideQty + price * qty) / total : price;
        sideQty = total;
    } else {
        sideQty = qty;
        sidePrice = price;
    }
}

// The date part of "match_time" ("YYYY-MM-DD HH:MM:SS"); a shorter text
// gives none.
std::string OpenDate(const std::string& matchTime)
{
    constexpr size_t kDateLength = 10;
    // The cut must not split a two-byte GBK character.
    if (matchTime.size() < kDateLength || !core::gbk::IsCharBoundary(matchTime, kDateLength))
        return std::string();
    return matchTime.substr(0, kDateLength);
}

} // namespace

std::string CStatementText::Head(const std::string& accountId, const std::string& clientName, const std::string& date,
                                 const std::string& type)
{
    std::string text = "逐笔与盯市结算单的区别：\n\n";
    text += "1. 盯市结算时，每日收盘后按结算价计算持仓盈亏并计入当日结存，次日的持仓盈亏按前一日的结算价计算；"
            "逐笔结算时持仓盈亏不计入当日结存，次日持仓盈亏仍按开仓价计算；\n";
    text += "2. 盯市结算时，当日结存就是账户权益；逐笔结算时当日结存加上持仓盈亏才是账户权益；\n";
    text += "3. 盯市结算时，平仓和持仓盈亏都按前一日结算价计算；逐笔结算时，平仓和持仓盈亏都按开仓价计算。\n\n";
    text += "两种结算方式只是记账方式不同，账户权益不受影响。\n\n\n";
    text += "交易结算单（逐笔）\n";
    for (int i = 0; i < kTitleRuleWidth; ++i)
        text += kTitleRuleChar;
    text += '\n';
    // Any type other than "0" is printed as monthly.
    if (type == "0") {
        text += Format("客户号: %- 28s客户名称: %s\n", accountId, clientName);
        text += Format("日  期: %s(日结)\n\n", date);
    } else {
        text += Format("客 户 号: %- 28s客户名称: %s\n", accountId, clientName);
        text += Format("日  期: %s(月结)\n\n", date);
    }
    text += "资金状况\n";
    text += CQueryText::SeparatorLine();
    return text;
}

std::string CStatementText::Funds(const std::vector<TSettMoneyRecord>& rows, bool daily)
{
    // Looked up once for all lines; a currency without a row stays null and prints as 0 in its
    // column.
    const TSettMoneyRecord* columns[CQueryText::kCurrencies];
    for (int c = 0; c < CQueryText::kCurrencies; ++c)
        columns[c] = RowOf(rows, CQueryText::kCurrencyNo[c]);

    std::string text = CQueryText::FundsHeader() + CQueryText::SeparatorLine();
    auto print = [&](int index) {
        const TFundsItem& item = kFundsItems[index];
        // riskRatio is filled for the "Base" row alone, the first column, so this line has a
        // format with one value.
        if (index == kRiskItem) {
            text += CQueryText::RiskLine(item.label, columns[0] ? item.value(*columns[0]) : 0);
            return;
        }
        double values[CQueryText::kCurrencies];
        for (int c = 0; c < CQueryText::kCurrencies; ++c)
            values[c] = columns[c] ? item.value(*columns[c]) : 0;
        text += CQueryText::FundsLine(item.label, item.decimals, values);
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

std::string CStatementText::Deals(const std::vector<TSettDealRecord>& rows, const TFlavour::TQueryForm& form)
{
    const std::string separator = CQueryText::SeparatorLine();
    std::string text = "成交记录\n" + separator;
    // The widths are minimums that a title may exceed: "  成交时间  " is 12 bytes in GBK, so it takes
    // 12 where %10s stands and matches the rows' %12s below. Changing a title's blanks can
    // therefore shift the columns.
    text += Format("%10s|%10s|%8s|%10s|%6s|%6s|%14s|%6s|%14s|%8s|%14s|%10s\n", "成交日期  ", "  成交时间  ",
                   "  交易所  ", "  合约  ", "  买卖  ", "  开平  ", "  成交价  ", "  手数  ", "  成交额  ",
                   "  手续费  ", "  平仓浮动盈亏  ", "  成交序号  ");
    text += separator;
    for (const TSettDealRecord& r : rows)
        text += Format("%10s|%12s|%10s|%10s|%8s|%8s|%14s|%8s|%14s|%10s|%16s|%10s\n", r.dealDate, r.dealTime, r.exchange,
                       r.contract, r.side, r.openClose, r.price, r.qty, r.turnover, r.fee, r.closeProfit, r.no);
    text += Format(kCountLine, int(rows.size()));
    text += separator;

    // The close details: the last three columns' widths are the build's.
    const int* tail = form.closeTail;
    // Format runs twice: this pass turns "%%10s" into "%10s" and "%%%ds" with a width of 12 into
    // "%12s"; the second fills in the texts.
    const std::string header = Format("%%10s|%%10s|%%8s|%%10s|%%6s|%%6s|%%8s|%%6s|%%8s|%%%ds|%%%ds|%%%ds\n", tail[0],
                                      tail[1], tail[2]);
    const std::string line = Format("%%10s|%%12s|%%10s|%%10s|%%8s|%%10s|%%8s|%%6s|%%8s|%%%ds|%%%ds|%%%ds\n", tail[0],
                                    tail[1], tail[2]);
    text += "\n平仓明细\n" + separator;
    text += Format(header.c_str(), "平仓日期  ", "  平仓时间  ", "  交易所  ", "  合约  ", "  买卖  ", "  成交价  ",
                   "  手数  ", " 开仓日期 ", "开仓时间", "开仓价", "昨结算", "  平仓浮动盈亏  ");
    text += separator;
    int closes = 0;
    for (const TSettDealRecord& r : rows) {
        // closeCode has to be in the form OnAnswer stored, 平 or the raw code, or no row matches.
        if (r.openClose != form.closeCode)
            continue;
        ++closes;
        text += Format(line.c_str(), r.dealDate, r.dealTime, r.exchange, r.contract, r.side, r.price, r.qty,
                       r.openDate, r.openTime, r.openPrice, r.prevSettPrice, r.closeProfit);
    }
    text += Format(kCountLine, closes);
    text += separator;
    return text;
}

std::string CStatementText::Positions(const std::vector<TSettPosRecord>& rows, const TFlavour::TQueryForm& form,
                                      int queryDate)
{
    const std::string separator = CQueryText::SeparatorLine();
    const char* const header = "%10s|%10s|%8s|%10s|%6s|%6s|%8s|%6s|%8s|%8s\n";
    std::string text = "\n持仓明细\n" + separator;
    text += Format(header, "交易所  ", "  合约 ", "  买卖  ", "  手数  ", "  开仓价  ", "  开仓日期  ", "  昨结算  ",
                   "  结算价  ", "  持仓浮动盈亏  ", "  保证金  ");
    text += separator;

    // Keyed by contract alone, so the summary prints in the order of the contract texts, not of
    // the rows.
    std::map<std::string, TSummary> summaries;
    for (const TSettPosRecord& r : rows) {
        text += Format("%10s|%10s|%8s|%10s|%10s|%12s|%10s|%10s|%16s|%8s\n", r.exchangeNo, r.contract, r.side, r.qty,
                       r.openPrice, OpenDate(r.matchTime), r.prevSettPrice, r.settPrice, r.profit,
                       r.deposit);
        auto [it, first] = summaries.try_emplace(r.contract);
        TSummary& s = it->second;
        // Exchange and both settlement prices come from the contract's first row; later rows add
        // only to profit, deposit and the side totals.
        if (first) {
            s.exchange = r.exchangeNo;
            s.prevSettPrice = r.prevSettPrice;
            s.settPrice = r.settPrice;
        }
        s.profit += Figure(r.profit);
        s.deposit += Figure(r.deposit);
        // Every side other than buyCode counts as a sale. A quantity that is no whole number
        // counts as 0.
        if (r.side == form.buyCode)
            AddToSide(s.buyQty, s.buyPrice, IntOr(r.qty, 0), Figure(r.openPrice));
        else
            AddToSide(s.sellQty, s.sellPrice, IntOr(r.qty, 0), Figure(r.openPrice));
    }
    text += Format(kCountLine, int(rows.size()));
    text += separator;

    text += "\n\n持仓汇总\n" + separator;
    text += Format(header, "交易所  ", "  合约  ", "  买持  ", "  买均价  ", "  卖持  ", "  卖均价  ", "  昨结算  ",
                   " 结算价 ", "持仓浮动盈亏", "保证金占用");
    text += separator;
    // The settlement prices were kept as text and are converted here for the numeric columns.
    for (const auto& [contract, s] : summaries)
        text += Format("%10s|%10s|%8d|%10.4f|%8d|%10.4f|%10.4f|%8.4f|%12.2f|%8.2f\n", s.exchange, contract, s.buyQty,
                       s.buyPrice, s.sellQty, s.sellPrice, Figure(s.prevSettPrice), Figure(s.settPrice), s.profit,
                       s.deposit);
    text += Format(kCountLine, int(summaries.size()));
    text += separator;
    text += Format("\n\n制表日期: %d", queryDate);
    return text;
}

} // namespace futures
