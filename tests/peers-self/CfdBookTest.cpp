// The test trade server's CFD accounts (type 4, "DPR/Sub/"): the futures
// book in the CFD form, read as strictly as the futures one.

#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/PeerJson.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/peers-self/RawClient.h"

#include <gtest/gtest.h>

#include <memory>

using namespace peers;

namespace {

// The sample contracts and their quote markets are both built for this one date, so the two
// servers agree on the contract months.
constexpr int32_t kTradeDate = 20261217;
const char kAccount[] = "C70001";
const char kPassword[] = "cfd1";
const char kPrefix[] = "DPR/Sub/";
// Pushes that should not come are waited for this long.
constexpr int kQuietMs = 150;

// Each test gets its own quote server, trade server and logged-in client. The helpers follow one
// pattern: Ask sends a command and reads its answer, then Pushes collects what the server sends
// unasked.
class CfdBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        contracts = FuturesContracts::Sample(kTradeDate);
        for (const PeerMarket& m : FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        // The book prices its orders through this callback, which reads the fixture's quote server
        // at the moment of the call. A later SetQuote therefore changes the next fill without the
        // book being told.
        auto book = std::make_unique<FuturesBook>(
            contracts, [this](const FuturesContract& c, PeerQuote& q) { return quotes.ReadQuote(c.market, c.Code(), q); },
            FuturesBook::Form::Cfd);
        for (const FuturesBook::AccountSetup& a : FuturesBook::SampleCfdAccounts())
            book->AddAccount(a);
        // Ownership moves to the trade server, so the accounts have to be added before this line;
        // the local pointer is empty afterwards.
        trade.AddBook(std::move(book));
        ASSERT_TRUE(quotes.Start());
        ASSERT_TRUE(trade.Start());
        client = std::make_unique<RawClient>(trade.Port());
        // The login goes out by hand because Body needs a session id, which only this answer
        // supplies. The password travels as its MD5 digest.
        client->Send(std::string(kPrefix) + "Login\n\n{\"account_id\":\"" + kAccount + "\",\"account_pwd\":\""
                     + FuturesBook::Md5Hex(kPassword) + "\",\"account_mac\":\"\",\"client_type\":\"0\"}");
        std::string text;
        PeerJson answer;
        ASSERT_TRUE(client->Receive(text) && PeerJson::Parse(text, answer)) << text;
        ASSERT_EQ(answer.Str("errno"), "0") << text;
        session = answer.Find("body")->Str("session_id");
        EXPECT_EQ(answer.Find("body")->Str("client_name"), "差价测试甲");
    }

    // Puts the account and session in front of the command's own members. With no members the
    // comma is left out too, so the result stays valid JSON.
    std::string Body(const std::string& members) const
    {
        return "{\"account_id\":\"" + std::string(kAccount) + "\",\"session_id\":\"" + session + "\""
            + (members.empty() ? "" : "," + members) + "}";
    }
    PeerJson Ask(const std::string& word, const std::string& members = {}) { return AskRaw(word, Body(members)); }
    // Takes the next message as the answer. Pushes still unread from an earlier command would be
    // mistaken for it, so a test drains them with Pushes before asking again.
    PeerJson AskRaw(const std::string& word, const std::string& body)
    {
        client->Send(kPrefix + word + "\n\n" + body);
        std::string text;
        PeerJson answer;
        EXPECT_TRUE(client->Receive(text)) << word;
        EXPECT_TRUE(PeerJson::Parse(text, answer)) << text;
        return answer;
    }
    // The kinds and texts of the pushes that follow, up to a quiet moment.
    std::vector<std::pair<int, PeerJson>> Pushes()
    {
        std::vector<std::pair<int, PeerJson>> out;
        std::string text;
        // Each message restarts the wait, so the loop ends after 150 ms of silence, not 150 ms in
        // total.
        while (client->Receive(text, kQuietMs)) {
            PeerJson json;
            if (text.size() < 6 || !PeerJson::Parse(text.substr(6), json))
                ADD_FAILURE() << text;
            // The sixth character is the kind as a raw byte value, not a digit: byte 3 gives kind
            // 3. The JSON text starts right after it.
            out.emplace_back(text.size() > 5 ? text[5] : 0, json);
        }
        return out;
    }
    static std::vector<int> Kinds(const std::vector<std::pair<int, PeerJson>>& pushes)
    {
        std::vector<int> kinds;
        for (const auto& p : pushes)
            kinds.push_back(p.first);
        return kinds;
    }
    // A refused answer may have no body or list; that reads as no rows instead of a null pointer
    // being followed.
    static std::vector<PeerJson> Rows(const PeerJson& answer)
    {
        const PeerJson* body = answer.Find("body");
        const PeerJson* list = body ? body->Find("list") : nullptr;
        return list ? list->items : std::vector<PeerJson>();
    }
    const FuturesContract& Contract(const std::string& commodity) const
    {
        for (const FuturesContract& c : contracts)
            if (c.commodity == commodity)
                return c;
        throw std::runtime_error("no contract " + commodity);
    }
    // The last price is set to the middle of the two, so 25010 and 25012 give 25011. A failed
    // ASSERT in here ends only this helper, not the calling test.
    void SetQuote(const std::string& commodity, float bid, float ask)
    {
        const FuturesContract& c = Contract(commodity);
        ASSERT_TRUE(quotes.UpdateQuote(c.market, c.Code(), [&](PeerQuote& q) {
            q.last = (bid + ask) / 2;
            q.bidPrice[0] = bid;
            q.askPrice[0] = ask;
        }));
    }
    // The CFD insert members: the quote code, the futures year, a tab run.
    std::string Order(const std::string& commodity, const char* type, const char* side, const std::string& price,
                      int qty, const char* offset) const
    {
        // "commodity_no" carries the quote code and "contract_no" the year and month. The quantity
        // is a bare number while the other values are strings, and the tab run is part of the
        // form: a test below drops it and gets a protocol error.
        const FuturesContract& c = Contract(commodity);
        return "\"commodity_no\":\"" + c.Code() + "\",\"contract_no\":\"" + std::to_string(c.yearMonth)
            + "\",\t\t\t\"order_type\":\"" + type + "\",\"order_side\":\"" + side + "\",\"order_price\":\"" + price
            + "\",\"order_qty\":" + std::to_string(qty) + ",\"order_offset\":\"" + offset + "\"";
    }

    std::vector<FuturesContract> contracts;
    TestQuoteServer quotes;
    TestTradeServer trade;
    std::unique_ptr<RawClient> client;
    std::string session;
};

TEST_F(CfdBookTest, MarketOrderFillsAtTheQuoteWithCfdRows)
{
    // A market buy takes the ask, so the deal has to show 25012 and not the bid or the last price,
    // 25011.
    SetQuote("HSI", 25010, 25012);
    PeerJson answer = Ask("OrderInsert", Order("HSI", "2", "B", "市价", 2, "O"));
    ASSERT_EQ(answer.Str("errno"), "0") << answer.Str("message");
    const std::string id = answer.Find("body")->Str("order_id");
    auto pushes = Pushes();
    // A full fill pushes the new order (2), the deal (3), the order in its final state (2) and
    // then the funds (1).
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    const PeerJson& order = pushes[0].second;
    EXPECT_EQ(order.Str("OrderId"), id);
    EXPECT_EQ(order.Str("OrderType"), "2") << "a market order keeps the CFD code";
    EXPECT_FALSE(order.Str("OrderNo").empty());
    // CFD rows carry "OrderNo" where the futures rows have "SystemNo", and their deals have no
    // "AddOne".
    EXPECT_EQ(order.Find("SystemNo"), nullptr);
    const PeerJson& deal = pushes[1].second;
    EXPECT_EQ(deal.Str("MatchPrice"), "25012");
    EXPECT_EQ(deal.Find("SystemNo"), nullptr);
    EXPECT_EQ(deal.Find("AddOne"), nullptr);
    EXPECT_EQ(deal.Str("OrderId"), id);
    EXPECT_EQ(pushes[3].second.Str("CurrencyNo"), "HKD");

    const std::vector<PeerJson> holds = Rows(Ask("Hold"));
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].Str("TradeVol"), "2");
    const std::vector<PeerJson> deals = Rows(Ask("Match"));
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].Find("SystemNo"), nullptr);
    EXPECT_EQ(deals[0].Find("AddOne"), nullptr);
    EXPECT_TRUE(trade.Errors().empty());
}

TEST_F(CfdBookTest, RestingLimitOrderIsCancelledByIdAndNumber)
{
    SetQuote("CL", 71.10f, 71.13f);
    // A buy at 70.00 lies below the ask of 71.13, so it rests: only the order and the funds are
    // pushed, with no deal.
    PeerJson answer = Ask("OrderInsert", Order("CL", "1", "B", "70.00", 1, "O"));
    ASSERT_EQ(answer.Str("errno"), "0") << answer.Str("message");
    const std::string id = answer.Find("body")->Str("order_id");
    auto pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    EXPECT_EQ(pushes[0].second.Str("OrderType"), "1");
    const std::string number = pushes[0].second.Str("OrderNo");
    ASSERT_FALSE(number.empty());
    EXPECT_EQ(Rows(Ask("Order"))[0].Str("OrderNo"), number);

    // Another order's number: refused, the order stays.
    PeerJson wrong = Ask("OrderDelete", "\"order_id\":\"" + id + "\",\"order_no\":\"1\"");
    EXPECT_NE(wrong.Str("errno"), "0");
    EXPECT_TRUE(Pushes().empty());
    ASSERT_EQ(Ask("OrderDelete", "\"order_id\":\"" + id + "\",\"order_no\":\"" + number + "\"").Str("errno"), "0");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    EXPECT_EQ(pushes[0].second.Str("OrderState"), "9");
    EXPECT_TRUE(trade.Errors().empty());
}

TEST_F(CfdBookTest, BodiesOfTheFuturesFormAndFuturesOnlyCommandsAreFaults)
{
    struct Case {
        const char* word;
        std::string members;
        // Tells a malformed body, which adds one entry to the trade server's error list, from a
        // well-formed order that is merely refused and adds none.
        bool protocolError;
    };
    const std::string good = Order("HSI", "2", "B", "市价", 1, "O");
    std::string noTabs = good;
    // Removes just the three tabs, so this case differs from a good order in nothing else.
    noTabs.erase(noTabs.find("\t\t\t"), 3);
    const std::vector<Case> cases = {
        {"OrderInsert", noTabs, true},
        {"OrderInsert", good + ",\"stop_price\":0", true},
        {"OrderInsert",
         "\"contract_no\":\"HSI01\",\"order_mode\":\"0\",\"order_type\":\"2\",\"order_side\":\"B\","
         "\"order_price\":\"0\",\"order_qty\":1,\"order_offset\":\"O\",\"stop_price\":0,\"float_price\":0,"
         "\"profit_price\":0",
         true},
        {"OrderInsert", Order("HSI", "2", "B", "25000", 1, "O"), false}, // a market order names no price
        {"OrderInsert", Order("HSI", "1", "B", "市价", 1, "O"), false},  // a limit order needs one
        {"OrderDelete", "\"order_id\":\"100001\"", true},
        {"Cond", "", true},
        {"LossInsert", "\"contract_no\":\"HSI01\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // Counted anew for each case, because the errors of earlier cases stay in the list.
        const size_t errors = trade.Errors().size();
        PeerJson answer = Ask(c.word, c.members);
        EXPECT_NE(answer.Str("errno"), "0");
        EXPECT_FALSE(answer.Str("message").empty());
        EXPECT_TRUE(Pushes().empty());
        EXPECT_EQ(trade.Errors().size(), errors + (c.protocolError ? 1 : 0));
    }
    // The wrong year of a contract is the user's fault, not the client's.
    std::string year = Order("HSI", "2", "B", "市价", 1, "O");
    // Six characters are replaced because the year and month are written as six digits.
    year.replace(year.find(std::to_string(Contract("HSI").yearMonth)), 6, "199901");
    EXPECT_NE(Ask("OrderInsert", year).Str("errno"), "0");
    EXPECT_TRUE(Rows(Ask("Order")).empty());
}

TEST_F(CfdBookTest, PositionListClosesNameTheQuoteCodeWithoutACommodity)
{
    // The position list closes with an empty "commodity_no", the quote code
    // as "contract_no" and no price at the market; HSI, MHI and CN at a
    // limit off the last price.
    struct Case {
        const char* commodity;
        const char* type;
        std::string price;
    };
    // In this form type "2" is a market order and "1" a limit order, so CL closes without a price
    // and HSI at 24600. That limit is low enough to be filled at once.
    const std::vector<Case> cases = {{"CL", "2", ""}, {"HSI", "1", "24600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commodity);
        // Two lots are opened and the close below sells the same two, so each case leaves nothing
        // behind and the final position list must be empty.
        ASSERT_EQ(Ask("OrderInsert", Order(c.commodity, "2", "B", "市价", 2, "O")).Str("errno"), "0");
        ASSERT_EQ(Kinds(Pushes()), (std::vector<int>{2, 3, 2, 1}));
        const std::string close = "\"commodity_no\":\"\",\"contract_no\":\"" + Contract(c.commodity).Code()
            + "\",\t\t\t\"order_type\":\"" + c.type + "\",\"order_side\":\"S\",\"order_price\":\"" + c.price
            + "\",\"order_qty\":2,\"order_offset\":\"C\"";
        PeerJson answer = Ask("OrderInsert", close);
        ASSERT_EQ(answer.Str("errno"), "0") << answer.Str("message");
        auto pushes = Pushes();
        ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
        // Index 1 is the deal and index 2 the order after it, where state "B" means completely
        // filled.
        EXPECT_EQ(pushes[1].second.Str("Offset"), "C");
        EXPECT_EQ(pushes[2].second.Str("OrderState"), "B");
    }
    EXPECT_TRUE(Rows(Ask("Hold")).empty());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

} // namespace
