/*
 * Drives one test through the futures requests, one after another, against a single book and a
 * single account. Configure builds the sample contracts, lists their markets on the quote server
 * and hands the book to the server; each step then fills in a request and passes it to Ask, which
 * returns the errno of the newest answer. State carries over between steps: settings are written
 * with type "1" and read back by a fresh request with type "0", and the requests after the
 * password change go on with the same account.
 */
#include "engine/JsonAnswer.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "trade/futures/AddConditionRequest.h"
#include "trade/futures/AddStopProfitRequest.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/ChangePwdRequest.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/OperationConditionRequest.h"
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

#include <ctime>
#include <memory>

using namespace futures;

namespace {

// Sample and Markets get the same date, so the contracts and their quotes agree. The settlement
// queries ask for Today() instead.
constexpr int32_t kTradeDate = 20261217;

// The local date as eight digits, such as "20310305" for 5 March 2031; with its terminator that
// takes 9 of the 16 chars.
std::string Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// The requests against the test server's futures book, which reads every
// body strictly and notes each member of a wrong type or missing as an error:
// a second, independent check of the bodies the golden table holds.
class BookRoundTripTest : public FuturesServerFixture {
protected:
    // The contracts come first, since both the markets and the book are made from them.
    void Configure() override
    {
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        // The lambda reads quotes through `this` whenever the book calls it, after Configure has
        // returned, so the quote server must be a member and not a local.
        auto book = std::make_unique<peers::FuturesBook>(contracts, [this](const peers::FuturesContract& c,
                                                                           peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
        // Must come before the move below, which leaves `book` null.
        AddSampleAccounts(*book, "F80001");
        server.AddBook(std::move(book));
    }

    // Commits the request for the futures account; its errno.
    template <class T>
    int Ask(T* request)
    {
        request->m_account = futuresAccount;
        // -100 stands for a request that could not be committed. Returning here also keeps back()
        // from being called on a list that may be empty.
        if (!Commit(request))
            return -100;
        return window.answers.back().errNo;
    }

    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;
};

} // namespace

TEST_F(BookRoundTripTest, EveryRequestIsReadByTheBookWithoutAProtocolError)
{
    // Stops the test here, as front() of an empty vector is undefined.
    ASSERT_FALSE(contracts.empty());
    const peers::FuturesContract& contract = contracts.front();
    const std::string code = contract.Code();

    EXPECT_EQ(Ask(new CPushInsertRequest), 0);
    for (CQueryRequest* query : std::initializer_list<CQueryRequest*> {
             new CQueryContractRequest, new CQueryMoneyRequest, new CQueryOrderRequest, new CQueryMatchRequest,
             new CQueryHoldRequest, new CQueryCondRequest, new CQueryLossRequest}) {
        // Copied before Ask, because the test holds no reference of its own to the query and does
        // not touch it afterwards.
        const std::string key = query->Key();
        EXPECT_EQ(Ask(query), 0) << key;
        // Besides the errno the window heard, the answer must be stored in the account under the
        // query's key and parse on its own.
        CJsonAnswer stored;
        EXPECT_TRUE(stored.Parse(futuresAccount.GetData(key))) << key;
        EXPECT_EQ(stored.Errno(), 0) << key;
    }

    auto* list = new CContractListInfoRequest;
    // A reference of the test's own, since it reads the request's members after Ask; the matching
    // Release comes once they are read. Requests sent without one are left alone after Ask.
    list->AddRef();
    EXPECT_EQ(Ask(list), 0);
    size_t found = 0;
    // Each match adds 1, so a missing contract (0) and a duplicate (2) both fail. Comparing the
    // commodity as well as the joined code rejects a wrong split: "C" + "L1906" joins to the same
    // text as "CL" + "1906".
    for (const tagCommodityInfo& entry : list->contracts)
        found += entry.commodity == contract.commodity && entry.commodity + entry.contract == contract.Listed();
    EXPECT_EQ(found, 1u) << contract.Listed();
    list->Release();

    auto* quote = new CStockNowRequest;
    quote->AddRef();
    quote->stock_code = code;
    quote->market = contract.exchange;
    EXPECT_EQ(Ask(quote), 0);
    EXPECT_GT(quote->snapshot.lastPrice, 0);
    quote->Release();

    auto* qty = new CQueryMaxQtyRequest;
    qty->code = code;
    EXPECT_EQ(Ask(qty), 0);

    auto* order = new CEntrustRequest(TFlavour::Futures());
    order->action = 0;
    order->contract_no = code;
    order->order_mode = "0";
    order->order_type = "1";
    order->order_side = "B";
    order->order_offset = "O";
    order->order_price = "0";
    order->order_qty = 1;
    order->stop_price = 5;
    EXPECT_EQ(Ask(order), 0);
    auto* cancel = new CEntrustRequest(TFlavour::Futures());
    // Action 1 needs just the order id here, while action 0 above carries a whole order.
    cancel->action = 1;
    cancel->order_id = "no such order";
    EXPECT_NE(Ask(cancel), 0); // refused as the user's fault, read without a protocol error

    auto* pwd = new CChangePwdRequest;
    pwd->old_password = peers::FuturesBook::Md5Hex("wrong");
    pwd->new_password = peers::FuturesBook::Md5Hex("futures9");
    EXPECT_NE(Ask(pwd), 0);
    // The text pins the refusal to the old password rather than to some other error. The change
    // that follows, from "futures1", shows that the refused one altered nothing.
    EXPECT_EQ(window.answers.back().message, "旧的登录密码不正确！");
    pwd = new CChangePwdRequest;
    pwd->old_password = peers::FuturesBook::Md5Hex("futures1");
    pwd->new_password = peers::FuturesBook::Md5Hex("futures9");
    EXPECT_EQ(Ask(pwd), 0);

    for (CQuerySettRequest* sett : std::initializer_list<CQuerySettRequest*> {
             new CQuerySettMoneyRecordRequest, new CQuerySettDealRecordRequest, new CQuerySettPosDetailRequest}) {
        sett->date = Today();
        sett->type = "0";
        // Kept for the failure message, as the request is not read after Ask.
        const std::string name = sett->m_name;
        EXPECT_EQ(Ask(sett), 0) << name;
    }

    for (const char* condTime : {"", "14:30:00"}) {
        auto* cond = new CAddConditionRequest;
        cond->contract_no = code;
        cond->order_side = "B";
        cond->order_offset = "O";
        cond->order_price = "0";
        cond->order_qty = "1";
        // The one member that differs between the two passes.
        cond->cond_time = condTime;
        cond->cond1 = "1";
        cond->cond2 = "2";
        cond->cond3 = "1";
        cond->order_mode = "0";
        cond->stop_price = "3";
        EXPECT_EQ(Ask(cond), 0) << condTime;
    }
    auto* state = new COperationConditionRequest;
    state->cond_id = "no such condition";
    state->cond_state = "3";
    // The errno is not checked: the id names no condition, and what counts is that the body is
    // sent and read.
    Ask(state);

    auto* stop = new CAddStopProfitRequest;
    stop->contract_no = code;
    stop->order_side = "S";
    stop->order_qty = "1";
    stop->order_mode = "1";
    stop->stop_price = "1";
    Ask(stop);
    for (const char* price : {"2", "0"}) {
        stop = new CAddStopProfitRequest;
        // Unlike the request above, these two name an existing stop by id, one the book does not
        // have; only the price differs between them.
        stop->loss_id = "no such stop";
        stop->contract_no = code;
        stop->order_side = "S";
        stop->order_qty = "1";
        stop->order_mode = "1";
        stop->stop_price = price;
        Ask(stop);
    }

    auto* autoSet = new CAutoStopLossSetRequest;
    autoSet->type = "1";
    autoSet->commodity = contract.commodity;
    autoSet->side = "B";
    autoSet->loss1 = "5";
    autoSet->loss2 = "6";
    autoSet->loss3 = "0";
    EXPECT_EQ(Ask(autoSet), 0);
    // A new request, so the settings found in it come from the answer and not from the values set
    // above.
    auto* autoRead = new CAutoStopLossSetRequest;
    autoRead->AddRef();
    autoRead->type = "0";
    EXPECT_EQ(Ask(autoRead), 0);
    bool seen = false;
    // Other rows may be listed too; one that matches is enough.
    for (const TAutoStopLossSetting& s : autoRead->settings)
        seen = seen || (s.commodity == contract.commodity && s.side == "B" && s.loss1 == "5" && s.loss2 == "6");
    EXPECT_TRUE(seen);
    autoRead->Release();

    auto* rules = new CStopLossSetRequest;
    rules->type = "1";
    rules->loss1 = 2, rules->price1 = 1, rules->order1 = 0, rules->loss2 = 3, rules->price2 = 0, rules->order2 = 3;
    EXPECT_EQ(Ask(rules), 0);
    auto* rulesRead = new CStopLossSetRequest;
    rulesRead->AddRef();
    rulesRead->type = "0";
    EXPECT_EQ(Ask(rulesRead), 0);
    // Compared as one vector, so a failure prints all four values together: 2, 1, 3, 3 as set
    // above.
    EXPECT_EQ(std::vector<int>({rulesRead->loss1, rulesRead->price1, rulesRead->loss2, rulesRead->order2}),
              std::vector<int>({2, 1, 3, 3}));
    rulesRead->Release();

    auto* over = new COverpricedSetRequest;
    over->type = "1";
    over->price_type = "1";
    over->commodity = contract.commodity;
    over->loss1 = "2";
    over->loss2 = "-2";
    EXPECT_EQ(Ask(over), 0);
    auto* overRead = new COverpricedSetRequest;
    overRead->AddRef();
    overRead->type = "0";
    EXPECT_EQ(Ask(overRead), 0);
    EXPECT_EQ(overRead->price_type, "1");
    // Still true from the stop-loss check; without the reset this check would pass with no
    // matching row.
    seen = false;
    for (const TOverpricedSetting& s : overRead->settings)
        seen = seen || (s.commodity == contract.commodity && s.loss1 == "2" && s.loss2 == "-2");
    EXPECT_TRUE(seen);
    overRead->Release();
}
