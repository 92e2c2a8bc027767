/*
 * Commits each kind of futures and CFD request against a test trade server and compares the text
 * that arrives, character for character, with text written out by hand. Small builders fill
 * requests with fixed values, a table pairs each request with its command word and members, and
 * one loop sends them through the fixture. Three more tests cover what the table can't: settings
 * of an unknown type, texts that need JSON escaping, and requests refused before anything is sent.
 * Since the main comparison is of plain strings, member order, quoting and runs of tabs all count,
 * and a change to a request's body must be repeated here.
 */
#include "tests/futures/FuturesServerFixture.h"

#include "platform/core/Str.h"
#include "tests/peers/PeerJson.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OperationConditionRequest.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryCondRequest.h"
#include "trade/futures/QueryContractRequest.h"
#include "trade/futures/QueryHoldRequest.h"
#include "trade/futures/QueryLossRequest.h"
#include "trade/futures/QueryMatchRequest.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/futures/QueryMoneyRequest.h"
#include "trade/futures/QueryOrderRequest.h"
#include "trade/futures/QuerySettDealRecordRequest.h"
#include "trade/futures/QuerySettMoneyRecordRequest.h"
#include "trade/futures/QuerySettPosDetailRequest.h"
#include "trade/futures/StockNowRequest.h"
#include "trade/futures/StopLossSetRequest.h"

#include <memory>

using namespace futures;

namespace {

// Adds the one thing the fixture lacks, a way to spell out the whole expected message. It is built
// from literals instead of the code under test, so an error in that code's escaping or layout
// can't cancel itself out.
class RequestBodiesTest : public FuturesServerFixture {
protected:
    // What the server must receive: prefix and word, two line feeds, the two
    // login members and then the members given.
    std::string Expected(const CTradeAccount& account, const char* word, const std::string& members) const
    {
        // The account itself decides the prefix and the form of the id, so a caller can't ask for
        // a CFD body with a futures account by mistake.
        const bool cfd = account.m_type == 4;
        // The futures account id has to begin with the three characters F, quote and backslash.
        // They are dropped by substr(3) and put back in their JSON form, F\"\\, which is five
        // characters. If the fixture's id changes its first three characters, this line must
        // change with it.
        const std::string id = cfd ? account.m_id : "F\\\"\\\\" + account.m_id.substr(3); // escaped by hand
        // The session id is looked up by the raw id, not the escaped one. The members text is
        // pasted straight after a closing quote, so it must be empty or begin with its own comma;
        // the closing brace is added here.
        return std::string(cfd ? "DPR/Sub/" : "DMR/Sub/") + word + "\n\n{\"account_id\":\"" + id
            + "\",\"session_id\":\"" + server.SessionIdOf(account.m_id) + "\"" + members + "}";
    }
};

// Builds an entrust that places an order. The price is text and reaches the body quoted, while the
// quantity and the stop are integers and appear bare. The float and profit distances are not set,
// and the futures cases expect them as 0.
CEntrustRequest* Order(const TFlavour& flavour, const char* contract, const char* type, const char* side,
                       const char* offset, const std::string& price, int qty, int stop)
{
    auto* r = new CEntrustRequest(flavour);
    // Action 0 leads to OrderInsert and 1 to OrderDelete; a case that needs another value
    // overwrites it after the call.
    r->action = 0;
    r->contract_no = contract;
    r->order_mode = "0";
    r->order_type = type;
    r->order_side = side;
    r->order_offset = offset;
    r->order_price = price;
    r->order_qty = qty;
    r->stop_price = stop;
    return r;
}

// The two arguments choose the body's shape. An empty condId gives CondInsert, a filled one
// CondAmend with a cond_id member in front. An empty condTime sends cond1 to cond3, a filled one
// sends cond_time in their place, although the three price fields are filled here either way.
CAddConditionRequest* Condition(const char* condId, const char* condTime)
{
    auto* r = new CAddConditionRequest;
    r->cond_id = condId;
    r->cond_time = condTime;
    r->contract_no = "CL1906";
    r->order_side = "B";
    r->order_offset = "O";
    r->order_price = "3850";
    // Held as text but sent as a bare number, so "2" becomes 2. The same goes for cond1, cond2 and
    // the two distances, whereas order_price and cond3 keep their quotes.
    r->order_qty = "2";
    r->cond1 = "1";
    r->cond2 = "1";
    r->cond3 = "3850";
    r->order_mode = "0";
    r->stop_price = "5";
    r->profit_price = "10";
    return r;
}

// An empty lossId gives LossInsert and a filled one LossAmend, whose members come in a different
// order with loss_id last. With an id, a stop of "0.0001" and no profit price the request turns
// into LossUpdate, even though float_price is "1.5". A stop of "0" beside a profit of "1500.25"
// remains an amendment.
CAddStopProfitRequest* StopLoss(const char* lossId, const char* stop, const char* profit)
{
    auto* r = new CAddStopProfitRequest;
    r->loss_id = lossId;
    r->contract_no = "GC1908";
    r->order_side = "S";
    r->order_qty = "3";
    r->order_mode = "1";
    r->stop_price = stop;
    r->profit_price = profit;
    r->float_price = "1.5";
    return r;
}

// Works for the settings requests because they share a textual type field. It returns T* and not
// the base pointer, so a case can go on to fill fields of its own type.
template <class T>
T* Settings(const char* type)
{
    auto* r = new T;
    r->type = type;
    return r;
}

} // namespace

TEST_F(RequestBodiesTest, EveryCommandSendsItsExactBody)
{
    // The tabs belong to the message and must stay exactly as many as they are. The text ends in a
    // comma because either the price condition or the time condition follows it.
    const char kCondTail[] = ",\"contract_no\":\"CL1906\",\t\t\t\t\"order_side\":\"B\",\"order_offset\":\"O\","
                             "\"order_price\":\"3850\",\t\t\t\t\"order_qty\":2,";
    // The one closing brace ends the nested stop_loss object; Expected adds the brace that ends
    // the body. The 5 and 10 are the texts set by Condition, and float_price is 0 because no float
    // is given.
    const char kStops[] = "\"order_mode\":\"0\",\"stop_loss\":{\"stop_price\":5,\"profit_price\":10,\"float_price\":0}";
    struct Case {
        const char* name;
        bool cfd;
        // A factory and not a ready request, so each request is created only when its turn comes.
        // If an assertion ends the test early, the later ones were never allocated.
        std::function<CTradeRequest*()> make;
        const char* word;
        std::string members;
    };
    const Case cases[] = {
        {"push subscription without a MAC", false, [] { return new CPushInsertRequest; }, "PushInsert",
         ",\"account_mac\":\"\""},
        {"contracts", false, [] { return new CQueryContractRequest; }, "ContractList", ""},
        {"funds", false, [] { return new CQueryMoneyRequest; }, "Money", ""},
        {"orders", false, [] { return new CQueryOrderRequest; }, "Order", ""},
        {"deals", false, [] { return new CQueryMatchRequest; }, "Match", ""},
        {"positions", false, [] { return new CQueryHoldRequest; }, "Hold", ""},
        {"conditional orders", false, [] { return new CQueryCondRequest; }, "Cond", ""},
        {"stop-loss orders end in a bare status", false, [] { return new CQueryLossRequest; }, "Loss", ",\"status\":1"},
        {"limit buy-open with stop 5", false,
         [] { return Order(TFlavour::Futures(), "CL1906", "2", "B", "O", "3850.5", 2, 5); }, "OrderInsert",
         ",\"contract_no\":\"CL1906\",\"order_mode\":\"0\",\"order_type\":\"2\",\"order_side\":\"B\","
         "\"order_price\":\"3850.5\",\"order_qty\":2,\"order_offset\":\"O\",\"stop_price\":5,\"float_price\":0,"
         "\"profit_price\":0"},
        {"market sell-close", false, [] { return Order(TFlavour::Futures(), "GC1908", "1", "S", "C", "0", 1, 0); },
         "OrderInsert",
         ",\"contract_no\":\"GC1908\",\"order_mode\":\"0\",\"order_type\":\"1\",\"order_side\":\"S\","
         "\"order_price\":\"0\",\"order_qty\":1,\"order_offset\":\"C\",\"stop_price\":0,\"float_price\":0,"
         "\"profit_price\":0"},
        {"cancel",
         false,
         [] {
             auto* r = new CEntrustRequest(TFlavour::Futures());
             r->action = 1;
             r->order_id = "O-1";
             // Filled on purpose: the expected body has no order_no, which shows that a futures
             // cancel drops it while the CFD cancel below sends it.
             r->order_no = "never sent by futures";
             return r;
         },
         "OrderDelete", ",\"order_id\":\"O-1\""},
        {"CFD priced order: commodity, tab run, no mode, no distances", true,
         [] {
             // The builder sets order mode "0" and a stop of 5, yet the CFD body expected below
             // contains neither. Only the flavour makes the difference.
             auto* r = Order(TFlavour::Cfd(), "1906", "1", "S", "O", "28000", 1, 5);
             r->commodity_no = "HSI";
             return r;
         },
         "OrderInsert",
         ",\"commodity_no\":\"HSI\",\"contract_no\":\"1906\",\t\t\t\"order_type\":\"1\",\"order_side\":\"S\","
         "\"order_price\":\"28000\",\"order_qty\":1,\"order_offset\":\"O\""},
        {"CFD cancel carries the order number", true,
         [] {
             auto* r = new CEntrustRequest(TFlavour::Cfd());
             r->action = 1;
             r->order_id = "O-2";
             r->order_no = "N-2";
             return r;
         },
         "OrderDelete", ",\"order_id\":\"O-2\",\"order_no\":\"N-2\""},
        {"password digests",
         false,
         [] {
             auto* r = new CChangePwdRequest;
             r->old_password = "0123456789abcdef0123456789abcdef";
             r->new_password = "fedcba9876543210fedcba9876543210";
             return r;
         },
         "ChangePassword",
         ",\"old_password\":\"0123456789abcdef0123456789abcdef\",\"new_password\":\"fedcba9876543210fedcba9876543210\""},
        {"quote",
         false,
         [] {
             auto* r = new CStockNowRequest;
             r->stock_code = "CL1906";
             r->market = "纽约期货";
             return r;
         },
         "Quote", ",\"stock_code\":\"CL1906\",\"market\":\"纽约期货\""},
        {"contract list", true, [] { return new CContractListInfoRequest; }, "ContractListEx", ""},
        {"quantities",
         false,
         [] {
             auto* r = new CQueryMaxQtyRequest;
             r->code = "CL1906";
             return r;
         },
         "MaxQty", ",\"code\":\"CL1906\""},
        {"settlement funds",
         false,
         [] {
             auto* r = new CQuerySettMoneyRecordRequest;
             r->date = "20190305";
             r->type = "0";
             return r;
         },
         "SettMoney", ",\"date\":\"20190305\",\"type\":\"0\""},
        {"settlement deals",
         false,
         [] {
             auto* r = new CQuerySettDealRecordRequest;
             // A month without a day, where the case above gives a full day; both are passed on as
             // typed.
             r->date = "201903";
             r->type = "1";
             return r;
         },
         "SettDeal", ",\"date\":\"201903\",\"type\":\"1\""},
        {"settlement positions", true, [] { return new CQuerySettPosDetailRequest(TFlavour::Cfd()); },
         "SettPosition", ",\"date\":\"\",\"type\":\"\""},
        {"new price condition", false, [] { return Condition("", ""); }, "CondInsert",
         std::string(kCondTail) + "\"cond1\":1,\"cond2\":1,\"cond3\":\"3850\"," + kStops},
        // A distance beyond the whole numbers the server reads is none too.
        {"distances out of range", false,
         [] {
             auto* r = Condition("", "");
             // Both distances lie outside the 32-bit range of -2147483648 to 2147483647 and are
             // expected as 0. The request is still sent, unlike one whose quantity can't be read,
             // which is refused.
             r->stop_price = "3000000000";
             r->profit_price = "-3000000000";
             return r;
         },
         "CondInsert",
         std::string(kCondTail) + "\"cond1\":1,\"cond2\":1,\"cond3\":\"3850\"," +
             "\"order_mode\":\"0\",\"stop_loss\":{\"stop_price\":0,\"profit_price\":0,\"float_price\":0}"},
        {"new time condition", false, [] { return Condition("", "09:30:00"); }, "CondInsert",
         std::string(kCondTail) + "\"cond_time\":\"09:30:00\"," + kStops},
        {"amended time condition", false, [] { return Condition("C7", "09:30:00"); }, "CondAmend",
         ",\"cond_id\":\"C7\"" + std::string(kCondTail) + "\"cond_time\":\"09:30:00\"," + kStops},
        {"new stop-loss order", false, [] { return StopLoss("", "1400", ""); }, "LossInsert",
         ",\"contract_no\":\"GC1908\",\"order_mode\":\"1\",\"order_side\":\"S\",\"order_qty\":3,"
         "\"stop_price\":\"1400\",\"profit_price\":\"\",\"float_price\":\"1.5\""},
        {"amended stop-loss order", false, [] { return StopLoss("L9", "0", "1500.25"); }, "LossAmend",
         ",\"contract_no\":\"GC1908\",\"order_qty\":3,\"order_side\":\"S\",\"order_mode\":\"1\","
         "\"stop_price\":\"0\",\"profit_price\":\"1500.25\",\"float_price\":\"1.5\",\"loss_id\":\"L9\""},
        {"prices at 0.0001 delete, whatever the float", false, [] { return StopLoss("L9", "0.0001", ""); },
         "LossUpdate", ",\"loss_id\":\"L9\",\"loss_state\":2"},
        {"pause a condition",
         false,
         [] {
             auto* r = new COperationConditionRequest;
             r->cond_id = "C7";
             r->cond_state = "3";
             return r;
         },
         "CondUpdate", ",\"cond_id\":\"C7\",\"cond_state\":3"},
        {"read automatic stops", false, [] { return Settings<CAutoStopLossSetRequest>("0"); }, "SetAutoLoss",
         ",\"type\":0"},
        {"set one automatic stop",
         false,
         [] {
             auto* r = Settings<CAutoStopLossSetRequest>("1");
             r->commodity = "CL";
             r->side = "B";
             r->loss1 = "5";
             r->loss2 = "0";
             // A negative value is legal here and keeps its sign as the bare number -2.
             r->loss3 = "-2";
             return r;
         },
         "SetAutoLoss",
         ",\"type\":1,\t\t\t\"Loss\":[{\"commodity\":\"CL\",\"side\":\"B\",\"loss1\":5,\"loss2\":0,\"loss3\":-2}]"},
        {"reset automatic stops", false, [] { return Settings<CAutoStopLossSetRequest>("2"); }, "SetAutoLoss",
         ",\"type\":2"},
        {"read stop rules", false, [] { return Settings<CStopLossSetRequest>("0"); }, "SetLoss", ",\"type\":0"},
        {"set stop rules",
         false,
         [] {
             auto* r = Settings<CStopLossSetRequest>("1");
             // Six different values, so that two swapped fields would show. The body groups them
             // otherwise than this line does: loss1, price1, order1, then loss2, price2, order2.
             r->loss1 = 1, r->price1 = 2, r->loss2 = 3, r->price2 = 4, r->order1 = 5, r->order2 = 6;
             return r;
         },
         "SetLoss",
         ",\"type\":1,\t\t\t\"loss1\":1,\"price1\":2,\"order1\":5,\"loss2\":3,\"price2\":4,\"order2\":6"},
        {"over-price choice without a commodity",
         false,
         [] {
             auto* r = Settings<COverpricedSetRequest>("1");
             // With no commodity set, the body stops after price_type; the next case sets one and
             // gets the price array as well.
             r->price_type = "2";
             return r;
         },
         "SetPrice", ",\"type\":1,\"price_type\":2"},
        {"over-price ticks of a commodity",
         true,
         [] {
             auto* r = Settings<COverpricedSetRequest>("1");
             r->price_type = "0";
             r->commodity = "CL";
             r->loss1 = "1";
             r->loss2 = "-1";
             return r;
         },
         "SetPrice", ",\"type\":1,\"price_type\":0,\t\t\t\t\"price\":[{\"commodity\":\"CL\",\"loss1\":1,\"loss2\":-1}]"},
        {"reset over-price", false, [] { return Settings<COverpricedSetRequest>("2"); }, "SetPrice", ",\"type\":2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Expected tells the flavours apart by m_type and not by this flag, so cfdAccount must
        // have type 4 and futuresAccount another type.
        const CTradeAccount& account = c.cfd ? cfdAccount : futuresAccount;
        CTradeRequest* request = c.make();
        // The account must be in place before the commit, since both login members of the body
        // depend on it.
        request->m_account = account;
        // A fatal check, because the lines below read the last answer and the last message, which
        // would belong to an earlier case if this one had failed.
        ASSERT_TRUE(Commit(request));
        EXPECT_EQ(window.answers.back().errNo, 0);
        EXPECT_EQ(LastReceived(), Expected(account, c.word, c.members));
    }
}

// For a type outside "0", "1" and "2", including an empty one, the message still goes out, but
// nothing follows the two line feeds, not even the login members.
TEST_F(RequestBodiesTest, ASettingsRequestOfAnUnknownTypeGoesOutEmpty)
{
    // An empty body is no JSON object, so this error text is declared as expected before the first
    // commit.
    m_expectedErrors = {"with a body that is not a JSON object"};
    const std::pair<const char*, std::function<CTradeRequest*()>> cases[] = {
        {"SetAutoLoss", [] { return Settings<CAutoStopLossSetRequest>("9"); }},
        {"SetLoss", [] { return Settings<CStopLossSetRequest>("x"); }},
        {"SetPrice", [] { return Settings<COverpricedSetRequest>(""); }},
    };
    for (const auto& [word, make] : cases) {
        SCOPED_TRACE(word);
        CTradeRequest* request = make();
        request->m_account = futuresAccount;
        ASSERT_TRUE(Commit(request));
        EXPECT_EQ(LastReceived(), std::string("DMR/Sub/") + word + "\n\n");
    }
}

TEST_F(RequestBodiesTest, TextsArriveUnchangedInValidJson)
{
    // A raw quote would end the JSON string early and a raw backslash would start an escape, so
    // both must be escaped on the way out and come back as single characters.
    const std::string hostile = "3\"5\\" + peers::TestTradeServer::kNameWithTrail5C;
    // The price field carries the text because it is sent as a quoted string and isn't checked for
    // being a number.
    CEntrustRequest* order = Order(TFlavour::Futures(), "CL1906", "2", "B", "O", hostile, 1, 0);
    order->m_account = futuresAccount;
    ASSERT_TRUE(Commit(order));
    auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    ASSERT_FALSE(received.empty());
    peers::PeerJson json;
    // Parsing replaces the text comparison here: it proves both that the body is valid JSON and
    // that decoding gives back the original. On failure the raw body is printed.
    ASSERT_TRUE(peers::PeerJson::Parse(received.back().body, json)) << received.back().body;
    EXPECT_EQ(json.Str("order_price"), hostile);
    EXPECT_EQ(json.Str("account_id"), futuresAccount.m_id);
    EXPECT_EQ(json.Str("session_id"), server.SessionIdOf(futuresAccount.m_id));
}

// A refused request still commits successfully and gets its answer, but with a non-zero errNo and
// the message kInvalidBody. A caller therefore has to look at the answer, not at the result of the
// commit.
TEST_F(RequestBodiesTest, NothingValidToSendIsAnsweredAtOnceAndTheNextRequestGoesOut)
{
    struct Case {
        const char* name;
        std::function<CTradeRequest*()> make;
    } cases[] = {
        {"entrust action neither 0 nor 1",
         [] {
             auto* r = Order(TFlavour::Futures(), "CL1906", "2", "B", "O", "1", 1, 0);
             r->action = 2;
             return r;
         }},
        {"typed quantity that is no integer",
         [] {
             auto* r = Condition("", "");
             r->order_qty = "2.5";
             return r;
         }},
        {"price source that is text",
         [] {
             auto* r = Condition("", "");
             // This field is written without quotes as a number. Pasted in unchecked, the text
             // would bring its own quotes and comma and add a member named x to the body.
             r->cond1 = "1\",\"x\":\"";
             return r;
         }},
        {"empty quantity of a stop-loss order",
         [] {
             auto* r = StopLoss("", "1400", "");
             // An empty quantity is refused because it must become a bare number, while the empty
             // profit price of the same request is fine, being sent as "".
             r->order_qty = "";
             return r;
         }},
        {"state that is no integer",
         [] {
             auto* r = new COperationConditionRequest;
             r->cond_id = "C1";
             r->cond_state = "";
             return r;
         }},
        {"over-price tick that is no integer",
         [] {
             auto* r = Settings<COverpricedSetRequest>("1");
             r->price_type = "0";
             r->commodity = "CL";
             // JSON would accept 1e3 as a number, but the field takes plain integers only. loss2
             // is valid, so loss1 alone causes the refusal.
             r->loss1 = "1e3";
             r->loss2 = "-1";
             return r;
         }},
    };
    // Both counts are taken before the loop and compared after it, so a single message or log
    // entry from any of the cases would show.
    const size_t sentBefore = ReceivedCount();
    const size_t logBefore = COrderLog::Requests().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTradeRequest* request = c.make();
        request->m_account = futuresAccount;
        ASSERT_TRUE(Commit(request));
        EXPECT_NE(window.answers.back().errNo, 0);
        EXPECT_EQ(window.answers.back().message, CFuturesRequest::kInvalidBody);
    }
    EXPECT_EQ(ReceivedCount(), sentBefore);
    EXPECT_EQ(COrderLog::Requests().size(), logBefore); // nothing sent, nothing logged

    // A plain query after the refusals shows that they leave nothing behind that would hold up or
    // alter the next request.
    auto* money = new CQueryMoneyRequest;
    money->m_account = futuresAccount;
    ASSERT_TRUE(Commit(money));
    EXPECT_EQ(window.answers.back().errNo, 0);
    EXPECT_EQ(LastReceived(), Expected(futuresAccount, "Money", ""));
}
