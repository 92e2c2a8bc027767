/*
 * Checks the text that each Hong Kong securities request puts on the wire, against a server that
 * the fixture runs. A test builds a request, passes it to Commit with the cash account, and then
 * compares what the server received and what came back as the answer. The three tests cover the
 * exact body of sixteen commands, orders refused before sending, and the escaping of quotes and
 * backslashes. Cases within the first test share server state, because a later case names the
 * order that an earlier one placed.
 */
#include "tests/hkstock/HkServerFixture.h"

#include "engine/Stock.h"
#include "engine/TimeEx.h"
#include "tests/peers/PeerJson.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryCashMovRequest.h"
#include "trade/hkstock/QueryDealRequest.h"
#include "trade/hkstock/QueryEipoAppListRequest.h"
#include "trade/hkstock/QueryEipoListRequest.h"
#include "trade/hkstock/QueryHisDealRequest.h"
#include "trade/hkstock/QueryHisOrderRequest.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMaxEntrustAmountRequest.h"
#include "trade/hkstock/QueryMoneyExRequest.h"
#include "trade/hkstock/QueryMoneyRequest.h"
#include "trade/hkstock/QueryOrderDetailRequest.h"
#include "trade/hkstock/QueryOrderRequest.h"
#include "trade/hkstock/QueryStockMovRequest.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace sablon;

namespace {

// The quote market of Hong Kong securities.
constexpr int kHongKong = 'H';

class HkRequestBodies : public HkServerFixture {
protected:
    // What the server must receive: "DXR/", the word, two line feeds, the
    // account's two members and then the members given.
    std::string Expected(const char* word, const std::string& members) const
    {
        // The members text brings its own leading comma, so an empty one still closes a valid
        // object. The session id is read from the server at the moment of the call, so call this
        // after the request has been answered.
        return std::string("DXR/") + word + "\n\n{\"account_id\":\"" + cash.m_id + "\",\"session_id\":\""
            + server.SessionIdOf(cash.m_id) + "\"" + members + "}";
    }
};

// Builds an order that differs between cases just in the arguments. The id stays empty for an
// insert, where the server has yet to give one; modify and delete pass the id of the resting
// order. The caller gets a raw pointer and hands it to Commit, and the tests do not delete it.
CEntrustRequest* Order(int mode, const std::string& code, double price, int qty, const std::string& id = {})
{
    auto* r = new CEntrustRequest;
    r->m_mode = mode;
    r->m_tradeType = 6; // a limit buy
    r->m_stock = CStock(kHongKong, code);
    r->m_price = price;
    r->m_qty = qty;
    r->m_orderId = id;
    return r;
}

} // namespace

TEST_F(HkRequestBodies, EverySixteenCommandsBodyIsExactAndQuoted)
{
    const std::string span = ",\"begin_date\":\"20261201\",\"end_date\":\"20261217\"";
    const CTimeEx begin(2026, 12, 1, 0, 0, 0), end(2026, 12, 17, 0, 0, 0);
    // A case holds a maker and not a request, so each request is created just before its own
    // Commit.
    struct Case {
        const char* word;
        std::function<CTradeRequest*()> make;
        std::string members;
    };
    // The order of the rows matters. OrderInsert must come before OrderModify and OrderDelete,
    // which name H10001, and its place in the table, index 13 counted from zero, is used again
    // after the loop.
    const Case cases[] = {
        {"Money", [] { return new CQueryMoneyRequest; }, ""},
        {"MoneyEx", [] { return new CQueryMoneyExRequest; }, ""},
        {"Hold", [] { return new CQueryHoldRequest; }, ""},
        {"Order", [] { return new CQueryOrderRequest; }, ""},
        {"Match", [] { return new CQueryDealRequest; }, ""},
        {"CashMov", [] { return new CQueryCashMovRequest; }, ""},
        {"StockMov", [] { return new CQueryStockMovRequest; }, ""},
        {"EipoListEx", [] { return new CQueryEipoAppListRequest; }, ""},
        {"HisMatch", [&] { return new CQueryHisDealRequest(begin, end); }, span},
        {"HisOrder", [&] { return new CQueryHisOrderRequest(begin, end); }, span},
        {"EipoList", [&] { return new CQueryEipoListRequest(begin, end); }, span},
        {"Details",
         [] {
             auto* r = new CQueryOrderDetailRequest;
             r->m_orderId = "H0901";
             return r;
         },
         ",\"order_id\":\"H0901\""},
        {"MaxQty", [] { return new CQueryMaxEntrustAmountRequest(CStock(kHongKong, "00700"), 12.5); },
         ",\"market\":\"hk\",\"order_price\":\"12.500\""},
        // No quote: the order rests as H10001, to be changed and cancelled.
        {"OrderInsert", [] { return Order(CEntrustRequest::eInsert, "00700", 12.5, 1000); },
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"12.500\",\"order_side\":\"Buy\","
         "\"trade_type\":\"LO\",\"order_qty\":\"1000\""},
        {"OrderModify", [] { return Order(CEntrustRequest::eModify, "00700", 12.6, 2000, "H10001"); },
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"12.600\",\"order_side\":\"Buy\","
         "\"trade_type\":\"LO\",\"order_qty\":\"2000\",\"order_id\":\"H10001\""},
        {"OrderDelete", [] { return Order(CEntrustRequest::eDelete, "00700", 12.6, 2000, "H10001"); },
         ",\"market\":\"hk\",\"stock_code\":\"00700\",\"order_price\":\"12.600\",\"order_side\":\"Buy\","
         "\"trade_type\":\"LO\",\"order_qty\":\"2000\",\"order_id\":\"H10001\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        CTradeRequest* answer = Commit(c.make(), cash);
        ASSERT_NE(answer, nullptr);
        // The whole text is compared, so a change in the order of members, in spacing or in
        // quoting fails here. Numbers are expected as quoted text too: 12.5 becomes "12.500" and
        // 1000 becomes "1000".
        EXPECT_EQ(LastReceived(), Expected(c.word, c.members));
        EXPECT_EQ(answer->m_errno, 0) << answer->m_message;
    }
    // The window keeps one answer per commit in the order of the table, so a row added above
    // OrderInsert shifts this index.
    auto* placed = dynamic_cast<CEntrustRequest*>(window.answers[13]);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_newOrderId, "H10001");
}

TEST_F(HkRequestBodies, AnOrderWithNothingValidToSendIsAnsweredAtOnceAndTheQueueGoesOn)
{
    // Each spoil function damages one field of an otherwise valid order, so a refusal can be
    // traced to that field.
    struct Case {
        const char* what;
        std::function<void(CEntrustRequest&)> spoil;
    };
    const Case cases[] = {
        {"mode never set", [](CEntrustRequest& r) { r.m_mode = CEntrustRequest::eNone; }},
        {"mode beyond delete", [](CEntrustRequest& r) { r.m_mode = 3; }},
        {"trade type beyond 9", [](CEntrustRequest& r) { r.m_tradeType = 10; }},
        {"price no number", [](CEntrustRequest& r) { r.m_price = std::nan(""); }},
        {"negative quantity", [](CEntrustRequest& r) { r.m_qty = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the commit, so that both counts below are relative to this case and not to
        // the cases before it.
        const size_t before = ReceivedCount();
        CEntrustRequest* order = Order(CEntrustRequest::eInsert, "00700", 12.5, 1000);
        c.spoil(*order);
        CTradeRequest* answer = Commit(order, cash);
        ASSERT_NE(answer, nullptr);
        EXPECT_NE(answer->m_errno, 0);
        EXPECT_EQ(ReceivedCount(), before);
        // The account's next request still goes out and is answered.
        CTradeRequest* next = Commit(new CQueryMoneyRequest, cash);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->m_errno, 0);
        // Exactly one more than before: the query went out, and the refused order did not follow
        // it late.
        EXPECT_EQ(ReceivedCount(), before + 1);
    }
}

TEST_F(HkRequestBodies, QuotesAndBackslashesInCodesAndIdsRoundTrip)
{
    // Four characters: 0, a quote, a backslash and 7.
    const std::string odd = "0\"\\7";
    auto* detail = new CQueryOrderDetailRequest;
    detail->m_orderId = "a\"b\\c";
    ASSERT_NE(Commit(detail, cash), nullptr);
    // Looks at the raw text, where the quote and the backslash each gain a backslash; the parse
    // below shows that a reader gets the original id back.
    EXPECT_NE(LastReceived().find("\"order_id\":\"a\\\"b\\\\c\""), std::string::npos) << LastReceived();
    peers::PeerJson body;
    ASSERT_TRUE(peers::PeerJson::Parse(server.ReceivedOf(peers::TestTradeServer::Kind::Request).back().body, body));
    EXPECT_EQ(body.Str("order_id"), "a\"b\\c");

    // A code with both goes out escaped, and comes back in the order list
    // as it was.
    CTradeRequest* placed = Commit(Order(CEntrustRequest::eInsert, odd, 1, 100), cash);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_errno, 0) << placed->m_message;
    auto* orders = dynamic_cast<CQueryOrderRequest*>(Commit(new CQueryOrderRequest, cash));
    ASSERT_NE(orders, nullptr);
    // The row read below must be the order just placed, so the list may hold no other.
    ASSERT_EQ(orders->m_rows.size(), 1u);
    EXPECT_EQ(orders->m_rows[0][records::eOrderCode], odd);
}
