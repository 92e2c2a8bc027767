/*
 * Checks the stock requests in both directions. The fixture tests commit requests to a test server
 * and compare what arrives, down to spaces and quoting, or check that nothing was sent. The
 * StockAnswers tests need no server: they hand an answer's text to a request through RequestHandle
 * and look at the fields it filled. The small builders at the top make requests with just the
 * fields that matter to a case. The last test also fills the market database from a quote server,
 * because the price text depends on it.
 */
#include "engine/AlterRequestProcessor.h"
#include "engine/ConfigStore.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "tests/futures/RequestHandle.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/PeerJson.h"
#include "tests/stock/StockServerFixture.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryHoldRequest.h"
#include "trade/futures/QueryMatchRequest.h"
#include "trade/futures/QueryMoneyRequest.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/QueryHisDealRequest.h"
#include "trade/stock/QueryHisOrderRequest.h"
#include "trade/stock/QueryMaxEntrustAmountRequest.h"
#include "trade/stock/QuerySettDealRecordRequest.h"
#include "trade/stock/QuerySettInterestRequest.h"
#include "trade/stock/QuerySettMoneyRecordRequest.h"
#include "trade/stock/QuerySettPosDetailRequest.h"

#include <chrono>
#include <functional>
#include <memory>

using futures::TRequestFamily;
using namespace mirrel;

namespace {

// Action 0 becomes OrderInsert and 1 OrderDelete. The trade type carries both side and kind: in
// the cases below 0 is sent as Buy with ELO, 6 as Buy with LO and 7 as Sell with LO. The tests
// hand the new object to Commit and do not delete it.
CEntrustRequest* Entrust(int action, int tradeType, int qty, double price, const CStock& stock,
                         const std::string& id = {})
{
    auto* r = new CEntrustRequest;
    r->action = action;
    r->trade_type = tradeType;
    r->order_qty = qty;
    r->order_price = price;
    r->stock = stock;
    r->order_id = id;
    return r;
}

// The price is set for either side, but only a buy sends it; the Sell case below expects a body
// without order_price.
CQueryMaxEntrustAmountRequest* MaxQty(const char* side, double price)
{
    auto* r = new CQueryMaxEntrustAmountRequest;
    r->stock = CStock('H', "00700");
    r->side = side;
    r->price = price;
    return r;
}

// Works for any request with text fields `date` and `type`, which go into the body just as given.
template <class T>
T* Sett(const char* date, const char* type)
{
    auto* r = new T;
    r->date = date;
    r->type = type;
    return r;
}

template <class T>
T* History()
{
    auto* r = new T;
    // Real dates here, unlike the text in Sett: the request has to turn them into eight digits, so
    // this one is expected as 20261117.
    r->begin_date = CTimeEx(2026, 11, 17, 0, 0, 0);
    r->end_date = CTimeEx(2026, 12, 7, 0, 0, 0);
    return r;
}

class StockRequestsTest : public StockServerFixture {
protected:
    // What the server must receive: the prefix and word, two line feeds,
    // the two login members after `gap`, then the members given.
    std::string Expected(const char* word, const char* gap, const std::string& members) const
    {
        // The id begins with S, a quote and a backslash. These three characters are replaced by
        // their escaped form and the rest is kept, so the expected text does not lean on the
        // escaping being tested.
        const std::string id = "S\\\"\\\\" + stockId.substr(3); // escaped by hand
        // Some commands put a space after each comma and others none, and the comparison is exact.
        // `gap` covers the comma between the two login members; `members` brings its own spacing.
        return std::string("DXR/Sub/") + word + "\n\n{\"account_id\":\"" + id + "\"," + gap + "\"session_id\":\""
            + server.SessionIdOf(stockId) + "\"" + members + "}";
    }
};

} // namespace

TEST_F(StockRequestsTest, GoldenBodiesOfEveryStockCommand)
{
    // Scripted answers come first, so the book does not act on these.
    for (const char* word : {"OrderInsert", "OrderDelete", "MaxQty", "ChangePassword"})
        server.SetAnswer(word, "{\"errno\":\"0\",\"message\":\"\",\"body\":{}}");
    struct Case {
        // A factory, not a finished request, so each one is made just before it is committed.
        std::function<CTradeRequest*()> make;
        const char* word;
        const char* gap;
        std::string members;
    };
    const TRequestFamily& family = TRequestFamily::Stock();
    const Case cases[] = {
        {[&] { return new futures::CPushInsertRequest(family); }, "PushInsert", "", ",\"account_mac\":\"\""},
        {[&] { return new futures::CQueryMoneyRequest(family); }, "Money", "", ""},
        {[&] { return new futures::CQueryOrderRequest(family); }, "Order", "", ""},
        {[&] { return new futures::CQueryMatchRequest(family); }, "Match", "", ""},
        {[&] { return new futures::CQueryHoldRequest(family); }, "Hold", "", ""},
        {[] { return Entrust(0, 0, 500, 388.2, CStock('H', "00700")); }, "OrderInsert", " ",
         ", \"market\":\"hk\", \"stock_code\":\"00700\", \"order_price\":\"388.200\", \"order_side\":\"Buy\", "
         "\"trade_type\":\"ELO\", \"order_qty\":500"},
        {[] { return Entrust(1, 7, 300, 190.5, CStock('9', "AAPL"), "A\"1"); }, "OrderDelete", " ",
         ", \"market\":\"us\", \"stock_code\":\"AAPL\", \"order_price\":\"190.500\", \"order_side\":\"Sell\", "
         "\"trade_type\":\"LO\", \"order_qty\":300, \"order_id\":\"A\\\"1\""},
        {[] { return MaxQty("Buy", 388.2); }, "MaxQty", "",
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_side\":\"Buy\",\"order_price\":\"388.200\""},
        {[] { return MaxQty("Sell", 388.2); }, "MaxQty", "",
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_side\":\"Sell\""},
        {[] { return History<CQueryHisOrderRequest>(); }, "HisOrder", " ",
         ", \"begin_date\":\"20261117\", \"end_date\":\"20261207\""},
        {[] { return History<CQueryHisDealRequest>(); }, "HisMatch", " ",
         ", \"begin_date\":\"20261117\", \"end_date\":\"20261207\""},
        {[] { return Sett<CQuerySettMoneyRecordRequest>("20261216", "0"); }, "SettMoney", "",
         ",\"date\":\"20261216\",\"type\":\"0\""},
        {[] { return Sett<CQuerySettDealRecordRequest>("20261216", "1"); }, "SettDeal", "",
         ",\"date\":\"20261216\",\"type\":\"1\""},
        {[] { return Sett<CQuerySettPosDetailRequest>("20261216", "0"); }, "SettPosition", "",
         ",\"date\":\"20261216\",\"type\":\"0\""},
        {[] { return Sett<CQuerySettInterestRequest>("20261216", "0"); }, "SettInterest", "",
         ",\"date\":\"20261216\",\"type\":\"0\""},
        {[&] {
             auto* r = new futures::CChangePwdRequest(family);
             r->old_password = "0123456789abcdef0123456789abcdef";
             r->new_password = "fedcba9876543210fedcba9876543210";
             return r;
         },
         "ChangePassword", "",
         ",\"old_password\":\"0123456789abcdef0123456789abcdef\",\"new_password\":\"fedcba9876543210fedcba9876543210\""},
    };
    for (const Case& c : cases) {
        // Names the command in a failure message. MaxQty occurs twice, so there the members tell
        // which case failed.
        SCOPED_TRACE(c.word);
        CTradeRequest* request = c.make();
        // Copied before Commit, so the check after the answer does not have to touch a request
        // that has been handed over.
        const std::string name = request->m_name;
        ASSERT_TRUE(Commit(request));
        EXPECT_EQ(LastReceived(), Expected(c.word, c.gap, c.members));
        EXPECT_EQ(window.answers.back().name, name);
    }
    // These positions rely on PushInsert and Money being the first two cases; new cases belong
    // after them.
    EXPECT_EQ(window.answers[0].name, "股票订阅推送");
    EXPECT_EQ(window.answers[1].name, "股票资金查询");
}

TEST_F(StockRequestsTest, OtherActionsSendNothingAndTheNextRequestStillGoesOut)
{
    const size_t before = ReceivedCount();
    // One fault in each: an action other than 0 and 1, a trade type above the range, one below it,
    // and a market the server has no name for. All must be refused before anything is sent.
    for (auto* request : {Entrust(2, 0, 100, 1, CStock('H', "00700")), Entrust(0, 10, 100, 1, CStock('H', "00700")),
                          Entrust(0, -1, 100, 1, CStock('H', "00700")), Entrust(0, 0, 100, 1, CStock('Z', "00700"))}) {
        ASSERT_TRUE(Commit(request));
        // The window still gets an answer for a refused request, with an error code and the
        // request's name, so a caller waiting for it is not left hanging.
        EXPECT_NE(window.answers.back().errNo, 0);
        EXPECT_EQ(window.answers.back().name, "股票委托下单");
    }
    EXPECT_EQ(ReceivedCount(), before);
    // A refused request must also give up its turn. This query is answered and raises the count by
    // exactly one, which shows that nothing was held back and sent late.
    ASSERT_TRUE(Commit(new futures::CQueryMoneyRequest(TRequestFamily::Stock())));
    EXPECT_EQ(window.answers.back().errNo, 0);
    EXPECT_EQ(ReceivedCount(), before + 1);
}

TEST_F(StockRequestsTest, QuotesBackslashesAndTrailBytesParseBackUnchanged)
{
    server.SetAnswer("OrderDelete", "{\"errno\":\"0\",\"message\":\"\",\"body\":{}}");
    // In a double-byte encoding the second byte of a character can equal the backslash, 0x5C.
    // Escaping that byte on its own would break the character, so code and id mix such a character
    // with real quotes and backslashes.
    const std::string code = "A\"\\" + peers::TestTradeServer::kNameWithTrail5C;
    const std::string id = "\\" + peers::TestTradeServer::kNameWithTrail5C + "\"";
    ASSERT_TRUE(Commit(Entrust(1, 1, 100, 2.5, CStock('H', code), id)));
    auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    ASSERT_FALSE(received.empty());
    peers::PeerJson body;
    // Parsed rather than compared as text: what counts here is that the server reads back the same
    // values, whichever way they were escaped.
    ASSERT_TRUE(peers::PeerJson::Parse(received.back().body, body));
    EXPECT_EQ(body.Str("account_id"), stockId);
    EXPECT_EQ(body.Str("stock_code"), code);
    EXPECT_EQ(body.Str("order_id"), id);
}

// Answers read by the requests themselves, without a server.
TEST(StockAnswers, InsertAndMaximumAnswers)
{
    // The error code and the order id may each come as text or as a number, and 88 and "88" give
    // the same result. An id of another type, such as a list, gives an empty one without failing
    // the answer. Text that is no JSON, no object or has no errno gives -1.
    struct Case {
        const char* answer;
        int errNo;
        const char* message;
        const char* orderId;
    };
    const Case cases[] = {
        {R"({"errno":"0","message":"成功","body":{"order_id":"88"}})", 0, "成功", "88"},
        {R"({"errno":0,"message":"成功","body":{"order_id":88}})", 0, "成功", "88"},
        {R"({"errno":"1","message":"可卖数量不足"})", 1, "可卖数量不足", ""},
        {R"({"errno":7,"message":"购买力不足"})", 7, "购买力不足", ""},
        {R"({"errno":"0","body":{"order_id":["88"]}})", 0, "未知错误", ""},
        {"not json", -1, "未知错误", ""},
        {R"({"message":"no errno"})", -1, "未知错误", ""},
        {R"([1,2])", -1, "未知错误", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RequestHandle<CEntrustRequest> order;
        order.Answer(c.answer);
        EXPECT_EQ(order->m_errno, c.errNo);
        EXPECT_EQ(order->answer_order_id, c.orderId);
        // The message is compared for failures only; with errno 0 the table's text is not looked
        // at.
        if (c.errNo != 0) {
            EXPECT_EQ(order->m_message, c.message);
        }
    }

    struct MaxCase {
        const char* answer;
        int errNo;
        // 64 bits wide because quantities may exceed 32: 4294967396 is 2^32 + 100 and would shrink
        // to 100 if it were cut.
        int64_t max;
    };
    const MaxCase maxCases[] = {
        {R"({"errno":"0","body":{"max_qty":"1200"}})", 0, 1200},
        {R"({"errno":"0","body":{"max_qty":"4294967396"}})", 0, 4294967396LL},
        {R"({"errno":"0","body":{"max_qty":5000000000}})", 0, 5000000000LL},
        // One reading for every number: written with decimals it is the same
        // quantity; trailing letters make no number.
        {R"({"errno":"0","body":{"max_qty":"1200.0"}})", 0, 1200},
        {R"({"errno":"0","body":{"max_qty":"12abc"}})", 0, 0},
        {R"({"errno":"3","message":"x","body":{"max_qty":"1200"}})", 3, 0},
        {"{", -1, 0},
    };
    for (const MaxCase& c : maxCases) {
        SCOPED_TRACE(c.answer);
        RequestHandle<CQueryMaxEntrustAmountRequest> max;
        // A value no case expects. It shows that a refusal, a broken answer or an unreadable
        // number sets the field to 0 instead of leaving what was there.
        max->max_qty = 77;
        max.Answer(c.answer);
        EXPECT_EQ(max->m_errno, c.errNo);
        EXPECT_EQ(max->max_qty, c.max);
    }
}

TEST(StockAnswers, HistoryRowsSplitTheirStamps)
{
    RequestHandle<CQueryHisOrderRequest> orders;
    // A stamp of 14 digits splits into date and time. The second row's "0930" is too short to
    // split and is shown whole in both fields.
    orders.Answer(R"({"errno":"0","body":{"list":[
        {"OrderNo":"1","StockCode":"00700","MatchPrice":"388.2","MatchQty":"300","InsertTime":"20261216093015"},
        {"OrderNo":"2","InsertTime":"0930","MatchPrice":7}]}})");
    ASSERT_EQ(orders->rows.size(), 2u);
    EXPECT_EQ(orders->m_errno, 0);
    EXPECT_EQ(orders->rows[0].date, "2026-12-16");
    EXPECT_EQ(orders->rows[0].time, "09:30:15");
    // Price times quantity with two decimals: 388.2 * 300 = 116460.00. The second row has a price
    // but no quantity, so its amount is 0.00.
    EXPECT_EQ(orders->rows[0].matchAmount, "116460.00");
    EXPECT_EQ(orders->rows[1].date, "0930");
    EXPECT_EQ(orders->rows[1].time, "0930");
    EXPECT_EQ(orders->rows[1].MatchPrice, "7");
    EXPECT_EQ(orders->rows[1].matchAmount, "0.00");

    RequestHandle<CQueryHisDealRequest> deals;
    // Rows left from an earlier answer. The cut-off text that follows must clear them and not only
    // set the error.
    deals->rows.resize(3);
    deals.Answer("{\"errno\":\"0\"");
    EXPECT_EQ(deals->m_errno, -1);
    EXPECT_EQ(deals->m_message, "未知错误");
    EXPECT_TRUE(deals->rows.empty());
    // The same request takes a good answer after the bad one, so the failure leaves nothing behind
    // that blocks reading.
    deals.Answer(R"({"errno":"0","body":{"list":[{"MatchID":"5","MatchTime":"20261216140102"}]}})");
    ASSERT_EQ(deals->rows.size(), 1u);
    EXPECT_EQ(deals->rows[0].date + " " + deals->rows[0].time, "2026-12-16 14:01:02");
}

TEST(StockAnswers, SettlementRows)
{
    RequestHandle<CQuerySettDealRecordRequest> deals;
    deals.Answer(R"({"errno":"0","body":{"list":[
        {"order_id":"9","deal_time":"20261216093015","open_time":"2026121"},
        {"order_id":"10","deal_time":"2026","open_time":"20261201101010"}]}})");
    ASSERT_EQ(deals->rows.size(), 2u);
    EXPECT_EQ(deals->rows[0].dealDate, "2026-12-16");
    EXPECT_EQ(deals->rows[0].dealTime, "09:30:15");
    // One digit short of a date, so the text stays whole. Here the time is left empty, whereas the
    // history requests repeat such a text in both fields.
    EXPECT_EQ(deals->rows[0].openDate, "2026121");
    EXPECT_EQ(deals->rows[0].openTime, "");
    EXPECT_EQ(deals->rows[1].dealDate, "2026");
    EXPECT_EQ(deals->rows[1].openTime, "10:10:10");
    // A successful empty list keeps the rows; a refusal or no answer empties them.
    deals.Answer(R"({"errno":"0","body":{"list":[]}})");
    EXPECT_EQ(deals->rows.size(), 2u);
    deals.Answer(R"({"errno":"1","message":"无数据"})");
    EXPECT_TRUE(deals->rows.empty());

    RequestHandle<CQuerySettMoneyRecordRequest> money;
    // Amounts are kept as text: "100.5" stays as sent, and the number 7 becomes "7" with no
    // decimals added.
    money.Answer(R"({"errno":"0","body":{"list":[{"CurrencyNo":"HKD","Balance":"100.5","FinalBalance":7}]}})");
    ASSERT_EQ(money->rows.size(), 1u);
    EXPECT_EQ(money->rows[0].Balance, "100.5");
    EXPECT_EQ(money->rows[0].FinalBalance, "7");
    // Valid JSON but no object, so it counts as no answer: the code is -1 and the row read before
    // is dropped.
    money.Answer("null");
    EXPECT_EQ(money->m_errno, -1);
    EXPECT_TRUE(money->rows.empty());

    RequestHandle<CQuerySettPosDetailRequest> positions;
    // Eight digits are a date without a time and are enough to be split.
    positions.Answer(R"({"errno":"0","body":{"list":[{"stock_code":"00700","match_time":"20261215"}]}})");
    ASSERT_EQ(positions->rows.size(), 1u);
    EXPECT_EQ(positions->rows[0].date, "2026-12-15");

    RequestHandle<CQuerySettInterestRequest> interest;
    // An entry that is not an object still makes a row, with empty fields, so the rows keep the
    // count and order of the list.
    interest.Answer(R"({"errno":"0","body":{"list":[{"date":"20261215","amount":"1.5"},"junk"]}})");
    ASSERT_EQ(interest->rows.size(), 2u);
    EXPECT_EQ(interest->rows[0].date, "2026-12-15");
    EXPECT_EQ(interest->rows[1].amount, "");
}

TEST(StockAnswers, PasswordCodesBecomeMessages)
{
    // Known codes are replaced by a text for the user, and an unknown one such as ERR009 is shown
    // as it came. Only the first pair names its type, which the bare braces after it could not
    // supply.
    for (const auto& [code, text] : {std::pair<const char*, const char*>{"ERR001", "旧的登录密码不正确！"},
                                     {"ERR003", "新登录密码错误！"}, {"ERR009", "ERR009"}}) {
        RequestHandle<futures::CChangePwdRequest> change(TRequestFamily::Stock());
        change.Answer(std::string("{\"errno\":\"1\",\"message\":\"") + code + "\"}");
        EXPECT_EQ(change->m_errno, 1);
        EXPECT_EQ(change->m_message, text);
        EXPECT_EQ(change->m_kind, "股票交易");
    }
}

// The insert's price follows the security's precision in the market
// database, filled from the test quote server.
TEST_F(StockRequestsTest, InsertPricesFollowTheSecuritysPrecision)
{
    constexpr int32_t kTradeDate = 20261216;
    CAlterRequestProcessor::GetInstance();
    CConfigStore::GetInstance().CancelAllRequest();
    CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
    auto markets = peers::TestQuoteServer::SampleMarkets(kTradeDate);
    for (const peers::PeerMarket& m :
         peers::SecuritiesBook::QuoteMarkets(peers::SecuritiesBook::SampleSecurities(), kTradeDate))
        markets.push_back(m);
    // Declared before the client, so on an early return the client is destroyed first, while its
    // server still exists.
    peers::TestQuoteServer peer;
    for (const peers::PeerMarket& m : markets)
        peer.AddMarket(m);
    ASSERT_TRUE(peer.Start());
    auto quote = std::make_unique<CQuoteServer>();
    quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
    // Five real seconds at most. The loop does not report a timeout itself; the precision checks
    // after it fail if the securities did not arrive.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(quote->m_state == CServerState::eConnected
             && CQuoteStore::GetInstance().GetMarkets().size() == markets.size())
           && std::chrono::steady_clock::now() < deadline) {
        quote->OnTimer();
        scope.Loop().ProcessEvents(5);
    }
    // The two securities must differ in precision, or the prices below would prove nothing.
    ASSERT_EQ(CStock(0, "600000").GetPrecision(), 2);
    ASSERT_EQ(CStock('H', "00700").GetPrecision(), 3);

    server.SetAnswer("OrderInsert", "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"order_id\":\"1\"}}");
    // Starts with the quote that closes the price, so each expected text ends in the bare digits
    // of its price.
    const std::string rest = "\", \"order_side\":\"Buy\", \"trade_type\":\"LO\", \"order_qty\":500";
    // With two decimals 7.5 is sent as 7.50. A fixed three decimals would give 7.500, which only
    // this case would show, since 388.2 has three anyway.
    ASSERT_TRUE(Commit(Entrust(0, 6, 500, 7.5, CStock(0, "600000"))));
    EXPECT_EQ(LastReceived(), Expected("OrderInsert", " ",
                                       ", \"market\":\"sh\", \"stock_code\":\"600000\", \"order_price\":\"7.50" + rest));
    ASSERT_TRUE(Commit(Entrust(0, 6, 500, 388.2, CStock('H', "00700"))));
    EXPECT_EQ(LastReceived(), Expected("OrderInsert", " ",
                                       ", \"market\":\"hk\", \"stock_code\":\"00700\", \"order_price\":\"388.200" + rest));
    // The connection goes before the store is released, so no more quote data comes in for it.
    quote.reset();
    CQuoteStore::GetInstance().Release();
    EXPECT_TRUE(peer.Errors().empty());
}
