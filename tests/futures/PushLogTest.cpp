// The push log lines of the account cache, whole, on a fixed clock with the
// trade controls library's dictionary.

#include "tests/futures/CacheFixture.h"
#include "trade/futures/PushLog.h"

using namespace futures;

namespace {

// What the library's futures dictionary says.
const std::string kUsdName = "美元";
// The wording expected for OrderState "9", which both order records below carry.
const std::string kCancelledText = "完全撤单";
// The part of the order's InsertDateTime after the space; the match line does the same with
// MatchDateTime.
const std::string kOrderTime = "09:30:05";
const std::string kMatchTime = "09:31:00";

using PushLogTest = CacheFixture;

// Each record is filled once, then changed in a few fields and logged again, so fields that are
// not reassigned carry over into the next line. The expected list has to follow the order of the
// Log calls: two money lines, two orders, one match, three conditions, two stop-losses.
TEST_F(PushLogTest, GoldenLines)
{
    MakeCache();
    TMoneyRecord money;
    money.CurrencyNo = "USD";
    // The line prints this name after 币种代码, not the code "USD".
    money.CurrencyName = kUsdName;
    money.Available = 700.5;
    money.CloseProfit = 7;
    money.PositionProfit = 8;
    money.Equity = 200;
    money.PreEquity = 150;
    money.CashInValue = 4;
    money.CashOutValue = 5;
    money.FrozenDeposit = 1;
    money.FrozenFee = 3;
    money.Deposit = 30;
    money.Fee = 2;
    // Senior has no field of its own in the line but lowers 可取资金: 700.50 - 20 - 8 (the position
    // profit) = 672.50. With the profit at -8 only Senior comes off, giving 680.50. The close
    // profit of 7 is not subtracted in either case.
    money.Senior = 20;
    cache->LogMoney(money);
    money.PositionProfit = -8; // a loss does not add to what can be taken out
    cache->LogMoney(money);

    TOrderRecord order;
    order.OrderId = "X1";
    order.CommodityNo = "CL";
    order.ContractNo = "1906";
    order.Direct = "S";
    order.Offset = "C";
    order.OrderType = "2";
    // Order prices are text and appear as given, 60.5, while the money amounts are numbers printed
    // with two decimals.
    order.OrderPrice = "60.5";
    order.OrderVol = "3";
    order.MatchVol = "1";
    order.OrderState = "9";
    order.InsertDateTime = "2019-06-08 09:30:05";
    cache->LogOrder(order);
    // Type "1" makes the line say 市价 although OrderPrice still holds 60.5.
    order.OrderType = "1";
    order.Direct = "B";
    order.Offset = "O";
    cache->LogOrder(order);

    TMatchRecord deal;
    deal.OrderId = "X1";
    deal.CommodityNo = "CL";
    deal.ContractNo = "1906";
    deal.Direct = "B";
    deal.Offset = "O";
    deal.MatchPrice = "60.4";
    deal.MatchVol = "1";
    deal.MatchNo = "M1";
    deal.MatchDateTime = "2019-06-08 09:31:00";
    cache->LogMatch(deal);

    TCondRecord cond;
    cond.Id = "C1";
    cond.State = "0";
    cond.Code = "CL1906";
    // CondType "0" is worded as a price condition: price type "2" gives 买一价, condition "1" gives
    // >=, and CondPrice follows, so the text is 买一价 >= 61.
    cond.CondType = "0";
    cond.CondPriceType = "2";
    cond.CondCondition = "1";
    cond.CondPrice = "61";
    cond.OrderType = "1";
    cond.Direct = "B";
    cond.Offset = "O";
    cond.OrderVol = "2";
    cond.StopPrice = "1";
    cond.FloatPrice = "3";
    cond.ProfitPrice = "2";
    cond.TimeInForce = "0";
    cond.InsertTime = "t1";
    cond.TriggerTime = "t2";
    cache->LogCondition(cond);
    // CondType "1" is worded by time alone: CondPrice, still 61, and the price type and condition
    // set below do not show in this line.
    cond.CondType = "1";
    cond.CondTime = "10:00:00";
    cond.CondPriceType = "3";
    cond.CondCondition = "2";
    cond.State = "2";
    cond.Direct = "S";
    cond.Offset = "C";
    cond.TimeInForce = "1";
    cache->LogCondition(cond);
    // Back to a price condition, the values set for the previous line now show as 卖一价 <= 61, and
    // the CondTime left in the record is ignored.
    cond.CondType = "0";
    cache->LogCondition(cond);

    TCondRecord loss;
    loss.Id = "L1";
    loss.State = "3";
    loss.Code = "CL1906";
    loss.Direct = "S";
    loss.StopPrice = "58";
    loss.FloatPrice = "1";
    loss.ProfitPrice = "65";
    loss.OrderVol = "2";
    loss.OrderType1 = "4";
    loss.OrderType2 = "4";
    loss.TimeInForce = "1";
    loss.InsertTime = "t1";
    cache->LogStopLoss(loss);
    // Codes without a wording: state "7" leaves the state empty, and second type "9" leaves 按止盈
    // with no price named. First type "1" does have one, 按最新价止损.
    loss.State = "7";
    loss.OrderType1 = "1";
    loss.OrderType2 = "9";
    loss.TimeInForce = "0";
    cache->LogStopLoss(loss);

    const std::string t = kStamp;
    const std::vector<std::string> expected = {
        t + " -->[TradeApi] 资金信息回调 币种代码:" + kUsdName + ", 可用资金:700.50, 平仓盈亏:7.00, 持仓盈亏:8.00, "
            "当前权益:200.00, 上日权益:150.00, 入金金额:4.00, 出金金额:5.00, 冻结保证金:1.00, 冻结手续费:3.00, "
            "当前保证金总额:30.00, 手续费:2.00, 可取资金:672.50",
        t + " -->[TradeApi] 资金信息回调 币种代码:" + kUsdName + ", 可用资金:700.50, 平仓盈亏:7.00, 持仓盈亏:-8.00, "
            "当前权益:200.00, 上日权益:150.00, 入金金额:4.00, 出金金额:5.00, 冻结保证金:1.00, 冻结手续费:3.00, "
            "当前保证金总额:30.00, 手续费:2.00, 可取资金:680.50",
        t + " -->[TradeApi] 委托回报 报单编号:X1, 合约代码:CL1906, 方向:卖, 开平:平, 委托价格:60.5, 委托数量:3, "
            "成交数量:1, 报单状态:" + kCancelledText + ", 报单日期:2019-0, 委托时间:" + kOrderTime,
        t + " -->[TradeApi] 委托回报 报单编号:X1, 合约代码:CL1906, 方向:买, 开平:开, 委托价格:市价, 委托数量:3, "
            "成交数量:1, 报单状态:" + kCancelledText + ", 报单日期:2019-0, 委托时间:" + kOrderTime,
        t + " -->[TradeApi] 成交回报 报单编号:X1, 合约代码:CL1906, 方向:买, 开平:开, 成交价格:60.4, 成交数量:1, "
            "成交编号:M1, 成交时间:" + kMatchTime,
        t + " -->[TradeApi] 条件单回报 条件编号:C1, 状态:未触发, 条件:(服务器)CL1906 买一价 >= 61, 下单价格:1, "
            "下单数量:买开 2手, 止损价差/浮动/止盈价差:1 /3 /2, 有效期:当日, 创建时间:t1, 触发时间:t2",
        t + " -->[TradeApi] 条件单回报 条件编号:C1, 状态:删除, 条件:(服务器)CL1906 时间到达 10:00:00, "
            "下单价格:1, 下单数量:卖平 2手, 止损价差/浮动/止盈价差:1 /3 /2, 有效期:永久, 创建时间:t1, 触发时间:t2",
        t + " -->[TradeApi] 条件单回报 条件编号:C1, 状态:删除, 条件:(服务器)CL1906 卖一价 <= 61, 下单价格:1, "
            "下单数量:卖平 2手, 止损价差/浮动/止盈价差:1 /3 /2, 有效期:永久, 创建时间:t1, 触发时间:t2",
        t + " -->[TradeApi] 止损止盈单回报条件编号:L1, 状态:修改, 合约代码:CL1906, 方向:卖, 止损价:58, 浮动止损:1, "
            "止盈价:65, 数量:2, 价格类型:按止损价止损，按止盈价止盈, 有效期:永久, 创建时间:t1",
        t + " -->[TradeApi] 止损止盈单回报条件编号:L1, 状态:, 合约代码:CL1906, 方向:卖, 止损价:58, 浮动止损:1, "
            "止盈价:65, 数量:2, 价格类型:按最新价止损，按止盈, 有效期:当日, 创建时间:t1",
    };
    const std::vector<std::string> lines = LogLines();
    // A fatal check, because the loop below indexes expected by the position in lines.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // Every line ends with CR LF.
    EXPECT_EQ(LogText().size(), [&] {
        // The expected size is the text of all lines plus two bytes each, so extra or lost bytes
        // between lines fail here even if the split lines match.
        size_t n = 0;
        for (const std::string& line : expected)
            n += line.size() + 2;
        return n;
    }());
}

// The CFD build's market order code is the futures build's priced one.
TEST_F(PushLogTest, MarketOrdersByTheFlavoursCode)
{
    // CPushLog::Order takes the flavour directly, so no cache is made here.
    TOrderRecord order;
    order.OrderPrice = "60.5";
    order.OrderType = "2";
    EXPECT_NE(CPushLog::Order(order, TFlavour::Cfd()).find("委托价格:市价,"), std::string::npos);
    EXPECT_NE(CPushLog::Order(order, TFlavour::Futures()).find("委托价格:60.5,"), std::string::npos);
    // Type "1" under the futures flavour is covered by the second order of the golden lines. The
    // comma in the searched text ends the field, so a longer price such as 60.55 would not pass.
    order.OrderType = "1";
    EXPECT_NE(CPushLog::Order(order, TFlavour::Cfd()).find("委托价格:60.5,"), std::string::npos);
}

// A tick writes its lines to the file in one go, in push order.
TEST_F(PushLogTest, ATicksLinesInPushOrder)
{
    MakeCache();
    cache->LoadMoney(ListAnswer(R"({"CurrencyNo":"USD","TradeRate":"7"})"));
    // The money push sits between two orders, so lines grouped by kind instead of push order would
    // fail the checks below.
    cache->QueuePush(CHalvaneCache::ePushOrder, R"({"OrderId":"A1","OrderState":"1"})");
    cache->QueuePush(CHalvaneCache::ePushMoney, R"({"CurrencyNo":"USD","CurAvailable":"5"})");
    cache->QueuePush(CHalvaneCache::ePushOrder, R"({"OrderId":"A2","OrderState":"1"})");
    // Neither loading the money nor queueing pushes writes to the log; the lines appear only with
    // the tick.
    EXPECT_TRUE(LogText().empty());
    Tick();
    const std::vector<std::string> lines = LogLines();
    // Three pushes give three lines, and the size must hold before the lines are indexed.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("报单编号:A1,"), std::string::npos);
    EXPECT_NE(lines[1].find("资金信息回调"), std::string::npos);
    EXPECT_NE(lines[2].find("报单编号:A2,"), std::string::npos);
}

} // namespace
