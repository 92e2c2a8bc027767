/*
 * Feeds literal JSON answers to the futures request classes and checks what each request keeps:
 * errno, message, rows, quote levels or the text stored in its account. Most tests wrap a request
 * in RequestHandle and pass the text through Answer; the query test and the hostile-answer test
 * create requests themselves, call _OnResponse and let go with Release. Requests that read
 * settings back need their type set before the answer arrives. The same text is often given to the
 * default and the CFD flavour, since the two keep trade codes differently.
 */
#include "tests/futures/RequestHandle.h"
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

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace futures;

namespace {

// Ids run ANS1, ANS2 and so on. Type and cash type are the same for each account, so the id alone
// keeps one case's stored answers apart from another's.
CTradeAccount NewAccount()
{
    // The account store lives for the whole process: a fresh id each time.
    static int n = 0;
    return CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "ANS" + std::to_string(++n));
}

} // namespace

TEST(FuturesAnswers, QueriesKeepTheLastGoodAnswerUnderTheirKey)
{
    // A factory rather than an object, because every answer in a case goes to a new request. The
    // key serves twice: Key() has to return it, and GetData finds the stored answer under it.
    struct Case {
        std::function<CQueryRequest*()> make;
        const char* kind;
        const char* name;
        const char* key;
    } cases[] = {
        {[] { return new CQueryContractRequest; }, "期货交易", "期货商品查询", "futures_contract"},
        {[] { return new CQueryMoneyRequest; }, "期货交易", "期货资金查询", "futures_money"},
        {[] { return new CQueryOrderRequest; }, "期货交易", "期货委托查询", "futures_order"},
        {[] { return new CQueryMatchRequest; }, "期货交易", "期货成交查询", "futures_match"},
        {[] { return new CQueryHoldRequest; }, "期货交易", "期货持仓查询", "futures_hold"},
        {[] { return new CQueryCondRequest; }, "期货交易", "期货条件单查询", "futures_cond"},
        {[] { return new CQueryLossRequest; }, "期货交易", "期货止损止盈查询", "futures_loss"},
        {[] { return new CQueryMoneyRequest(TRequestFamily::Stock()); }, "股票交易", "股票资金查询", "stock_money"},
        {[] { return new CQueryHoldRequest(TRequestFamily::Stock()); }, "股票交易", "股票持仓查询", "stock_hold"},
    };
    // The two good answers differ in form on purpose: errno as the text "0" here and as the number
    // 0 in the next one, which has no message either. Both have to read as success.
    const std::string good = R"({"errno":"0","message":"成功","body":{"list":[{"a":"1"}]}})";
    const std::string newer = R"({"errno":0,"body":{"list":[]}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const CTradeAccount account = NewAccount();
        // Each call makes, answers and releases its own request, so what carries over from one
        // call to the next is the account's stored data. The returned pair is copied out of the
        // request before the deleter calls Release.
        auto answer = [&](const std::string& text) {
            std::unique_ptr<CQueryRequest, void (*)(CQueryRequest*)> r(c.make(), [](CQueryRequest* q) { q->Release(); });
            EXPECT_EQ(r->m_kind, c.kind);
            EXPECT_EQ(r->m_name, c.name);
            EXPECT_EQ(r->Key(), c.key);
            // The request is given the account before the answer comes in, and the checks below
            // read through the original object. They pass only if both reach the same stored
            // answers.
            r->m_account = account;
            // The request gets a writable buffer of its own, so whatever the parsing does to it,
            // the text compared with GetData afterwards is unchanged.
            std::string copy = text;
            r->_OnResponse(copy.data(), int(copy.size()));
            return std::make_pair(r->m_errno, r->m_message);
        };
        EXPECT_EQ(answer(good).first, 0);
        EXPECT_EQ(account.GetData(c.key), good);
        EXPECT_EQ(answer(newer).first, 0);
        // An empty list is still a good answer and replaces the earlier one.
        EXPECT_EQ(account.GetData(c.key), newer);
        // A server error keeps its own code and text: "12" becomes 12. The next two have no errno
        // to read, one lacking the member and one cut off in the middle of the list, and both give
        // -1 with the unknown-error text although their message says success.
        EXPECT_EQ(answer(R"({"errno":"12","message":"查询失败"})"), std::make_pair(12, std::string("查询失败")));
        EXPECT_EQ(answer(R"({"message":"成功","body":{}})"), std::make_pair(-1, std::string("未知错误")));
        EXPECT_EQ(answer(R"({"errno":"0","message":"成功","body":{"list":[)"),
                  std::make_pair(-1, std::string("未知错误")));
        // After three failures in a row the store still holds the last good answer, byte for byte.
        EXPECT_EQ(account.GetData(c.key), newer);
    }
}

TEST(FuturesAnswers, PasswordCodesBecomeReadableMessages)
{
    // A code is translated only when the answer is a failure and the code is a known one. ERR002
    // passes through as it came, and so does ERR001 when errno is 0.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"errno":"1","message":"ERR001"})", "旧的登录密码不正确！"},
        {R"({"errno":"1","message":"ERR003"})", "新登录密码错误！"},
        {R"({"errno":"1","message":"ERR002"})", "ERR002"},
        {R"({"errno":"0","message":"ERR001"})", "ERR001"},
    };
    for (const auto& [text, message] : cases) {
        RequestHandle<CChangePwdRequest> r;
        r.Answer(text);
        EXPECT_EQ(r->m_message, message) << text;
    }
}

TEST(FuturesAnswers, QuoteLevelsComeOnlyFromTenElementArrays)
{
    // Builds a JSON array of levels whose values follow from the index: for "sell" and i = 3 the
    // count is "13.9" and the price "103.5". The fraction on the count is there to show that a
    // volume is cut to 13, not rounded to 14.
    auto levels = [](const char* side, int count) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += std::string(i ? "," : "") + "{\"" + side + "_count\":\"" + std::to_string(10 + i) + ".9\",\""
                + side + "_price\":\"" + std::to_string(100 + i) + ".5\"}";
        return text + "]";
    };
    RequestHandle<CStockNowRequest> r;
    // Prices come as text and as bare numbers, and close_price is empty; all must be read, the
    // empty one as 0. The buy side has five levels and the sell side ten.
    r.Answer(R"({"errno":"0","body":{"lot_size":"100","now_price":"101.5","high_price":102,"low_price":"99",)"
             R"("close_price":"","prev_closeprice":"100","open_price":"100.25","buy":)"
             + levels("buy", 5) + ",\"sell\":" + levels("sell", 10) + "}}");
    ASSERT_EQ(r->m_errno, 0);
    const TQuoteSnapshot& s = r->snapshot;
    EXPECT_EQ(s.lotSize, 100);
    EXPECT_DOUBLE_EQ(s.lastPrice, 101.5);
    EXPECT_DOUBLE_EQ(s.high, 102);
    EXPECT_DOUBLE_EQ(s.open, 100.25);
    EXPECT_DOUBLE_EQ(s.close, 0);
    // Five buy levels are not taken as a partial book: each buy slot stays 0. The sell side is
    // filled, for instance slot 3 with volume 13 and price 103.5.
    for (int i = 0; i < TQuoteSnapshot::kLevels; ++i) {
        EXPECT_EQ(s.buyVolume[i], 0) << i;
        EXPECT_EQ(s.buyPrice[i], 0) << i;
        EXPECT_EQ(s.sellVolume[i], 10 + i) << i;
        EXPECT_DOUBLE_EQ(s.sellPrice[i], 100 + i + 0.5) << i;
    }
}

TEST(FuturesAnswers, ContractListSplitsNamesAndEmptiesOnFailure)
{
    // The contracts are the member names of the body; their values (1, an empty array, "x", null)
    // play no part. In the expected pairs the last four characters are the contract and what
    // precedes them the commodity, cut to seven characters, so ABCDEFGH1906 gives ABCDEFG. A name
    // shorter than four, 906, leaves the commodity empty.
    RequestHandle<CContractListInfoRequest> r;
    r.Answer(R"({"errno":"0","body":{"CL1906":1,"HSI1906":[],"ABCDEFGH1906":"x","906":null}})");
    // Member order is the reader's; compare as a set.
    std::set<std::pair<std::string, std::string>> got;
    for (const tagCommodityInfo& entry : r->contracts)
        got.insert({entry.commodity, entry.contract});
    EXPECT_EQ(got, (std::set<std::pair<std::string, std::string>> {
                       {"CL", "1906"}, {"HSI", "1906"}, {"ABCDEFG", "1906"}, {"", "906"}}));
    // The set would hide a contract listed twice, so the number of entries is checked as well.
    EXPECT_EQ(r->contracts.size(), 4u);
    // The same request is answered again: a failure has to drop the four entries of the earlier
    // success.
    r.Answer(R"({"errno":"3","message":"x"})");
    EXPECT_TRUE(r->contracts.empty());
}

TEST(FuturesAnswers, QuantitiesOnSuccessOnly)
{
    RequestHandle<CQueryMaxQtyRequest> r;
    // Text and numbers both count, and text that is no number gives 0. The plain buy_qty and
    // sell_qty are the closing quantities; the ones with open_ are the opening quantities.
    r.Answer(R"({"errno":"0","body":{"buy_qty":"1","sell_qty":2,"open_buy_qty":"30","open_sell_qty":"x"}})");
    EXPECT_EQ(r->closeBuy, 1);
    EXPECT_EQ(r->closeSell, 2);
    EXPECT_EQ(r->openBuy, 30);
    EXPECT_EQ(r->openSell, 0);
    // A second request is needed here, since the first already holds 1 in closeBuy and could not
    // show whether the failed answer's value was ignored.
    RequestHandle<CQueryMaxQtyRequest> failed;
    failed.Answer(R"({"errno":"9","body":{"buy_qty":"1"}})");
    EXPECT_EQ(failed->closeBuy, 0);
}

TEST(FuturesAnswers, SettlementRows)
{
    // The risk ratio is Deposit over Equity as a percentage: 2500 / 10000 gives 25.00%. It stays
    // empty for an Equity of 0, which cannot be divided by, and for a row whose currency is not
    // Base.
    RequestHandle<CQuerySettMoneyRecordRequest> money;
    money.Answer(R"({"errno":"0","body":{"list":[)"
                 R"({"CurrencyNo":"Base","Deposit":"2500","Equity":"10000","AccountNo":"A1","FinalBalance":"9"},)"
                 R"({"CurrencyNo":"Base","Deposit":"2500","Equity":"0"},)"
                 R"({"CurrencyNo":"USD","Deposit":"2500","Equity":"10000"}]}})");
    ASSERT_EQ(money->rows.size(), 3u);
    EXPECT_EQ(money->rows[0].riskRatio, "25.00%");
    EXPECT_EQ(money->rows[0].accountNo, "A1");
    EXPECT_EQ(money->rows[0].finalBalance, "9");
    EXPECT_EQ(money->rows[1].riskRatio, "");
    EXPECT_EQ(money->rows[2].riskRatio, "");

    // The first row has known codes and an open time with a date only. The second has a deal time
    // one digit short, a side code with no translation, and fractions of a second on its open
    // time.
    const std::string deals = R"({"errno":"0","body":{"list":[)"
                              R"({"deal_time":"2019-03-05 09:30:12","side":"B","openclose":"C","open_time":"2019-03-04"},)"
                              R"({"deal_time":"2019-03-05 09:30:1","side":"X","openclose":"O",)"
                              R"("open_time":"2019-03-01 21:00:00.5","contract":"CL1906"}]}})";
    RequestHandle<CQuerySettDealRecordRequest> deal;
    deal.Answer(deals);
    ASSERT_EQ(deal->rows.size(), 2u);
    const TSettDealRecord& first = deal->rows[0];
    // The fields are joined with bars so that one comparison covers the row and an empty field
    // still shows, as the open time does after the last bar.
    EXPECT_EQ(first.dealDate + "|" + first.dealTime + "|" + first.side + "|" + first.openClose + "|" + first.openDate
                  + "|" + first.openTime,
              "2019-03-05|09:30:12|买|平|2019-03-04|");
    const TSettDealRecord& second = deal->rows[1];
    // The incomplete deal time leaves its date but no time, the unknown side X is passed on
    // unchanged, and the .5 after the seconds is dropped.
    EXPECT_EQ(second.dealDate + "|" + second.dealTime + "|" + second.side + "|" + second.openClose + "|"
                  + second.openDate + "|" + second.openTime + "|" + second.contract,
              "2019-03-05||X|开|2019-03-01|21:00:00|CL1906");
    // The CFD flavour leaves the server's codes as they are: the same row that read 买 and 平 above
    // gives B and C.
    RequestHandle<CQuerySettDealRecordRequest> cfdDeal(TFlavour::Cfd());
    cfdDeal.Answer(deals);
    ASSERT_EQ(cfdDeal->rows.size(), 2u);
    EXPECT_EQ(cfdDeal->rows[0].side + cfdDeal->rows[0].openClose, "BC");

    const std::string positions =
        R"({"errno":"0","body":{"list":[{"exchange_no":"NYMEX","commodity_no":"CL","contract_no":"1906","side":"S","qty":"2"}]}})";
    RequestHandle<CQuerySettPosDetailRequest> pos;
    pos.Answer(positions);
    ASSERT_EQ(pos->rows.size(), 1u);
    // The contract is put together from two members, commodity_no and contract_no: CL and 1906.
    EXPECT_EQ(pos->rows[0].contract, "CL1906");
    EXPECT_EQ(pos->rows[0].side, "卖");
    EXPECT_EQ(pos->rows[0].qty, "2");
    RequestHandle<CQuerySettPosDetailRequest> cfdPos(TFlavour::Cfd());
    cfdPos.Answer(positions);
    EXPECT_EQ(cfdPos->rows[0].side, "S");

    // This handle already holds a row, and the failed answer brings a list of its own. Neither may
    // remain, while the server's message is kept for the user.
    pos.Answer(R"({"errno":"5","message":"无结算单","body":{"list":[{"qty":"1"}]}})");
    EXPECT_TRUE(pos->rows.empty());
    EXPECT_EQ(pos->m_message, "无结算单");
}

TEST(FuturesAnswers, SettlementTimesKeepTheDateTheyHave)
{
    // The date needs its full ten characters and the time its full eight; a part that falls short
    // becomes empty and is not shown cut. Without a whole date the time is dropped too, even when
    // it is complete, as in the fifth case.
    const std::pair<const char*, const char*> cases[] = {
        {"2019-03-05 09:30:12", "2019-03-05|09:30:12"},
        {"2019-03-04", "2019-03-04|"},          // a date alone
        {"2019-03-05 09:3", "2019-03-05|"},     // a time cut short
        {"2019-03-0", "|"},                     // no whole date
        {"2019-03-0中 09:30:12", "|"},          // a character across the cut
        {"", "|"},
    };
    for (const auto& [text, parts] : cases) {
        RequestHandle<CQuerySettDealRecordRequest> deal;
        deal.Answer(std::string(R"({"errno":"0","body":{"list":[{"deal_time":")") + text + R"("}]}})");
        ASSERT_EQ(deal->rows.size(), 1u) << text;
        EXPECT_EQ(deal->rows[0].dealDate + "|" + deal->rows[0].dealTime, parts) << text;
    }
}

TEST(FuturesAnswers, SettingsReadBackWithTypeZero)
{
    RequestHandle<CAutoStopLossSetRequest> autoLoss;
    // Type "0" asks for the stored settings, and it is set before the answer because the request
    // reads the body according to its type; the type "1" request further down shows the other
    // case.
    autoLoss->type = "0";
    autoLoss.Answer(R"({"errno":"0","body":{"list":[{"commodity":"CL","side":"B","loss1":"5","loss2":"10","loss3":"0"},)"
                    R"({"commodity":"GC","side":"S","loss1":1,"loss2":"2","loss3":"3"}]}})");
    ASSERT_EQ(autoLoss->settings.size(), 2u);
    // Joined fields again: CL, B and 10. In the second row loss1 is a bare 1 and loss3 the text
    // "3", and both end up as text, giving GC13.
    EXPECT_EQ(autoLoss->settings[0].commodity + autoLoss->settings[0].side + autoLoss->settings[0].loss2, "CLB10");
    EXPECT_EQ(autoLoss->settings[1].commodity + autoLoss->settings[1].loss1 + autoLoss->settings[1].loss3, "GC13");

    RequestHandle<CStopLossSetRequest> stop;
    // The fields must start at 0, or the later check that a type "1" answer leaves loss1 at 0
    // would prove nothing.
    EXPECT_EQ(stop->loss1 + stop->price1 + stop->loss2 + stop->price2 + stop->order1 + stop->order2, 0);
    stop->type = "0";
    stop.Answer(R"({"errno":"0","body":{"loss1":"1","price1":"2","order1":"3","loss2":"4","price2":"5","order2":6}})");
    EXPECT_EQ(std::vector<int>({stop->loss1, stop->price1, stop->order1, stop->loss2, stop->price2, stop->order2}),
              std::vector<int>({1, 2, 3, 4, 5, 6}));
    // With type "1" the answer is to a change, so the loss1 of 9 in its body is not copied into
    // the request.
    RequestHandle<CStopLossSetRequest> set;
    set->type = "1";
    set.Answer(R"({"errno":"0","body":{"loss1":"9"}})");
    EXPECT_EQ(set->loss1, 0);

    RequestHandle<COverpricedSetRequest> over;
    over->type = "0";
    over.Answer(R"({"errno":"0","body":{"price_type":"2","list":[{"commodity":"CL","loss1":"1","loss2":"-1"}]}})");
    // price_type stands beside the list in the body, not inside its rows. A loss2 of -1 keeps its
    // sign.
    EXPECT_EQ(over->price_type, "2");
    ASSERT_EQ(over->settings.size(), 1u);
    EXPECT_EQ(over->settings[0].commodity + over->settings[0].loss1 + over->settings[0].loss2, "CL1-1");
}

// Whatever the server sends, every request ends with plain values: an answer
// without a readable errno is a failure, a member of the wrong shape is empty.
TEST(FuturesAnswers, HostileAnswersGiveEmptyOrFailureValues)
{
    // Success here depends on errno alone: a body that is null, an array or full of wrong types
    // still counts as success as long as errno reads as 0.
    struct Hostile {
        const char* text;
        bool success;
    } answers[] = {
        {R"({"errno":0,"message":5,"body":{"list":[{"side":1,"deal_time":20190305,"loss1":[1]}],"CL1906":{}}})", true},
        {R"({"errno":"0","body":null})", true},
        {R"({"errno":"0","body":[1,2,3]})", true},
        {R"({"errno":"0","body":{"list":"x","price_type":{}}})", true},
        {R"({"errno":"0","body":{"list":[null,1,"s",[],{"side":null}]}})", true},
        {R"({"errno":null,"message":"x"})", false},
        {R"({"message":"成功"})", false},
        {R"({"errno":"0","message":"成功","body":{"list":[)", false},
        {"not JSON at all", false},
        {"null", false},
        {"[]", false},
        {"", false},
    };
    // Takes over the request it is given, answers it once and releases it, so callers pass a new
    // object and do not touch it afterwards. The parameter is auto because the request types
    // differ.
    auto check = [&](auto* request, const Hostile& h) {
        std::string text = h.text;
        request->_OnResponse(text.data(), int(text.size()));
        if (h.success) {
            EXPECT_EQ(request->m_errno, 0) << h.text;
        } else if (text.empty()) {
            // With no text at all the request keeps the -1 it began with. Its message is left
            // unchecked, since no answer was read that could have set one.
            EXPECT_EQ(request->m_errno, -1) << "untouched";
        } else {
            EXPECT_EQ(request->m_errno, -1) << h.text;
            EXPECT_EQ(request->m_message, "未知错误") << h.text;
        }
        request->Release();
    };
    for (const Hostile& h : answers) {
        // These three requests read the body differently for type "0" and type "1", so each
        // hostile text goes through both.
        for (const char* type : {"0", "1"}) {
            auto* autoLoss = new CAutoStopLossSetRequest;
            autoLoss->type = type;
            check(autoLoss, h);
            auto* stop = new CStopLossSetRequest;
            stop->type = type;
            check(stop, h);
            auto* over = new COverpricedSetRequest;
            over->type = type;
            check(over, h);
        }
        check(new CQuerySettMoneyRecordRequest, h);
        check(new CQuerySettDealRecordRequest, h);
        check(new CQuerySettPosDetailRequest, h);
        check(new CContractListInfoRequest, h);
        check(new CStockNowRequest, h);
        check(new CQueryMaxQtyRequest, h);
        check(new CChangePwdRequest, h);
        check(new CPushInsertRequest, h);
        check(new CEntrustRequest, h);
        check(new CAddConditionRequest, h);
        check(new CAddStopProfitRequest, h);
        check(new COperationConditionRequest, h);
    }
    // The loop above checks only the error state. Here the first hostile text is looked at for the
    // values it leaves: the numeric deal_time 20190305 has eight characters, short of the ten a
    // date needs.
    RequestHandle<CQuerySettDealRecordRequest> deal;
    deal.Answer(answers[0].text);
    ASSERT_EQ(deal->rows.size(), 1u);
    EXPECT_EQ(deal->rows[0].side, "1");       // a number gives its text
    EXPECT_EQ(deal->rows[0].dealDate, "");    // too short to cut
    RequestHandle<CContractListInfoRequest> contracts;
    contracts.Answer(answers[0].text);
    EXPECT_EQ(contracts->contracts.size(), 2u); // "list" and "CL1906"
}
