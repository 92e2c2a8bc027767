/*
 * Checks what the order log records for trading requests and their answers, in its lists in memory
 * and in the account's log file. Each test fills a request, runs its `OnRequest` through `Send`,
 * feeds it an answer as JSON text and compares the records and the file. The lists are shared by
 * the whole process and carry over from test to test, so the tests look at the newest entries or
 * at differences in size. The fixture pins the clock and the time zone, which makes the stamps and
 * the file's day fixed texts.
 */
#include "outside/brennic/ManageLog.h"
#include "tests/futures/RequestHandle.h"
#include "tests/support/ProgramHome.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OperationConditionRequest.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/StopLossSetRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace futures;

namespace {

// 2019-06-08 13:20:00 UTC.
std::time_t FixedClock() { return 1560000000; }
// The fixed clock's moment in the two forms the log uses: the stamp of an entry and the day that
// picks the log file.
const char kStamp[] = "2019-06-08 13:20:00";
const char kDay[] = "20190608";

// Requests are logged when their OnRequest runs; outside a trade server
// nothing goes on the wire, which is all the log needs.
class OrderLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Copied at once, because the text `getenv` returns may change or go away with the
        // `setenv` below. `m_hadTz` keeps an unset variable apart from an empty one, so `TearDown`
        // can restore either.
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC0", 1);
        // Makes the C library reread TZ; the same call follows the restore in `TearDown`.
        tzset();
        COrderLog::SetClock(&FixedClock);
        static int run = 0;
        ++run;
        logged = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "LOG" + std::to_string(run));
        unlogged = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "NOLOG" + std::to_string(run));
        // `AddLogsFile` is called for one account and not for the other, which is the whole
        // difference between `logged` and `unlogged`.
        file = CManageLog::GetInstance()->AddLogsFile(logged.m_id);
    }
    void TearDown() override
    {
        // Takes the fixed clock out again, because `COrderLog` is static and would keep it for
        // later tests.
        COrderLog::SetClock(nullptr);
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    template <class T>
    void Send(RequestHandle<T>& request, const CTradeAccount& account)
    {
        request->m_account = account;
        // Calls `OnRequest` directly, with the account set first, as the log needs it to choose
        // the file.
        request->OnRequest();
    }

    std::string FileText(const CTradeAccount& account) const
    {
        // Opened in binary mode so that the \r\n line ends can be compared. If there is no file
        // the stream yields nothing and the result is an empty string.
        std::ifstream in(CLogFile(account.m_id).PathFor(kDay), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The two lists grow at opposite ends: the newest request is at the front, the newest answer
    // at the back.
    static const TOrderLogRecord& Newest() { return COrderLog::Requests().front(); }
    static const TOrderLogRecord& LastAnswer() { return COrderLog::Answers().back(); }

    ProgramHome home;
    CTradeAccount logged, unlogged;
    CLogFile* file = nullptr;
    std::string m_oldTz;
    bool m_hadTz = false;
};

// Sets the fields the futures and CFD orders share. The profit price and the CFD commodity stay as
// the request made them, so a test sets them itself where they matter.
void FillOrder(CEntrustRequest& r, const char* contract, const char* type, const char* side, const char* offset,
               const char* price, int qty, int stop)
{
    r.action = 0;
    r.contract_no = contract;
    r.order_mode = "0";
    r.order_type = type;
    r.order_side = side;
    r.order_offset = offset;
    r.order_price = price;
    r.order_qty = qty;
    r.stop_price = stop;
}

// A price condition for the day: buy 2 to open once the last price is at or above 3850, with stop
// 5 and profit 10. The tests change single fields to get the other forms.
void FillCondition(CAddConditionRequest& r)
{
    r.contract_no = "CL1906";
    r.order_side = "B";
    r.order_offset = "O";
    r.order_price = "3850";
    r.order_qty = "2";
    r.cond1 = "1";
    r.cond2 = "1";
    r.cond3 = "3850";
    r.order_mode = "0";
    r.stop_price = "5";
    r.profit_price = "10";
}

} // namespace

TEST_F(OrderLogTest, AMarketOrderWithoutAPriceLogsEveryField)
{
    // The position window's market closes leave the price empty.
    struct Case {
        const TFlavour* flavour;
        const char* type;
        const char* detail;
    } const cases[] = {
        {&TFlavour::Futures(), "1", "下单(闪电)：合约：CL01，市价，卖平，市价，1"},
        {&TFlavour::Cfd(), "2", "下单(闪电)：合约：HSI 1906，市价，卖平，市价，1"},
    };
    for (const Case& c : cases) {
        RequestHandle<CEntrustRequest> order(*c.flavour);
        // A futures order carries the commodity inside the contract, CL01, while a CFD order keeps
        // it in a field of its own and the log joins the two as HSI 1906.
        FillOrder(*order, c.flavour->build == TFlavour::eCfd ? "1906" : "CL01", c.type, "S", "C", "", 1, 0);
        if (c.flavour->build == TFlavour::eCfd)
            order->commodity_no = "HSI";
        Send(order, unlogged);
        EXPECT_EQ(Newest().detail, c.detail);
    }
}

TEST_F(OrderLogTest, OrdersNewestFirstWithTheirAnswersAndFileLines)
{
    RequestHandle<CEntrustRequest> first(TFlavour::Futures());
    FillOrder(*first, "CL1906", "2", "B", "O", "3850.5", 2, 5);
    Send(first, logged);
    RequestHandle<CEntrustRequest> second(TFlavour::Futures());
    FillOrder(*second, "GC1908", "1", "S", "C", "0", 1, 0);
    Send(second, logged);

    // At least two, not exactly two, because requests from earlier tests may still be in the list.
    ASSERT_GE(COrderLog::Requests().size(), 2u);
    // These references are used again in the golden text, after more requests have gone in. That
    // holds because a `std::deque` keeps references valid when elements are added at its ends;
    // copies of the index would by then point at other records.
    const TOrderLogRecord& newest = COrderLog::Requests()[0];
    const TOrderLogRecord& older = COrderLog::Requests()[1];
    EXPECT_EQ(newest.requestId, second->GetID());
    // A price of 0 is written as given, unlike an empty one.
    EXPECT_EQ(newest.detail, "下单(闪电)：合约：GC1908，市价，卖平，0，1");
    EXPECT_EQ(older.requestId, first->GetID());
    // The stop of 5 makes this a 下单(开仓) entry with the stop, floating stop and profit at its end.
    // An order without stop or profit is logged as 下单(闪电) and ends with the quantity.
    EXPECT_EQ(older.detail, "下单(开仓)：合约：CL1906，限价，买多，3850.5，2，止损价差：5，浮动止损：0，止盈价差：0");
    EXPECT_EQ(older.time, kStamp);
    EXPECT_EQ(older.kind, COrderLog::eOrder);
    EXPECT_TRUE(older.texts.empty());

    // The older order is answered first, so the result has to be found by request id and not by
    // position.
    first.Answer(R"({"errno":"0","message":"成功","body":{"order_id":"A1"}})");
    EXPECT_EQ(LastAnswer().requestId, first->GetID());
    EXPECT_EQ(LastAnswer().detail, "成功");
    EXPECT_EQ(COrderLog::ResultOf(first->GetID()), "成功");
    second.Answer(R"({"errno":"5","message":"资金不足"})");
    EXPECT_EQ(second->m_errno, 5);
    EXPECT_EQ(COrderLog::ResultOf(second->GetID()), "资金不足");
    const size_t answers = COrderLog::Answers().size();
    // This answer is cut off in the middle of its body. It still adds a record, with an empty
    // detail, and shows up in the file as 未知错误.
    second.Answer("{\"errno\":\"0\",\"message\":\"成功\",\"body\":{");
    EXPECT_EQ(second->m_errno, -1); // never a success
    EXPECT_EQ(COrderLog::Answers().size(), answers + 1);
    EXPECT_EQ(LastAnswer().detail, "");

    RequestHandle<CEntrustRequest> cancel(TFlavour::Futures());
    // Action 1 makes the request a cancel, and the log then gives just the order id.
    cancel->action = 1;
    cancel->order_id = "O-1";
    Send(cancel, logged);
    EXPECT_EQ(Newest().detail, "撤单编号:O-1");

    RequestHandle<CEntrustRequest> cfd(TFlavour::Cfd());
    FillOrder(*cfd, "1906", "1", "S", "O", "28000", 1, 0);
    cfd->commodity_no = "HSI";
    // Goes to the account without a file, so the CFD entries do not end up in the text compared
    // below.
    Send(cfd, unlogged);
    EXPECT_EQ(Newest().detail, "下单(闪电)：合约：HSI 1906，限价，卖空，28000，1");
    cfd->stop_price = 0;
    // A profit price alone, with the stop at 0, is enough to turn the entry from 下单(闪电) into
    // 下单(开仓).
    cfd->profit_price = 8;
    cfd->order_type = "2";
    Send(cfd, unlogged);
    EXPECT_EQ(Newest().detail, "下单(开仓)：合约：HSI 1906，市价，卖空，28000，1，止损价差：0，浮动止损：0，止盈价差：8");

    const std::string t = kStamp;
    // The six lines must stand together and in this order. An accepted order's answer is written
    // with its ids, an id that did not come staying blank, and a refused one with the server's
    // message.
    const std::string golden = t + " -->[Vexcom]【下单】" + older.detail + "\r\n"        //
        + t + " -->[Vexcom]【下单】" + newest.detail + "\r\n"                            //
        + t + " -->[Vexcom]【下单回报】orderid：A1，orderid1：，lossid：\r\n"            //
        + t + " -->[Vexcom]【下单回报】资金不足\r\n"                                      //
        + t + " -->[Vexcom]【下单回报】未知错误\r\n"                                      //
        + t + " -->[Vexcom]【下单】撤单编号:O-1\r\n";
    EXPECT_NE(FileText(logged).find(golden), std::string::npos) << FileText(logged);
    // No log file for the account: the lists still have it, no file appears.
    EXPECT_FALSE(std::filesystem::exists(CLogFile(unlogged.m_id).PathFor(kDay)));
}

TEST_F(OrderLogTest, ConditionalAndStopLossEntries)
{
    RequestHandle<CAddConditionRequest> price;
    FillCondition(*price);
    Send(price, logged);
    // Mode 0 is written as 当日有效 and mode 1, used further down, as 永久. The floating stop was not
    // filled in and stays blank.
    EXPECT_EQ(Newest().detail, "价格条件单新增：合约CL1906，买多，3850，2，价格条件：最新价>=3850，当日有效，"
                               "止损价差：5 浮动价差： 止盈价差：10");
    EXPECT_EQ(Newest().kind, COrderLog::eCondition);
    price.Answer(R"({"errno":"0","message":"成功","body":{"cond_id":"C8"}})");
    EXPECT_EQ(LastAnswer().detail, "成功");
    EXPECT_EQ(LastAnswer().kind, COrderLog::eCondition);

    RequestHandle<CAddConditionRequest> time;
    FillCondition(*time);
    // Two fields change the entry's form: a condition id makes it a change (修改) instead of a new
    // one (新增), and a time makes it a time condition, so the price condition still set in `cond1`
    // to `cond3` is not logged.
    time->cond_id = "C7";
    time->cond_time = "09:30:00";
    time->order_mode = "1";
    Send(time, logged);
    EXPECT_EQ(Newest().detail, "时间条件单修改：编号：C7，合约CL1906，买多，3850，2，时间到达：09:30:00，永久，"
                               "止损价差：5 浮动价差： 止盈价差：10");
    time.Answer(R"({"errno":"7","message":"条件单不存在"})");

    RequestHandle<COperationConditionRequest> pause;
    pause->cond_id = "C7";
    // State 3 is logged as 暂停.
    pause->cond_state = "3";
    Send(pause, logged);
    EXPECT_EQ(Newest().detail, "条件单暂停：编号：C7");
    pause.Answer(R"({"errno":"0","message":"成功"})");

    RequestHandle<CAddStopProfitRequest> loss;
    loss->contract_no = "GC1908";
    loss->order_side = "S";
    loss->order_qty = "3";
    loss->order_mode = "1";
    loss->stop_price = "1400";
    loss->float_price = "1.5";
    Send(loss, logged);
    EXPECT_EQ(Newest().detail, "止损止盈单新增：合约：GC1908，永久，卖，3，止损价：1400 浮动止损：1.5 止盈价：");
    EXPECT_EQ(Newest().kind, COrderLog::eStopLoss);
    loss.Answer(R"({"errno":"0","message":"成功","body":{"loss_id":"L9"}})");
    // The same request is sent again with an id, which turns it into a change. The entry then
    // names the order by that id and drops contract and side.
    loss->loss_id = "L9";
    Send(loss, logged);
    EXPECT_EQ(Newest().detail, "止损止盈单修改：编号：L9，永久，3，止损价：1400 浮动止损：1.5 止盈价：");
    // An id with an empty stop price and no profit price is logged as a deletion, although the
    // floating stop of 1.5 is still set.
    loss->stop_price = "";
    Send(loss, logged);
    EXPECT_EQ(Newest().detail, "止损止盈单删除：编号：L9");

    const std::string t = kStamp;
    // An answer line gives the new id if one came, the message if the request failed, and the
    // message again for a success without an id, as for the pause. The last two stop orders were
    // not answered, so they have no answer line.
    const std::string golden = t + " -->[Vexcom]【条件单】价格条件单新增：合约CL1906，买多，3850，2，价格条件：最新价>=3850，"
                                   "当日有效，止损价差：5 浮动价差： 止盈价差：10\r\n"
        + t + " -->[Vexcom]【条件单回报】cond_id：C8\r\n"
        + t + " -->[Vexcom]【条件单】时间条件单修改：编号：C7，合约CL1906，买多，3850，2，时间到达：09:30:00，永久，"
              "止损价差：5 浮动价差： 止盈价差：10\r\n"
        + t + " -->[Vexcom]【条件单回报】条件单不存在\r\n"
        + t + " -->[Vexcom]【条件单】条件单暂停：编号：C7\r\n"
        + t + " -->[Vexcom]【条件单回报】成功\r\n"
        + t + " -->[Vexcom]【止损止盈单】止损止盈单新增：合约：GC1908，永久，卖，3，止损价：1400 浮动止损：1.5 止盈价：\r\n"
        + t + " -->[Vexcom]【止损止盈单回报】lossid：L9\r\n"
        + t + " -->[Vexcom]【止损止盈单】止损止盈单修改：编号：L9，永久，3，止损价：1400 浮动止损：1.5 止盈价：\r\n"
        + t + " -->[Vexcom]【止损止盈单】止损止盈单删除：编号：L9\r\n";
    EXPECT_NE(FileText(logged).find(golden), std::string::npos) << FileText(logged);
}

TEST_F(OrderLogTest, SettingsLogOnlyAutomaticStopChangesAndNeverToTheFile)
{
    const size_t requests = COrderLog::Requests().size();
    RequestHandle<CAutoStopLossSetRequest> read;
    // Type 0 reads the settings and leaves no entry. Neither do the two requests after it, even
    // with type 1.
    read->type = "0";
    Send(read, logged);
    RequestHandle<CStopLossSetRequest> rules;
    rules->type = "1";
    Send(rules, logged);
    RequestHandle<COverpricedSetRequest> over;
    over->type = "1";
    over->price_type = "0";
    Send(over, logged);
    EXPECT_EQ(COrderLog::Requests().size(), requests);

    RequestHandle<CAutoStopLossSetRequest> set;
    // Type 1 changes the settings and is logged with its values; type 2, below, resets them and is
    // logged without any.
    set->type = "1";
    set->commodity = "CL";
    set->side = "B";
    set->loss1 = "5";
    set->loss2 = "0";
    set->loss3 = "0";
    Send(set, logged);
    EXPECT_EQ(Newest().detail, "设置自动止损止盈(修改)：合约CL，买卖方向买，止损价5，止盈价0，浮动止损0");
    EXPECT_EQ(Newest().kind, COrderLog::eAutoStopLoss);
    set.Answer(R"({"errno":"0","message":"设置成功"})");
    EXPECT_EQ(LastAnswer().requestId, set->GetID());
    EXPECT_EQ(LastAnswer().detail, "设置成功");
    // The answer's record carries no time, though its request was logged under the fixed clock.
    EXPECT_EQ(LastAnswer().time, "");

    RequestHandle<CAutoStopLossSetRequest> reset;
    reset->type = "2";
    Send(reset, logged);
    EXPECT_EQ(Newest().detail, "设置自动止损止盈(复位)");
    // The change and the reset add one record each; the three requests before them added none.
    EXPECT_EQ(COrderLog::Requests().size(), requests + 2);
    // The account does have a log file registered, so the empty text shows that these entries stay
    // in memory.
    EXPECT_EQ(FileText(logged), "");
}

TEST_F(OrderLogTest, NoDigestOrSessionIdReachesTheLog)
{
    const std::string sessionId = "SESSION-SECRET-1";
    const std::string digest = "0123456789abcdef0123456789abcdef";
    // The session id is put on the account that both requests carry, which gives it a way into the
    // log if a whole request were written out.
    logged.SetData("session_id", sessionId);
    RequestHandle<CChangePwdRequest> password;
    password->old_password = digest;
    // The same text stands in both password fields, so one search covers the old and the new
    // password.
    password->new_password = digest;
    Send(password, logged);
    password.Answer(R"({"errno":"1","message":"ERR001"})");
    RequestHandle<CEntrustRequest> order(TFlavour::Futures());
    FillOrder(*order, "CL1906", "2", "B", "O", "1", 1, 0);
    Send(order, logged);
    order.Answer(R"({"errno":"0","message":"成功","body":{}})");
    const std::string text = FileText(logged);
    // Without any text the searches below would succeed trivially. The order sent above makes sure
    // there is some.
    EXPECT_FALSE(text.empty());
    // Goes through both lists from end to end, records left by earlier tests included.
    for (const std::deque<TOrderLogRecord>* list : {&COrderLog::Requests(), &COrderLog::Answers()}) {
        for (const TOrderLogRecord& record : *list) {
            EXPECT_EQ(record.detail.find(sessionId), std::string::npos);
            EXPECT_EQ(record.detail.find(digest), std::string::npos);
        }
    }
    EXPECT_EQ(text.find(sessionId), std::string::npos);
    EXPECT_EQ(text.find(digest), std::string::npos);
}
