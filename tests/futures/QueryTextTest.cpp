// The fixed-width texts of the funds window and the settlement statement,
// compared byte for byte as GBK (the literals here are GBK once compiled).

#include "platform/core/Gbk.h"
#include "tests/futures/QueryGoldens.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/JyFuturesQueryMoneyWnd.h"
#include "trade/futures/QueryText.h"
#include "trade/futures/StatementText.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace futures;

namespace {

// Writes the text as UTF-8 where ORVEL_DUMP_DIR says, for a person to read.
void Dump(const std::string& name, const std::string& text)
{
    // Without the variable nothing is written. The folder must already exist: the stream does not
    // make it, and a failed open passes silently.
    if (const char* dir = std::getenv("ORVEL_DUMP_DIR"))
        std::ofstream(std::string(dir) + "/" + name + ".txt", std::ios::binary) << core::gbk::ToUtf8(text);
}

// Some figures follow from the arguments: equity 10000 with deposit 2500 gives 7500 available and
// a previous equity of 9500. MarginRatio is not set here, so a test that wants a risk degree sets
// it itself.
TMoneyRecord Money(const char* currency, const char* rate, double equity, double deposit)
{
    TMoneyRecord r;
    r.CurrencyNo = currency;
    r.TradeRate = rate;
    r.Equity = equity;
    r.PreEquity = equity - 500;
    r.Available = equity - deposit;
    r.Deposit = deposit;
    r.Fee = 12.5;
    r.CloseProfit = 300;
    r.PositionProfit = -45.25;
    r.Senior = 1000;
    r.InSenior = 400;
    r.CashInValue = 2000;
    return r;
}

// The statement's figures are texts, so a test can pass an empty one or one that is no number. The
// balance pair and the initial and final pair hold different values, so a table that takes the
// wrong pair for its kind of statement differs from the expected text.
TSettMoneyRecord SettMoney(const char* currency, const char* rate, const char* equity, const char* risk)
{
    TSettMoneyRecord r;
    r.currencyNo = currency;
    r.tradeRate = rate;
    r.preBalance = "9000.00";
    r.balance = "9500.00";
    r.initialBalance = "8000.00";
    r.finalBalance = "9600.00";
    r.equity = equity;
    r.available = "7000.00";
    r.cashIn = "1000";
    r.cashOut = "250";
    r.fee = "12.50";
    r.deposit = "2500.00";
    r.closeProfit = "300.00";
    r.positionProfit = "-45.25";
    r.riskRatio = risk;
    return r;
}

// An opening deal gets the open date, open price and close profit as well, so only openClose tells
// a close from an open.
TSettDealRecord Deal(const char* time, const char* side, const char* openClose, const char* price, const char* qty)
{
    TSettDealRecord d;
    d.dealDate = "2024-02-29";
    d.dealTime = time;
    d.exchange = "HKEX";
    d.contract = "HSI2403";
    d.side = side;
    d.openClose = openClose;
    d.price = price;
    d.qty = qty;
    d.turnover = "800000.00";
    d.fee = "30.00";
    d.closeProfit = "150.00";
    d.no = "M1";
    d.openDate = "2024-02-28";
    d.openTime = "14:00:01";
    d.openPrice = "15900";
    d.prevSettPrice = "15950";
    return d;
}

// The match time holds date and time in one text; the open date shown for a position depends on it
// being long enough.
TSettPosRecord Position(const char* contract, const char* side, const char* qty, const char* price,
                        const char* profit)
{
    TSettPosRecord p;
    p.exchangeNo = "HKEX";
    p.contract = contract;
    p.side = side;
    p.qty = qty;
    p.openPrice = price;
    p.matchTime = "2024-02-29 09:30:00";
    p.prevSettPrice = "99.5";
    p.settPrice = "104";
    p.profit = profit;
    p.deposit = "1000.00";
    return p;
}

} // namespace

TEST(QueryText, SeparatorAndHeader)
{
    const std::string separator = CQueryText::SeparatorLine();
    // 81 pairs of "- " make 162 characters, and the line end makes 163.
    ASSERT_EQ(separator.size(), 163u);
    EXPECT_EQ(separator.substr(0, 6), "- - - ");
    EXPECT_EQ(separator.substr(160), "- \n");
    // The header's "|" marks fall where the lines' do, with tabs of eight.
    EXPECT_EQ(CQueryText::FundsHeader(),
              "\t\t|         基币      |         美元      |         港元      |         欧元      |         日元      "
              "|         英镑      |         人民币    \n");
}

TEST(QueryText, FundsWindowTableOfBaseAndUsd)
{
    TMoneyRecord base = Money("Base", "1", 10000, 2500);
    // The ratio agrees with the row's own figures: 2500 / 10000 = 0.25.
    base.MarginRatio = 0.25;
    // The base currency is not first and USD comes twice, so the expected text also fixes how the
    // order of the records and a repeated currency are handled.
    const std::vector<TMoneyRecord> rows = {Money("USD", "7.1", 1000, 100), base, Money("USD", "9", 1, 1)};
    const std::string text = CJyFuturesQueryMoneyWnd::FundsText(rows);
    Dump("funds", text);
    EXPECT_EQ(text, kGoldenFunds);
}

TEST(StatementText, HeadOfDailyAndMonthly)
{
    const std::string daily = CStatementText::Head("F80001", "期货测试甲", "20240229", "0");
    Dump("head-daily", daily);
    // Found at 0 means that the head begins with this explanation.
    EXPECT_EQ(daily.find("逐笔与盯市结算单的区别：\n\n1. 盯市结算时，"), 0u);
    EXPECT_NE(daily.find("两种结算方式只是记账方式不同，账户权益不受影响。\n\n\n交易结算单（逐笔）\n"), std::string::npos);
    std::string rule;
    // Each rule character takes two bytes in GBK, so the rule is 67 characters but 134 bytes long.
    for (int i = 0; i < 67; ++i)
        rule += "─";
    const std::string tail = rule + "\n客户号: F80001                      客户名称: 期货测试甲\n日  期: 20240229(日结)\n\n资金状况\n" +
                             CQueryText::SeparatorLine();
    // Checked first because a shorter text would make the subtraction below wrap round, and substr
    // would throw instead of showing a clear failure.
    ASSERT_GE(daily.size(), tail.size());
    EXPECT_EQ(daily.substr(daily.size() - tail.size()), tail);

    // Type "1" gives the monthly head, whose customer label is spaced differently from the daily
    // one. An empty name leaves its label in place with nothing after it.
    const std::string monthly = CStatementText::Head("F80001", "", "202402", "1");
    EXPECT_NE(monthly.find("\n客 户 号: F80001                      客户名称: \n日  期: 202402(月结)\n\n资金状况\n"),
              std::string::npos);
}

TEST(StatementText, FundsRowsByStatementKind)
{
    const std::vector<TSettMoneyRecord> rows = {SettMoney("HKD", "0.9", "5000", ""),
                                                SettMoney("Base", "1", "10000", "25.00%")};
    // True asks for the daily rows and false for the monthly ones, both from the same records.
    const std::string daily = CStatementText::Funds(rows, true);
    const std::string monthly = CStatementText::Funds(rows, false);
    Dump("funds-daily", daily);
    Dump("funds-monthly", monthly);
    EXPECT_EQ(daily, kGoldenSettDaily);
    EXPECT_EQ(monthly, kGoldenSettMonthly);
}

// A figure of the statement's answer that is no number counts as none: it
// is never read by its leading digits, as an exponent, a hex number or nan.
TEST(StatementText, FiguresThatAreNoNumbersCountAsNone)
{
    // Keeps the text from the summary heading on, so the detail rows above it are not compared. A
    // text without the heading makes substr throw, which fails the test too.
    const auto summary = [](const std::string& text) { return text.substr(text.find("持仓汇总")); };
    // The C library's strtod would accept each of these at least in part: "1e3" as 1000, "0x10" as
    // 16 and "12abc" as 12.
    for (const char* bad : {"1e3", "0x10", "nan", "inf", "12abc"}) {
        SCOPED_TRACE(bad);
        TSettMoneyRecord money = SettMoney("Base", "1", "10000", "25.00%");
        TSettMoneyRecord none = money;
        // The two records are equal except for these three figures, so a difference in the tables
        // can only come from how the bad text was read.
        money.fee = money.closeProfit = money.cashIn = bad;
        none.fee = none.closeProfit = none.cashIn = "";
        EXPECT_EQ(CStatementText::Funds({money}, true), CStatementText::Funds({none}, true));

        const TFlavour::TQueryForm& form = TFlavour::Futures().query;
        const std::string held = CStatementText::Positions({Position("HSI2403", "买", bad, bad, bad)}, form, 1);
        const std::string empty = CStatementText::Positions({Position("HSI2403", "买", "", "", "")}, form, 1);
        EXPECT_EQ(summary(held), summary(empty));
    }
}

TEST(StatementText, DealsWithCloseDetailsInBothBuilds)
{
    // The futures rows carry Chinese words for side and offset and the CFD rows carry codes. Each
    // form must recognise a close in its own notation.
    const TFlavour::TQueryForm& futuresForm = TFlavour::Futures().query;
    const TFlavour::TQueryForm& cfdForm = TFlavour::Cfd().query;
    const std::vector<TSettDealRecord> futuresRows = {Deal("09:30:12", "买", "开", "16000", "1"),
                                                      Deal("10:01:00", "卖", "平", "16010", "1")};
    const std::vector<TSettDealRecord> cfdRows = {Deal("09:30:12", "B", "O", "16000", "1"),
                                                  Deal("10:01:00", "S", "C", "16010", "1")};
    const std::string futures = CStatementText::Deals(futuresRows, futuresForm);
    const std::string cfd = CStatementText::Deals(cfdRows, cfdForm);
    Dump("deals", futures);
    Dump("deals-cfd", cfd);
    EXPECT_EQ(futures, kGoldenDeals);
    EXPECT_EQ(cfd, kGoldenDealsCfd);

    // Without deals both tables keep their headers and count none.
    const std::string none = CStatementText::Deals({}, futuresForm);
    Dump("deals-none", none);
    EXPECT_EQ(none, kGoldenDealsNone);
}

TEST(StatementText, PositionsWithSummaryPerContract)
{
    // The two HSI2403 rows come together in the summary as 3 lots at an average of (2 * 100 + 1 *
    // 103) / 3 = 101. MHI2403 stays apart as a sale.
    const std::vector<TSettPosRecord> rows = {Position("MHI2403", "卖", "1", "16000", "-20.00"),
                                              Position("HSI2403", "买", "2", "100.0", "10.00"),
                                              Position("HSI2403", "买", "1", "103.0", "5.50")};
    const std::string text = CStatementText::Positions(rows, TFlavour::Futures().query, 20240229);
    Dump("positions", text);
    EXPECT_EQ(text, kGoldenPositions);

    // The CFD build's rows keep the codes: "B" counts as a buy.
    std::vector<TSettPosRecord> cfd = rows;
    cfd[0].side = "S";
    cfd[1].side = cfd[2].side = "B";
    const std::string cfdText = CStatementText::Positions(cfd, TFlavour::Cfd().query, 20240229);
    // Only the summaries are compared, since the side is written differently in the rows above
    // them.
    EXPECT_EQ(cfdText.substr(cfdText.find("持仓汇总")), text.substr(text.find("持仓汇总")));
    // A match time shorter than a date shows no open date.
    cfd[0].matchTime = "2024-02";
    // "2024-02" has 7 characters where a full date has 10, so no part of it may appear.
    EXPECT_EQ(CStatementText::Positions({cfd[0]}, TFlavour::Cfd().query, 1).find("2024-02"), std::string::npos);
}
