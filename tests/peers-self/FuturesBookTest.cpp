/*
 * Runs the futures book of the test trade server over a real client connection and checks its
 * answers, its pushes and the state it keeps. The fixture joins a quote server, which supplies
 * prices, to a trade server that owns the book, and logs one client in. A test sends a command
 * with Ask, reads what follows with Pushes, and compares the push kinds in order before looking
 * into their members. SetQuote changes prices silently; Tick then makes the book act on them.
 * Pushes have to be drained before the next Ask, because both arrive on the same connection.
 */
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/PeerJson.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/peers-self/RawClient.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <regex>

using namespace peers;

namespace {

// Fixes the contract months of the sample: CL01 and CL2701 name the same contract throughout these
// tests.
constexpr int32_t kTradeDate = 20261217;
const char kAccount[] = "F80001";
const char kPassword[] = "futures1";
// Pushes that should not come are waited for this long.
constexpr int kQuietMs = 150;

struct Push {
    // The byte after "Push\t" as a number. As used below: 1 funds, 2 order, 3 deal, 4 risk
    // warning, 5 password changed, 6 notice, 7 a condition or stop changed state, 8 condition
    // stored, 9 stop stored.
    int kind = 0;
    PeerJson json;
};

// The local calendar day as YYYYMMDD. The settlement queries are asked by this day and not by
// kTradeDate, since the deals made during a test are listed under it.
std::string Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

class FuturesBookTest : public ::testing::Test {
protected:
    // The book is completely set up, accounts and refusal rule included, before the trade server
    // takes it over, and both servers run before the client connects. A derived fixture has to set
    // rejectEvery before calling this.
    void SetUp() override
    {
        contracts = FuturesContracts::Sample(kTradeDate);
        for (const PeerMarket& m : FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        // Reads the quote server anew for each request, so orders are priced at the quote of the
        // moment and no price is stored in the fixture.
        auto book = std::make_unique<FuturesBook>(contracts, [this](const FuturesContract& c, PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
        for (const FuturesBook::AccountSetup& a : FuturesBook::SampleAccounts())
            book->AddAccount(a);
        book->SetRejectEvery(rejectEvery);
        trade.AddBook(std::move(book));
        ASSERT_TRUE(quotes.Start());
        ASSERT_TRUE(trade.Start());
        client = std::make_unique<RawClient>(trade.Port());
        session = Login(*client, kAccount, FuturesBook::Md5Hex(kPassword));
        ASSERT_FALSE(session.empty());
    }

    // The session id, or empty when refused.
    std::string Login(RawClient& c, const std::string& id, const std::string& digest)
    {
        // Works on the connection it is given, so a test can try other accounts or digests on a
        // second client while the fixture's session stays as it is.
        c.Send("DMR/Sub/Login\n\n{\"account_id\":\"" + id + "\",\"account_pwd\":\"" + digest
               + "\",\"account_mac\":\"\",\"client_type\":\"0\"}");
        std::string text;
        PeerJson answer;
        // A lost connection, unreadable text and a refusal all give the empty string, so a caller
        // sees only that there is no session.
        if (!c.Receive(text) || !PeerJson::Parse(text, answer) || answer.Str("errno") != "0")
            return {};
        // Set only by a successful login; a refused one leaves the earlier name standing.
        loginName = answer.Find("body")->Str("client_name");
        return answer.Find("body")->Str("session_id");
    }

    std::string Body(const std::string& members) const
    {
        return "{\"account_id\":\"" + std::string(kAccount) + "\",\"session_id\":\"" + session + "\""
            + (members.empty() ? "" : "," + members) + "}";
    }

    // For well-formed commands: the account and session are added. AskRaw takes the whole body as
    // it is, which the tests of malformed bodies need.
    PeerJson Ask(const std::string& word, const std::string& members = {}) { return AskRaw(word, Body(members)); }

    PeerJson AskRaw(const std::string& word, const std::string& body)
    {
        client->Send("DMR/Sub/" + word + "\n\n" + body);
        std::string text;
        PeerJson answer;
        // Reads exactly one message and takes it for the answer. An unread push would land here
        // and fail to parse, since it starts with "Push\t".
        EXPECT_TRUE(client->Receive(text)) << word;
        EXPECT_TRUE(PeerJson::Parse(text, answer)) << text;
        return answer;
    }

    // Exactly the pushes that follow, up to a quiet moment.
    std::vector<Push> Pushes()
    {
        std::vector<Push> out;
        std::string text;
        // Every message gets a fresh 150 ms, so the cost of a call is at least one such silence,
        // even when nothing is pushed.
        while (client->Receive(text, kQuietMs)) {
            Push p;
            EXPECT_EQ(text.rfind("Push\t", 0), 0u) << text;
            // Six characters are the least that hold the prefix and the kind; anything shorter has
            // been reported above and is left out, so the index and substr below stay in range.
            if (text.size() < 6)
                continue;
            p.kind = text[5];
            EXPECT_TRUE(PeerJson::Parse(text.substr(6), p.json)) << text;
            out.push_back(p);
        }
        return out;
    }

    // Reduces pushes to their kinds so that one comparison covers number and order. Tests assert
    // it before indexing into the pushes.
    static std::vector<int> Kinds(const std::vector<Push>& pushes)
    {
        std::vector<int> kinds;
        for (const Push& p : pushes)
            kinds.push_back(p.kind);
        return kinds;
    }

    // Gives an empty vector when the body or its list is absent, so a refused answer can be
    // examined like an empty one.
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
        // An unknown commodity is a mistake in the test itself; gtest reports the exception as a
        // failure.
        throw std::runtime_error("no contract " + commodity);
    }

    // Sets the best bid and ask of a contract on the quote server (and the
    // volumes shown there, when given).
    void SetQuote(const std::string& commodity, float bid, float ask, float bidVolume = 0, float askVolume = 0)
    {
        const FuturesContract& c = Contract(commodity);
        ASSERT_TRUE(quotes.UpdateQuote(c.market, c.Code(), [&](PeerQuote& q) {
            // Conditions, stops and floating profit go by the last price, fills by the bid or ask.
            // 71.00 and 71.02 therefore give a last price of 71.01.
            q.last = (bid + ask) / 2;
            q.bidPrice[0] = bid;
            q.askPrice[0] = ask;
            // Zero means "leave the volume as it is", so a later call that gives prices only keeps
            // the volumes set before.
            if (bidVolume > 0)
                q.bidVolume[0] = bidVolume;
            if (askVolume > 0)
                q.askVolume[0] = askVolume;
        }));
    }
    // The market moved: what the account gets pushed for it.
    std::vector<Push> Tick()
    {
        // The book looks at changed quotes when ticked. Without this call a SetQuote pushes
        // nothing, though a new order already sees the new price.
        trade.Tick();
        return Pushes();
    }
    // The sum of a column of the position rows of a direction.
    int HoldSum(const std::string& direct, const char* column)
    {
        // Adds up every row of the direction, where HoldOf returns the first one. The query is
        // sent anew, so earlier pushes must have been read.
        int sum = 0;
        for (const PeerJson& row : Rows(Ask("Hold")))
            if (row.Str("Direct") == direct)
                sum += std::atoi(row.Str(column).c_str());
        return sum;
    }

    std::string Order(const std::string& contract, const char* type, const char* side, const std::string& price,
                      int qty, const char* offset)
    {
        // Type "1" is a market order, sent with price "0", and "2" a limit order; the CFD form
        // uses the two codes the other way round. The quantity and the three stop prices are bare
        // numbers, the other values strings.
        return "\"contract_no\":\"" + contract + "\",\"order_mode\":\"0\",\"order_type\":\"" + type
            + "\",\"order_side\":\"" + side + "\",\"order_price\":\"" + price + "\",\"order_qty\":"
            + std::to_string(qty) + ",\"order_offset\":\"" + offset + "\",\"stop_price\":0,\"float_price\":0,"
            + "\"profit_price\":0";
    }

    // A market order that fills in one deal; its pushes are read and dropped.
    void Fill(const std::string& contract, const char* side, int qty, const char* offset)
    {
        // The quantity has to fit the volume shown on the quote. A first part fill pushes the same
        // four kinds, so the kinds alone do not prove that the whole order was filled.
        ASSERT_EQ(Ask("OrderInsert", Order(contract, "1", side, "0", qty, offset)).Str("errno"), "0");
        ASSERT_EQ(Kinds(Pushes()), (std::vector<int>{2, 3, 2, 1}));
    }

    // The position row of a direction; a null value when there is none.
    static PeerJson HoldOf(const PeerJson& hold, const std::string& direct)
    {
        for (const PeerJson& row : Rows(hold))
            if (row.Str("Direct") == direct)
                return row;
        return {};
    }

    // Members are destroyed in reverse order: first the client, then the trade server with its
    // book, and the quote server after them. The book's callback reads the quote server, so that
    // one has to be declared before the trade server.
    std::vector<FuturesContract> contracts;
    TestQuoteServer quotes;
    TestTradeServer trade;
    std::unique_ptr<RawClient> client;
    std::string session, loginName;
    // Zero leaves the refusals off; the reject fixture below sets 2.
    int rejectEvery = 0;
};

// Every second order is refused by the exchange.
class FuturesBookRejectTest : public FuturesBookTest {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which hands the value to the book and then gives the
        // book away.
        rejectEvery = 2;
        FuturesBookTest::SetUp();
    }
};

// Checks in two passes: every listed key must be there as a string, and then no member at all,
// listed or not, may have another type. A number slipped in under a new name is caught by the
// second pass.
void ExpectAllStrings(const PeerJson& object, const std::vector<std::string>& keys, const std::string& what)
{
    for (const std::string& key : keys) {
        const PeerJson* v = object.Find(key);
        EXPECT_TRUE(v && v->type == PeerJson::Type::String) << what << " lacks the string " << key;
    }
    for (const auto& [key, value] : object.members)
        EXPECT_EQ(value.type, PeerJson::Type::String) << what << "." << key;
}

// Used both for rows of the "Order" query and for order pushes, so the two have to carry the same
// members.
const std::vector<std::string> kOrderMembers = {"CommodityNo", "ContractNo", "OrderType", "Direct",   "Offset",
                                                "OrderPrice",  "OrderVol",   "OrderId",   "SystemNo", "InsertDateTime",
                                                "OrderState",  "MatchPrice", "MatchVol",  "ErrorText", "Remark",
                                                "Name",        "Decimal"};
// A deal push has to bring "MatchFee" and "Deposit" as well, which the test of the "Match" query
// does not ask of its rows.
const std::vector<std::string> kDealPushMembers = {"CommodityNo", "ContractNo", "Direct",   "Offset",
                                                   "SystemNo",    "MatchNo",    "MatchPrice", "MatchVol",
                                                   "MatchFee",    "MatchDateTime", "OrderId", "Deposit",
                                                   "AddOne",      "Name",       "Decimal"};
// The funds push names its amounts differently from the "Money" query, for example "CurAvailable"
// against "Available", so the two need separate lists.
const std::vector<std::string> kMoneyPushMembers = {
    "Rate",        "CurrencyNo",    "Fees",           "Senior",         "Deposits",   "InBalance",
    "FrozenFees",  "OutBalance",    "InitBalance",    "InitEquity",     "CloseProfit", "FrozenBalance",
    "PositionProfit", "FrozenDeposits", "CurBalance", "CurEquity",      "CurAvailable"};

TEST_F(FuturesBookTest, SampleAccountLogsInWithItsDigestOnly)
{
    EXPECT_EQ(loginName, "期货测试甲");
    // A fresh connection, so the refused login does not touch the fixture's own session.
    RawClient wrong(trade.Port());
    EXPECT_TRUE(Login(wrong, kAccount, kPassword).empty());   // the clear text is not the digest
    RawClient second(trade.Port());
    EXPECT_FALSE(Login(second, "F80002", FuturesBook::Md5Hex("futures2")).empty());
    EXPECT_TRUE(trade.Errors().empty());
}

TEST_F(FuturesBookTest, EveryQueryCarriesItsMembersAsStrings)
{
    // The subscription is answered with the server's notice (kind 6).
    EXPECT_EQ(Ask("PushInsert", "\"account_mac\":\"\"").Str("errno"), "0");
    std::vector<Push> notice = Pushes();
    ASSERT_EQ(Kinds(notice), (std::vector<int>{6}));
    EXPECT_FALSE(notice[0].json.Str("Message").empty());
    // Gives the order, deal and position queries a row each; the loop below requires at least one
    // row before it checks the members.
    Fill("CL2701", "B", 1, "O");
    struct Case {
        const char* word;
        std::string members;
        std::vector<std::string> rowKeys;   // of each "list" row; empty: the body itself
        std::vector<std::string> bodyKeys;
    };
    const std::vector<Case> cases = {
        {"Money", "", {"CurrencyNo", "TradeRate", "PreEquity", "Equity", "Available", "Senior", "InSenior",
                       "CashInValue", "CashOutValue", "FrozenCashOut", "Fee", "FrozenFee", "Deposit",
                       "FrozenDeposit", "CloseProfit", "PositionProfit"}, {}},
        {"Order", "", kOrderMembers, {}},
        {"Match", "", {"CommodityNo", "ContractNo", "Direct", "Offset", "SystemNo", "MatchNo", "MatchPrice",
                       "MatchVol", "MatchDateTime", "OrderId", "AddOne", "Name", "Decimal"}, {}},
        {"Hold", "", {"CommodityNo", "ContractNo", "Direct", "Name", "TradePrice", "Deposit", "TradeVol",
                      "FrozenVol", "Decimal"}, {}},
        {"MaxQty", "\"code\":\"CL01\"", {}, {"buy_qty", "sell_qty", "open_buy_qty", "open_sell_qty"}},
        {"Quote", "\"stock_code\":\"CL2701\",\"market\":\"纽约期货\"", {},
         {"lot_size", "now_price", "high_price", "low_price", "close_price", "prev_closeprice", "open_price"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PeerJson answer = Ask(c.word, c.members);
        EXPECT_EQ(answer.Str("errno"), "0");
        EXPECT_EQ(answer.Str("message"), "成功");
        // No row keys means the answer has no list, and the values are looked up in the body
        // itself.
        if (c.rowKeys.empty()) {
            for (const std::string& key : c.bodyKeys)
                EXPECT_EQ(answer.Find("body")->Find(key)->type, PeerJson::Type::String) << key;
            continue;
        }
        ASSERT_FALSE(Rows(answer).empty());
        for (const PeerJson& row : Rows(answer))
            ExpectAllStrings(row, c.rowKeys, c.word);
    }

    std::vector<std::string> currencies;
    for (const PeerJson& row : Rows(Ask("Money")))
        currencies.push_back(row.Str("CurrencyNo"));
    EXPECT_EQ(currencies, (std::vector<std::string>{"USD", "HKD", "Base"}));

    PeerJson quote = Ask("Quote", "\"stock_code\":\"CL01\",\"market\":\"纽约期货\"");
    ASSERT_EQ(quote.Find("body")->Find("buy")->items.size(), 10u);
    ASSERT_EQ(quote.Find("body")->Find("sell")->items.size(), 10u);
    // With CL last at 70.00 the first sell level is one 0.01 step above it, and the tenth buy
    // level is ten steps below it, at 69.90.
    EXPECT_EQ(quote.Find("body")->Find("sell")->items[0].Str("sell_price"), "70.01");
    EXPECT_EQ(quote.Find("body")->Find("buy")->items[9].Str("buy_price"), "69.90");

    // "CL:1000:美原油" under its exchange; ContractListEx names "CL2701".
    PeerJson contractList = Ask("ContractList");
    const PeerJson* list = contractList.Find("body");
    ASSERT_TRUE(list && list->Find("纽约期货"));
    EXPECT_EQ(list->Find("纽约期货")->items[0].text, "CL:1000:美原油");
    std::vector<std::string> listed = Ask("ContractListEx").Find("body")->Keys();
    EXPECT_EQ(listed, (std::vector<std::string>{"HSI2701", "MHI2701", "CL2701", "NG2701", "GC2701", "SI2701",
                                                "CN2701"}));
    // The message is built only on failure, so front() is reached only when there is an error to
    // show.
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookTest, CrossingOrderFillsAtTheQuoteOfTheMomentAndPushesInOrder)
{
    SetQuote("CL", 71.10f, 71.13f);
    // The limit of 71.20 is above the ask of 71.13, so the order fills at once, and at the ask,
    // not at its own limit.
    PeerJson answer = Ask("OrderInsert", Order("CL01", "2", "B", "71.20", 2, "O"));
    ASSERT_EQ(answer.Str("errno"), "0");
    std::string id = answer.Find("body")->Str("order_id");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    ExpectAllStrings(pushes[0].json, kOrderMembers, "new order");
    EXPECT_EQ(pushes[0].json.Str("OrderId"), id);
    // State "2" is an accepted order with nothing filled yet; the same order comes again after its
    // deal with state "B", completely filled.
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "2");
    EXPECT_TRUE(std::regex_match(pushes[0].json.Str("InsertDateTime"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    ExpectAllStrings(pushes[1].json, kDealPushMembers, "deal");
    EXPECT_EQ(pushes[1].json.Str("MatchPrice"), "71.13");
    EXPECT_EQ(pushes[1].json.Str("MatchFee"), "10.00");
    EXPECT_EQ(pushes[2].json.Str("OrderState"), "B");
    EXPECT_EQ(pushes[2].json.Str("MatchPrice"), "71.13");
    EXPECT_EQ(pushes[2].json.Str("MatchVol"), "2");
    ExpectAllStrings(pushes[3].json, kMoneyPushMembers, "funds");
    EXPECT_EQ(pushes[3].json.Str("CurrencyNo"), "USD");
    // The margin for both lots, 6000.00 each; the fee above is likewise for two lots, 5.00 each.
    EXPECT_EQ(pushes[3].json.Str("Deposits"), "12000.00");

    PeerJson held = HoldOf(Ask("Hold"), "B");
    EXPECT_EQ(held.Str("TradeVol"), "2");
    EXPECT_EQ(held.Str("TradePrice"), "71.13");

    // A sell takes the bid the quote shows now.
    SetQuote("CL", 72.40f, 72.45f);
    // Closes under the name CL2701 what was opened as CL01. The limit of 72.00 is below the new
    // bid, so the bid is what it gets.
    Ask("OrderInsert", Order("CL2701", "2", "S", "72.00", 1, "C"));
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    EXPECT_EQ(pushes[1].json.Str("MatchPrice"), "72.40");
    // Sold at 72.40 and bought at 71.13: 1.27 × 1 lot × 1000.
    EXPECT_EQ(pushes[3].json.Str("CloseProfit"), "1270.00");
    EXPECT_TRUE(trade.Errors().empty());
}

TEST_F(FuturesBookTest, RestingCloseFreezesUntilItsCancel)
{
    Fill("GC01", "B", 3, "O");
    // The limit is far above the market, so the close rests and keeps 2 of the 3 lots frozen. One
    // lot is then left to sell, until the cancel frees the others.
    PeerJson answer = Ask("OrderInsert", Order("GC01", "2", "S", "9999.0", 2, "C"));
    std::string id = answer.Find("body")->Str("order_id");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "2");
    EXPECT_EQ(HoldOf(Ask("Hold"), "B").Str("FrozenVol"), "2");
    EXPECT_EQ(Ask("MaxQty", "\"code\":\"GC01\"").Find("body")->Str("sell_qty"), "1");

    ASSERT_EQ(Ask("OrderDelete", "\"order_id\":\"" + id + "\"").Str("errno"), "0");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    // State "9" is a cancelled order. It is final, which is why the second cancel further down has
    // to be refused.
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "9");
    EXPECT_EQ(HoldOf(Ask("Hold"), "B").Str("FrozenVol"), "0");
    EXPECT_EQ(Ask("MaxQty", "\"code\":\"GC01\"").Find("body")->Str("sell_qty"), "3");

    // Final now: a second cancel is refused and changes nothing.
    PeerJson again = Ask("OrderDelete", "\"order_id\":\"" + id + "\"");
    EXPECT_NE(again.Str("errno"), "0");
    EXPECT_FALSE(again.Str("message").empty());
    EXPECT_TRUE(Pushes().empty());
}

TEST_F(FuturesBookTest, OverCloseReversesAndACloseOfNothingFails)
{
    Fill("HSI01", "B", 2, "O");
    // Five lots sold against two held: the first deal closes 2 and the second opens 3 the other
    // way. Both belong to one order, hence two deals between its two order pushes.
    Ask("OrderInsert", Order("HSI01", "1", "S", "0", 5, "C"));
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 3, 2, 1}));
    EXPECT_EQ(pushes[1].json.Str("Offset"), "C");
    EXPECT_EQ(pushes[1].json.Str("MatchVol"), "2");
    EXPECT_EQ(pushes[2].json.Str("Offset"), "O");
    EXPECT_EQ(pushes[2].json.Str("MatchVol"), "3");
    PeerJson hold = Ask("Hold");
    ASSERT_EQ(Rows(hold).size(), 1u);
    EXPECT_EQ(Rows(hold)[0].Str("Direct"), "S");
    EXPECT_EQ(Rows(hold)[0].Str("TradeVol"), "3");

    PeerJson answer = Ask("OrderInsert", Order("MHI01", "1", "B", "0", 1, "C"));
    // The command is accepted and the failure arrives as a push with state "A". An "errno" of "0"
    // therefore does not mean that the order stands.
    EXPECT_EQ(answer.Str("errno"), "0");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "A");
    EXPECT_FALSE(pushes[0].json.Str("ErrorText").empty());
}

TEST_F(FuturesBookTest, MaxQtyAgreesWithMoneyAndHold)
{
    Fill("CN01", "S", 4, "O");
    const FuturesContract& cn = Contract("CN");
    double available = 0;
    for (const PeerJson& row : Rows(Ask("Money")))
        if (row.Str("CurrencyNo") == "USD")
            available = std::atof(row.Str("Available").c_str());
    PeerJson maxQty = Ask("MaxQty", "\"code\":\"CN2701\"");
    const PeerJson* body = maxQty.Find("body");
    // Each new lot needs its deposit and its fee, and the conversion to int drops the fraction,
    // since part of a lot cannot be opened. The available funds are read after the fill, so the
    // deposit already bound is not counted.
    EXPECT_EQ(body->Str("open_buy_qty"), std::to_string(int(available / (cn.deposit + cn.fee))));
    EXPECT_EQ(body->Str("open_sell_qty"), body->Str("open_buy_qty"));
    // "buy_qty" is what a buy can close, here the 4 lots sold short; with nothing bought,
    // "sell_qty" is 0.
    EXPECT_EQ(body->Str("buy_qty"), HoldOf(Ask("Hold"), "S").Str("TradeVol"));
    EXPECT_EQ(body->Str("sell_qty"), "0");
}

TEST_F(FuturesBookTest, PasswordChangeNeedsTheOldDigestAndTakesEffect)
{
    // Both passwords are sent as digests. The first attempt gives a wrong old one and must leave
    // the stored digest alone, or the second attempt could not succeed.
    std::string fresh = FuturesBook::Md5Hex("new-secret");
    PeerJson wrong = Ask("ChangePassword", "\"old_password\":\"" + FuturesBook::Md5Hex("guess")
                                               + "\",\"new_password\":\"" + fresh + "\"");
    EXPECT_NE(wrong.Str("errno"), "0");
    EXPECT_EQ(wrong.Str("message"), "ERR001");
    PeerJson right = Ask("ChangePassword", "\"old_password\":\"" + FuturesBook::Md5Hex(kPassword)
                                               + "\",\"new_password\":\"" + fresh + "\"");
    EXPECT_EQ(right.Str("errno"), "0");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{5}));
    EXPECT_EQ(pushes[0].json.Str("AccountNo"), kAccount);
    // Tried on new connections, because the fixture's client is already logged in and would not
    // show which digest is accepted now.
    RawClient old(trade.Port());
    EXPECT_TRUE(Login(old, kAccount, FuturesBook::Md5Hex(kPassword)).empty());
    RawClient now(trade.Port());
    EXPECT_FALSE(Login(now, kAccount, fresh).empty());
}

TEST_F(FuturesBookTest, ConditionsAndStopsPushTheirChanges)
{
    const std::string condition = "\"contract_no\":\"CL2701\",\t\t\t\t\"order_side\":\"B\",\"order_offset\":\"O\","
                                  "\"order_price\":\"市价\",\t\t\t\t\"order_qty\":2,\"cond1\":1,\"cond2\":1,"
                                  "\"cond3\":\"75.50\",\"order_mode\":\"0\","
                                  "\"stop_loss\":{\"stop_price\":5,\"profit_price\":10,\"float_price\":0}";
    PeerJson answer = Ask("CondInsert", condition);
    ASSERT_EQ(answer.Str("errno"), "0");
    std::string id = answer.Find("body")->Str("cond_id");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{8}));
    EXPECT_EQ(pushes[0].json.Str("CondId"), id);
    EXPECT_EQ(pushes[0].json.Str("CondPrice"), "75.50");
    EXPECT_EQ(Rows(Ask("Cond")).at(0).Str("CondState"), "0");

    // State 3 pauses the condition and is pushed back as the trigger value.
    Ask("CondUpdate", "\"cond_id\":\"" + id + "\",\"cond_state\":3");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7}));
    EXPECT_EQ(pushes[0].json.Str("CondId"), id);
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "3");

    // State 4 fires the condition at once, although the price has not reached 75.50: the change of
    // state is followed by the pushes of a normal two-lot fill.
    Ask("CondUpdate", "\"cond_id\":\"" + id + "\",\"cond_state\":4");
    EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{7, 2, 3, 2, 1}));
    EXPECT_EQ(HoldOf(Ask("Hold"), "B").Str("TradeVol"), "2");

    // This test runs no tick, so the stop changes only through the commands sent for it here.
    answer = Ask("LossInsert", "\"contract_no\":\"CL2701\",\"order_mode\":\"1\",\"order_side\":\"S\",\"order_qty\":2,"
                               "\"stop_price\":\"69.00\",\"profit_price\":\"80.00\",\"float_price\":\"\"");
    ASSERT_EQ(answer.Str("errno"), "0");
    std::string loss = answer.Find("body")->Str("loss_id");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{9}));
    EXPECT_EQ(pushes[0].json.Str("LossId"), loss);
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "0");
    EXPECT_EQ(pushes[0].json.Str("StopPrice"), "69.00");

    Ask("LossAmend", "\"contract_no\":\"CL2701\",\"order_qty\":1,\"order_side\":\"S\",\"order_mode\":\"1\","
                     "\"stop_price\":\"68.00\",\"profit_price\":\"80.00\",\"float_price\":\"\",\"loss_id\":\"" + loss + "\"");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{9}));
    // Kind 9 serves for both storing and amending: trigger "0" is a new stop, "3" an amended one.
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "3");
    EXPECT_EQ(Rows(Ask("Loss", "\"status\":1")).at(0).Str("LossVol"), "1");

    // State 2 removes the stop, so it also disappears from the list asked for with status 1.
    Ask("LossUpdate", "\"loss_id\":\"" + loss + "\",\"loss_state\":2");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7}));
    EXPECT_EQ(pushes[0].json.Str("LossId"), loss);
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "2");
    EXPECT_TRUE(Rows(Ask("Loss", "\"status\":1")).empty());
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookTest, SettingsAreKeptPerAccount)
{
    // The "type" member picks the action for these settings: 1 stores, 0 reads back and 2 resets.
    ASSERT_EQ(Ask("SetLoss", "\"type\":1,\t\t\t\"loss1\":3,\"price1\":1,\"order1\":2,\"loss2\":4,\"price2\":0,\"order2\":3")
                  .Str("errno"), "0");
    PeerJson settings = Ask("SetLoss", "\"type\":0");
    const PeerJson* loss = settings.Find("body");
    EXPECT_EQ(loss->Str("loss1"), "3");
    EXPECT_EQ(loss->Str("order1"), "2");
    EXPECT_EQ(loss->Str("loss2"), "4");
    EXPECT_EQ(loss->Str("order2"), "3");

    Ask("SetAutoLoss", "\"type\":1,\t\t\t\"Loss\":[{\"commodity\":\"CL\",\"side\":\"B\",\"loss1\":5,\"loss2\":8,\"loss3\":0}]");
    PeerJson autoLoss = Ask("SetAutoLoss", "\"type\":0");
    ASSERT_EQ(Rows(autoLoss).size(), 1u);
    EXPECT_EQ(Rows(autoLoss)[0].Str("loss2"), "8");

    // Three ticks over the last price: a buy of CL at 70.03 crosses the ask.
    Ask("SetPrice", "\"type\":1,\"price_type\":0,\t\t\t\t\"price\":[{\"commodity\":\"CL\",\"loss1\":3,\"loss2\":-2}]");
    EXPECT_EQ(Ask("SetPrice", "\"type\":0").Find("body")->Find("list")->items.at(0).Str("loss1"), "3");
    // The word in place of a price makes the book work one out from the stored setting: 70.00 plus
    // 3 × 0.01 is 70.03. The deal is still made at the ask of 70.01.
    Ask("OrderInsert", Order("CL01", "2", "B", "OverPriced", 1, "O"));
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("OrderPrice"), "70.03");
    EXPECT_EQ(pushes[1].json.Str("MatchPrice"), "70.01");

    Ask("SetPrice", "\"type\":2");
    EXPECT_TRUE(Ask("SetPrice", "\"type\":0").Find("body")->Find("list")->items.empty());
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookTest, SettlementListsTheDaysDealsAndPositions)
{
    Fill("SI01", "B", 2, "O");
    // Sells one of the two lots, so the day has two deals but a position of only one lot.
    Fill("SI01", "S", 1, "C");
    std::string today = "\"date\":\"" + Today() + "\",\"type\":\"0\"";
    std::vector<PeerJson> deals = Rows(Ask("SettDeal", today));
    ASSERT_EQ(deals.size(), 2u);
    EXPECT_TRUE(std::regex_match(deals[0].Str("deal_time"), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(deals[1].Str("openclose"), "C");
    ExpectAllStrings(deals[1], {"deal_time", "exchange", "contract", "side", "openclose", "price", "qty", "turnover",
                                "fee", "closeprofit", "no", "open_time", "open_price", "prev_settprice"}, "deal");
    std::vector<PeerJson> positions = Rows(Ask("SettPosition", today));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].Str("qty"), "1");
    std::vector<PeerJson> money = Rows(Ask("SettMoney", today));
    // One row for each currency and a last one for the base currency, as in the "Money" query.
    ASSERT_EQ(money.size(), 3u);
    EXPECT_EQ(money[2].Str("CurrencyNo"), "Base");
    EXPECT_TRUE(Rows(Ask("SettDeal", "\"date\":\"20000101\",\"type\":\"0\"")).empty());
}

TEST_F(FuturesBookTest, BadBodiesChangeNothing)
{
    struct Case {
        const char* word;
        std::string body;
        // True where the body breaks the form: cut-off JSON, missing members, a number sent as a
        // string or the reverse. An unknown contract or an unusable price is refused as well, but
        // is not logged as an error.
        bool protocolError;
    };
    const std::vector<Case> cases = {
        {"OrderInsert", "{\"account_id\":", true},
        {"OrderInsert", Body("\"contract_no\":\"CL01\",\"order_type\":\"1\""), true},
        {"OrderInsert", Body("\"contract_no\":\"XX01\",\"order_mode\":\"0\",\"order_type\":\"1\",\"order_side\":\"B\","
                             "\"order_price\":\"0\",\"order_qty\":1,\"order_offset\":\"O\",\"stop_price\":0,"
                             "\"float_price\":0,\"profit_price\":0"), false},
        {"OrderInsert", Body("\"contract_no\":\"CL01\",\"order_mode\":\"0\",\"order_type\":\"1\",\"order_side\":\"B\","
                             "\"order_price\":\"0\",\"order_qty\":\"1\",\"order_offset\":\"O\",\"stop_price\":0,"
                             "\"float_price\":0,\"profit_price\":0"), true},
        {"OrderInsert", Body(Order("CL01", "2", "B", "abc", 1, "O")), false},
        {"OrderDelete", Body("\"order_id\":7"), true},
        {"CondUpdate", Body("\"cond_id\":\"1\",\"cond_state\":\"3\""), true},
        {"SetLoss", Body("\"type\":1,\"loss1\":3"), true},
        {"Money", "[1,2]", true},
    };
    // Taken before the bad commands, to be compared with the funds after them.
    std::string money = Ask("Money").Find("body")->Find("list")->items[0].Str("Available");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        size_t errors = trade.Errors().size();
        PeerJson answer = AskRaw(c.word, c.body);
        EXPECT_NE(answer.Str("errno"), "0");
        EXPECT_FALSE(answer.Str("message").empty());
        EXPECT_TRUE(Pushes().empty());
        // The list only grows, so each case is measured against its size just before the command.
        EXPECT_EQ(trade.Errors().size(), errors + (c.protocolError ? 1 : 0));
    }
    EXPECT_TRUE(Rows(Ask("Order")).empty());
    EXPECT_EQ(Ask("Money").Find("body")->Find("list")->items[0].Str("Available"), money);
}

TEST_F(FuturesBookTest, ScriptedAnswersAndHeldAnswersComeFirst)
{
    trade.SetAnswer("Money", "{\"errno\":\"5\",\"message\":\"scripted\"}");
    EXPECT_EQ(Ask("Money").Str("message"), "scripted");

    trade.SetHoldAnswers(true);
    // Sent without Ask, which would wait for an answer that is being held back.
    client->Send("DMR/Sub/OrderInsert\n\n" + Body(Order("NG01", "1", "B", "0", 1, "O")));
    std::string text;
    // Neither the answer nor a push may come while answers are held; after the release the answer
    // has to arrive before the pushes.
    EXPECT_FALSE(client->Receive(text, kQuietMs));
    ASSERT_TRUE(trade.ReleaseAnswer());
    ASSERT_TRUE(client->Receive(text));
    EXPECT_EQ(text.rfind("{\"errno\":\"0\"", 0), 0u);
    EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{2, 3, 2, 1}));
}

TEST_F(FuturesBookTest, LargeOrdersFillInPartsOverTicksAndEndPartCancelledOrExpired)
{
    // Two lots shown at the ask: a market buy of 5 takes them now and the
    // rest over the next ticks, at the asks of their moments.
    SetQuote("CL", 70.00f, 70.02f, 2, 2);
    ASSERT_EQ(Ask("OrderInsert", Order("CL01", "1", "B", "0", 5, "O")).Str("errno"), "0");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "2");
    EXPECT_EQ(pushes[1].json.Str("MatchVol"), "2");
    // State "4" is a part fill. The kinds are those of a complete fill, so only the state and the
    // matched volume tell them apart.
    EXPECT_EQ(pushes[2].json.Str("OrderState"), "4");
    EXPECT_EQ(pushes[2].json.Str("MatchVol"), "2");
    EXPECT_EQ(HoldSum("B", "TradeVol"), 2);

    // No volumes are given, so two lots are still shown. Each tick can take them anew: 2 at once,
    // 2 now and the last 1 at the tick after.
    SetQuote("CL", 70.02f, 70.04f);
    pushes = Tick();
    // The order is already known to the client, so a fill on a tick starts with the deal and has
    // no order push before it.
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("MatchPrice"), "70.04");
    EXPECT_EQ(pushes[1].json.Str("OrderState"), "4");
    EXPECT_EQ(pushes[1].json.Str("MatchVol"), "4");
    // (2 × 70.02 + 2 × 70.04) / 4 = 70.03, while the deal itself shows its own price of 70.04.
    EXPECT_EQ(pushes[1].json.Str("MatchPrice"), "70.03") << "the average of the fills";
    pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("MatchVol"), "1");
    EXPECT_EQ(pushes[1].json.Str("OrderState"), "B");
    EXPECT_EQ(pushes[1].json.Str("MatchVol"), "5");
    EXPECT_EQ(HoldSum("B", "TradeVol"), 5);
    EXPECT_EQ(Rows(Ask("Match")).size(), 3u);
    EXPECT_TRUE(Tick().empty()) << "nothing works and the quote stands";

    // A close of 5 against 2 at the bid fills 2; the 3 it still holds are
    // given back when it is cancelled ("9", with the matched volume).
    ASSERT_EQ(Ask("OrderInsert", Order("CL01", "2", "S", "69.00", 5, "C")).Str("errno"), "0");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 3, 2, 1}));
    const std::string closing = pushes[0].json.Str("OrderId");
    EXPECT_EQ(pushes[1].json.Str("Offset"), "C");
    EXPECT_EQ(pushes[2].json.Str("OrderState"), "4");
    EXPECT_EQ(HoldSum("B", "TradeVol"), 3);
    // Of the 5 lots, 2 are sold and gone. The 3 that remain are all frozen, because the unfilled
    // rest of the close still claims them.
    EXPECT_EQ(HoldSum("B", "FrozenVol"), 3);
    ASSERT_EQ(Ask("OrderDelete", "\"order_id\":\"" + closing + "\"").Str("errno"), "0");
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "9");
    EXPECT_EQ(pushes[0].json.Str("MatchVol"), "2");
    EXPECT_EQ(HoldSum("B", "FrozenVol"), 0);
    EXPECT_EQ(Ask("MaxQty", "\"code\":\"CL01\"").Find("body")->Str("sell_qty"), "3");

    // A resting order ends with the day ("9").
    ASSERT_EQ(Ask("OrderInsert", Order("CL01", "2", "B", "60.00", 1, "O")).Str("errno"), "0");
    EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{2, 1}));
    // Only the resting order is affected: it is pushed as cancelled, followed by the funds, just
    // as after an "OrderDelete".
    trade.EndOfDay();
    pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2, 1}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "9");
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookTest, FundsFollowTheQuoteAndWarnAtTheRiskLine)
{
    Fill("CL01", "B", 2, "O");
    EXPECT_TRUE(Tick().empty()) << "the quote stands: nothing to push";
    SetQuote("CL", 71.00f, 71.02f);
    std::vector<Push> pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{1}));
    EXPECT_EQ(pushes[0].json.Str("CurrencyNo"), "USD");
    // Bought at 70.01, the last now 71.01: 1.00 × 2 lots × 1000.
    EXPECT_EQ(pushes[0].json.Str("PositionProfit"), "2000.00");
    // The query has to report the same floating profit as the push, or the client would show two
    // figures for one position.
    for (const PeerJson& row : Rows(Ask("Money")))
        if (row.Str("CurrencyNo") == "USD")
            EXPECT_EQ(row.Str("PositionProfit"), "2000.00");

    // 14 lots of HSI bind 84% of the HKD equity: 10 lots now (the volume
    // shown), 4 at the next tick, and with them the warning, once.
    ASSERT_EQ(Ask("OrderInsert", Order("HSI01", "1", "B", "0", 14, "O")).Str("errno"), "0");
    EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{2, 3, 2, 1}));
    pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{3, 2, 1, 4}));
    EXPECT_EQ(pushes[3].json.Str("CurrencyNo"), "HKD");
    EXPECT_FALSE(pushes[3].json.Str("RiskRatio").empty());
    // The risk stays above the line, but the warning is not repeated while nothing changes.
    EXPECT_TRUE(Tick().empty());
}

TEST_F(FuturesBookTest, ConditionsFireWhenTheQuoteOrTheirTimeComes)
{
    // Only the trigger varies, so price and time conditions share the rest of the body. The zero
    // stop prices ask for no stop with the fill.
    auto condition = [&](const std::string& trigger) {
        return "\"contract_no\":\"CL2701\",\t\t\t\t\"order_side\":\"B\",\"order_offset\":\"O\","
               "\"order_price\":\"市价\",\t\t\t\t\"order_qty\":1," + trigger + ",\"order_mode\":\"0\","
               "\"stop_loss\":{\"stop_price\":0,\"profit_price\":0,\"float_price\":0}";
    };
    // Each answer is followed by its push.
    auto insert = [&](const std::string& trigger) {
        // Reads the answer first and then drains its one push, so that the next tick shows only
        // what the tick itself causes.
        const std::string id = Ask("CondInsert", condition(trigger)).Find("body")->Str("cond_id");
        EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{8}));
        return id;
    };
    const std::string atOrAbove = "\"cond1\":1,\"cond2\":1,\"cond3\":\"70.50\"";
    const std::string waiting = insert(atOrAbove);
    const std::string paused = insert(atOrAbove);
    Ask("CondUpdate", "\"cond_id\":\"" + paused + "\",\"cond_state\":3");
    EXPECT_EQ(Kinds(Pushes()), (std::vector<int>{7}));
    EXPECT_TRUE(Tick().empty()) << "the last price is still 70.00";

    // The last price becomes 70.50, exactly the threshold, so this also shows that reaching it is
    // enough. The paused condition has the same trigger and must stay silent.
    SetQuote("CL", 70.49f, 70.51f);
    std::vector<Push> pushes = Tick();
    // The trigger is announced first, and then the order it places goes through the usual four
    // pushes.
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7, 2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("CondId"), waiting);
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "1");
    EXPECT_FALSE(pushes[0].json.Str("TriggerTime").empty());
    EXPECT_EQ(pushes[1].json.Str("Direct"), "B");
    EXPECT_EQ(pushes[3].json.Str("OrderState"), "B");
    std::vector<PeerJson> held = Rows(Ask("Cond"));
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].Str("CondState"), "1");
    EXPECT_EQ(held[1].Str("CondState"), "3") << "a paused condition waits";
    EXPECT_TRUE(Tick().empty()) << "a fired condition fires once";
    // Nor does an amend arm it again: only a delete is taken.
    const PeerJson refused = Ask("CondAmend", "\"cond_id\":\"" + waiting + "\"," + condition(atOrAbove));
    EXPECT_NE(refused.Str("errno"), "0");
    EXPECT_EQ(refused.Str("message"), "条件单已触发：" + waiting);
    EXPECT_TRUE(Pushes().empty());
    EXPECT_EQ(Rows(Ask("Cond"))[0].Str("CondState"), "1");
    EXPECT_TRUE(Tick().empty());

    // A time condition whose time has passed fires at the next tick.
    insert("\"cond_time\":\"00:00:00\"");
    pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7, 2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "1");
    // One lot from the price condition and one from the time condition; the paused one has added
    // nothing.
    EXPECT_EQ(HoldSum("B", "TradeVol"), 2);
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookTest, StopsFireAfterTheirRunOfQuotesAndGoWithTheirPosition)
{
    // Two quotes in a row at the stop, then the bid; the take-profit at once,
    // at the market.
    ASSERT_EQ(Ask("SetLoss", "\"type\":1,\t\t\t\"loss1\":2,\"price1\":0,\"order1\":0,\"loss2\":1,\"price2\":0,\"order2\":3")
                  .Str("errno"), "0");
    Fill("CL01", "B", 3, "O");
    // An empty price switches that side of the stop off, so the same helper makes a pure stop-loss
    // or a pure take-profit. It also drains the push of the insert.
    auto stop = [&](int qty, const std::string& stopPrice, const std::string& profitPrice) {
        PeerJson answer = Ask("LossInsert", "\"contract_no\":\"CL01\",\"order_mode\":\"0\",\"order_side\":\"B\","
                                            "\"order_qty\":" + std::to_string(qty) + ",\"stop_price\":\"" + stopPrice
                                                + "\",\"profit_price\":\"" + profitPrice + "\",\"float_price\":\"\"");
        std::vector<Push> pushes = Pushes();
        EXPECT_EQ(Kinds(pushes), (std::vector<int>{9}));
        return answer.Find("body")->Str("loss_id");
    };
    // Two of the three lots are covered by the stop-loss and the third by the take-profit, so
    // firing one leaves a position for the other.
    const std::string loss = stop(2, "69.50", "");
    const std::string profit = stop(1, "", "72.00");

    SetQuote("CL", 69.40f, 69.42f);
    EXPECT_EQ(Kinds(Tick()), (std::vector<int>{1})) << "one quote at the stop is not yet two";
    // The quote has not moved since, but a second tick at or below the stop counts as the second
    // quote, so the stop fires.
    std::vector<Push> pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7, 2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("LossId"), loss);
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "1");
    EXPECT_EQ(pushes[0].json.Str("LossVol"), "2");
    // The stop was set for a bought position, so it sells to close, for its own quantity of 2 and
    // not for all 3 lots.
    EXPECT_EQ(pushes[1].json.Str("Direct"), "S");
    EXPECT_EQ(pushes[1].json.Str("Offset"), "C");
    EXPECT_EQ(pushes[1].json.Str("OrderVol"), "2");
    EXPECT_EQ(pushes[1].json.Str("OrderPrice"), "69.40") << "对手价: the bid";
    EXPECT_EQ(pushes[2].json.Str("MatchPrice"), "69.40");
    EXPECT_EQ(HoldSum("B", "TradeVol"), 1);

    // The last price is now 72.01, over the target of 72.00. The take-profit needs a run of one
    // only, so the first tick fires it.
    SetQuote("CL", 72.00f, 72.02f);
    pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7, 2, 3, 2, 1}));
    EXPECT_EQ(pushes[0].json.Str("LossId"), profit);
    EXPECT_EQ(pushes[1].json.Str("OrderType"), "1") << "市价";
    EXPECT_EQ(HoldSum("B", "TradeVol"), 0);
    std::vector<PeerJson> stops = Rows(Ask("Loss", "\"status\":1"));
    // Fired stops stay in the list with state "1", unlike one removed by command, so the amend
    // below has something to refuse.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].Str("LossState"), "1");
    EXPECT_EQ(stops[1].Str("LossState"), "1");
    // A fired stop is not armed again by an amend.
    const PeerJson refused = Ask("LossAmend", "\"contract_no\":\"CL01\",\"order_qty\":2,\"order_side\":\"B\","
                                              "\"order_mode\":\"0\",\"stop_price\":\"69.50\",\"profit_price\":\"\","
                                              "\"float_price\":\"\",\"loss_id\":\"" + loss + "\"");
    EXPECT_NE(refused.Str("errno"), "0");
    EXPECT_EQ(refused.Str("message"), "止损止盈单已触发：" + loss);
    EXPECT_TRUE(Pushes().empty());
    EXPECT_EQ(Rows(Ask("Loss", "\"status\":1")).at(0).Str("LossState"), "1");

    // A stop whose position is closed by hand goes at the next tick.
    Fill("CL01", "B", 1, "O");
    // 60.00 is far below the market, so this stop cannot fire by price; it goes only because its
    // position has gone.
    const std::string orphan = stop(1, "60.00", "");
    Fill("CL01", "S", 1, "C");
    pushes = Tick();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{7}));
    EXPECT_EQ(pushes[0].json.Str("LossId"), orphan);
    // The same trigger value as for a stop removed by command, so the client can treat both alike.
    EXPECT_EQ(pushes[0].json.Str("Trigger"), "2");

    // The reset gives what the settings tab shows for it: 1, 0, 3, 1, 0, 3.
    Ask("SetLoss", "\"type\":2");
    const PeerJson reset = Ask("SetLoss", "\"type\":0");
    const PeerJson* body = reset.Find("body");
    EXPECT_EQ(body->Str("loss1") + body->Str("price1") + body->Str("order1") + body->Str("loss2") + body->Str("price2")
                  + body->Str("order2"),
              "103103");
    EXPECT_TRUE(trade.Errors().empty()) << trade.Errors().front();
}

TEST_F(FuturesBookRejectTest, EverySecondOrderIsRefusedByTheExchange)
{
    Fill("CL01", "B", 1, "O");
    // The second order of this session: the command is accepted and the refusal follows as a
    // single push, with neither deal nor funds.
    ASSERT_EQ(Ask("OrderInsert", Order("CL01", "1", "B", "0", 1, "O")).Str("errno"), "0");
    std::vector<Push> pushes = Pushes();
    ASSERT_EQ(Kinds(pushes), (std::vector<int>{2}));
    EXPECT_EQ(pushes[0].json.Str("OrderState"), "A");
    EXPECT_EQ(pushes[0].json.Str("ErrorText"), FuturesBook::kExchangeRefusal);
    // The third order fills again, so the refusal affects only its own order. The first and the
    // third make the two lots counted below.
    Fill("CL01", "B", 1, "O");
    EXPECT_EQ(HoldSum("B", "TradeVol"), 2);
}

} // namespace
