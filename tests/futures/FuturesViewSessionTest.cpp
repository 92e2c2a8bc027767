// The futures view's session on the test trade server: the push listener,
// the chain of queries one at a time, the cache rebuild and its refresh
// notices, the funds banner, pushes, and a new login when a link fails.

#include "engine/TradeStatusRequest.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/futures/ViewFixture.h"

#include "engine/TradeComm.h"
#include "engine/TradeServer.h"
#include "platform/core/WinApi.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>

using namespace futures;

namespace {

using Lines = std::vector<std::string>;
using Kind = peers::TestTradeServer::Kind;

const char kDeal[] =
    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","Offset":"O","SystemNo":"S1","MatchNo":"M1",)"
    R"("MatchPrice":"60.4","MatchVol":"1","MatchDateTime":"2019-06-08 09:30:01","OrderId":"O1","Name":"美原油"})";
const char kFailed[] = R"({"errno":"1","message":"失败"})";

std::string ListAnswer(const std::string& rows)
{
    return R"({"errno":"0","message":"","body":{"list":[)" + rows + "]}}";
}

class FuturesViewSessionTest : public FuturesServerFixture {
protected:
    void SetUp() override
    {
        FuturesServerFixture::SetUp();
        // The cache tick is armed once per process, on the loop of its
        // time: this test's loop runs it too.
        CHalvaneCache::GetCacheList();
        SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
    }
    void TearDown() override
    {
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
        FuturesServerFixture::TearDown();
    }
    const CTradeAccount& AccountOf(const TFlavour& flavour) const
    {
        return flavour.build == TFlavour::eFutures ? futuresAccount : cfdAccount;
    }
    CFuturesView& Start(const TFlavour& flavour)
    {
        view = MakeView(flavour, parent, &AccountOf(flavour));
        return *view;
    }
    // The request words the server received, logins and heartbeats aside.
    Lines Words() const
    {
        Lines words;
        for (const auto& r : server.ReceivedOf(Kind::Request))
            words.push_back(r.word);
        return words;
    }
    std::string LastWord() const
    {
        const Lines words = Words();
        return words.empty() ? std::string() : words.back();
    }
    int Notices(const std::string& flags) const
    {
        int n = 0;
        for (const std::string& line : PageReceived(*view))
            n += line == "刷新通知@=" + flags;
        return n;
    }
    bool ChainDone() { return RunUntil([&] { return Notices("15") > 0; }); }

    PlainListPages plainPages;
    ViewParent parent;
    ViewPtr view;
};

} // namespace

TEST_F(FuturesViewSessionTest, ListenerThenTheQueriesOneAtATimeThenOneFullRefresh)
{
    struct Case {
        const TFlavour* flavour;
        Lines words;
    };
    const Case cases[] = {
        {&TFlavour::Futures(), {"PushInsert", "ContractList", "Money", "Order", "Match", "Hold", "Cond", "Loss"}},
        {&TFlavour::Cfd(), {"PushInsert", "ContractList", "Money", "Order", "Match", "Hold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flavour->moduleName);
        const size_t before = server.ReceivedOf(Kind::Request).size();
        server.SetHoldAnswers(true);
        CFuturesView& v = Start(*c.flavour);
        // Each answer lets the next query go, and only then.
        for (size_t i = 0; i < c.words.size(); ++i) {
            ASSERT_TRUE(RunUntil([&] { return server.HeldCount() > 0; })) << i;
            RunUntil([] { return false; }, 50);
            EXPECT_EQ(server.HeldCount(), 1) << i;
            EXPECT_EQ(server.ReceivedOf(Kind::Request).size(), before + i + 1);
            server.ReleaseAnswer();
        }
        server.SetHoldAnswers(false);
        ASSERT_TRUE(ChainDone());
        Lines words = Words();
        EXPECT_EQ(Lines(words.begin() + long(before), words.end()), c.words);
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(Notices("15"), 1);
        EXPECT_EQ(v.GetCache()->Owner(), static_cast<CCacheOwner*>(&v));
        view.reset();
    }
}

TEST_F(FuturesViewSessionTest, EveryFailingLinkAsksForANewLoginButTheFuturesPositions)
{
    struct Case {
        const TFlavour* flavour;
        const char* word;
        bool relogin;
    };
    const TFlavour* f = &TFlavour::Futures();
    const Case cases[] = {
        {f, "ContractList", true}, {f, "Money", true}, {f, "Order", true}, {f, "Match", true},
        {f, "Hold", false},        {f, "Cond", true},  {f, "Loss", true},  {&TFlavour::Cfd(), "Hold", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flavour->moduleName) + " " + c.word);
        parent.commands.clear();
        server.QueueAnswer(c.word, kFailed);
        const size_t before = server.ReceivedOf(Kind::Request).size();
        Start(*c.flavour);
        const std::string relogin = "重新登入账号=@" + AccountOf(*c.flavour).m_id;
        if (c.relogin) {
            ASSERT_TRUE(RunUntil([&] { return !parent.commands.empty(); }));
            EXPECT_EQ(parent.commands, Lines {relogin});
        } else {
            ASSERT_TRUE(RunUntil([&] { return Words().back() == c.word; }));
            RunUntil([] { return false; }, 300);
            EXPECT_TRUE(parent.commands.empty());
            EXPECT_EQ(Notices("15"), 0);
        }
        // Nothing after the failed query.
        EXPECT_EQ(Words().back(), c.word);
        EXPECT_LT(before, server.ReceivedOf(Kind::Request).size());
        view.reset();
    }
    // The link drops: the status request's answer asks for a new login.
    parent.commands.clear();
    Start(TFlavour::Futures());
    ASSERT_TRUE(ChainDone());
    parent.commands.clear();
    server.SendLinkDrop(802);
    ASSERT_TRUE(RunUntil([&] { return !parent.commands.empty(); }));
    EXPECT_EQ(parent.commands, Lines {"重新登入账号=@" + futuresAccount.m_id});

    // A failed query and the status answer heard in one turn of the loop ask
    // once.
    parent.commands.clear();
    CTradeStatusRequest status;
    view->OnResponse(&status);
    view->OnResponse(&status);
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(parent.commands, Lines {"重新登入账号=@" + futuresAccount.m_id});
}

TEST_F(FuturesViewSessionTest, DealPushesAndTheRebuild)
{
    // A deal pushed before the listener exists is kept by the server side and
    // replayed onto the deal answer that lists it: one deal.
    server.SetAnswer("Match", ListAnswer(kDeal));
    server.SendPush(3, kDeal);
    std::vector<std::string> stored;
    ASSERT_TRUE(RunUntil([&] {
        futuresAccount.GetFData("push_match", stored);
        return !stored.empty();
    }));
    CFuturesView& v = Start(TFlavour::Futures());
    ASSERT_TRUE(ChainDone());
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(v.GetCache()->Matches().size(), 1u);

    // A new deal: deals and positions change within one tick.
    std::string second = kDeal;
    second.replace(second.find("M1"), 2, "M2");
    server.SendPush(3, second);
    ASSERT_TRUE(RunUntil([&] { return Notices("12") == 1; }));
    EXPECT_EQ(v.GetCache()->Matches().size(), 2u);

    // A push heard after the view is gone reaches no one.
    CHalvaneCache* cache = v.GetCache();
    view.reset();
    std::string third = kDeal;
    third.replace(third.find("M1"), 2, "M3");
    cache->QueuePush(3, third);
    scope.Advance(CHalvaneCache::kTickMs);
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(cache->Owner(), nullptr);
    EXPECT_TRUE(cache->Queue().empty());
}

TEST_F(FuturesViewSessionTest, PushesHeardWhileTheChainRunsSurviveItsRebuild)
{
    server.SetHoldAnswers(true);
    CFuturesView& v = Start(TFlavour::Futures());
    // The listener is in place once the subscription went out.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() > 0; }));
    server.ReleaseAnswer();
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() > 0; }));
    server.SendPush(3, kDeal);
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(v.GetCache()->Matches().size(), 1u);
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    // The deal answer does not list it; the rebuild emptied the cache, and
    // the deal heard meanwhile is applied again.
    ASSERT_TRUE(ChainDone());
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(v.GetCache()->Matches().size(), 1u);
}

TEST_F(FuturesViewSessionTest, ARefreshWhileTheChainRunsStartsNoSecondRunAndLosesNoPush)
{
    server.SetHoldAnswers(true);
    const size_t before = Words().size();
    CFuturesView& v = Start(TFlavour::Futures());
    // The run waits for the deals.
    ASSERT_TRUE(RunUntil([&] {
        if (server.HeldCount() > 0 && LastWord() != "Match")
            server.ReleaseAnswer();
        return LastWord() == "Match" && server.HeldCount() == 1;
    }));
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    CCommand::SendTo(&v, &parent, &refresh);
    ASSERT_TRUE(server.ReleaseAnswer());
    // A deal after the deals' answer: newer than anything the run loads.
    ASSERT_TRUE(RunUntil([&] { return LastWord() == "Hold"; }));
    server.SendPush(3, kDeal);
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(ChainDone());
    RunUntil([] { return false; }, 400);
    const Lines words = Words();
    EXPECT_EQ(Lines(words.begin() + long(before), words.end()),
              (Lines {"PushInsert", "ContractList", "Money", "Order", "Match", "Hold", "Cond", "Loss"}));
    EXPECT_EQ(Notices("15"), 1);
    EXPECT_EQ(v.GetCache()->Matches().size(), 1u);
}

TEST_F(FuturesViewSessionTest, NothingIsKeptForARebuildOnceTheChainHasStopped)
{
    server.QueueAnswer("Hold", kFailed);
    CFuturesView& v = Start(TFlavour::Futures());
    ASSERT_TRUE(RunUntil([&] { return LastWord() == "Hold" && !v.GetChain().IsRunning(); }));
    for (int i = 0; i < 20; ++i)
        server.SendPush(3, kDeal);
    ASSERT_TRUE(RunUntil([&] { return v.GetCache()->Matches().size() == 1; }));
    EXPECT_EQ(v.GetChain().KeptCount(), 0u);
}

TEST_F(FuturesViewSessionTest, ALateAnswerIsTheRunsOwnAndOneThatNeverComesLosesTheLink)
{
    auto holding = [](const char* lots) {
        return ListAnswer(std::string(R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","Name":"美原油",)")
                          + R"("TradePrice":"60.4","Deposit":"1000","TradeVol":")" + lots + R"(","FrozenVol":"0"})");
    };
    auto relogins = [&] {
        return std::count_if(parent.commands.begin(), parent.commands.end(),
                             [](const std::string& command) { return command.rfind("重新登入账号", 0) == 0; });
    };
    auto runFor = [&](DWORD ms) {
        const DWORD until = GetTickCount() + ms;
        RunUntil([&] { return int32_t(GetTickCount() - until) >= 0; }, 20000);
    };
    // The server answers the positions query of the first run 20 s late.
    server.HoldBack("Hold");
    CFuturesView& v = Start(TFlavour::Futures());
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    const size_t asked = Words().size();
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    // While its answer may still come, 刷新 starts nothing.
    CCommand::SendTo(&v, &parent, &refresh);
    EXPECT_EQ(Words().size(), asked);
    runFor(20000);
    EXPECT_TRUE(v.GetChain().IsRunning());
    server.HoldBack("Hold", false);
    server.SetAnswer("Hold", holding("3"));
    ASSERT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(RunUntil([&] { return Notices("15") == 1; }));
    const Lines words = Words();
    EXPECT_EQ(Lines(words.begin() + long(asked), words.end()), (Lines {"Cond", "Loss"}));
    std::vector<THoldRecord> holds;
    v.GetCache()->GetHoldList(holds);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].TradeVol, 3);
    EXPECT_EQ(relogins(), 0);

    // 刷新 again, and this time the answer never comes: within the bound
    // the link is lost and a new login is asked for.
    server.HoldBack("Hold");
    CCommand::SendTo(&v, &parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return server.HeldBackCount() == 1; }));
    const DWORD stuckSince = GetTickCount();
    ASSERT_TRUE(RunUntil([&] { return relogins() > 0; }, 20000));
    EXPECT_LE(GetTickCount() - stuckSince, CTradeServer::kAnswerWaitMs + 10 * CTradeComm::kTickMs);
    EXPECT_FALSE(v.GetChain().IsRunning());
}

TEST(FuturesViewBanner, BaseFirstThenTheOtherCurrencies)
{
    auto row = [](const char* currency, double available, double close, double position) {
        TMoneyRecord r;
        r.CurrencyNo = currency;
        r.Available = available;
        r.CloseProfit = close;
        r.PositionProfit = position;
        return r;
    };
    const std::vector<TMoneyRecord> three = {row("USD", 1, 2, 3), row("Base", 100.5, -2.25, 3.125),
                                             row("HKD", 7, 8, 9), row("JPY", 5, 5, 5)};
    EXPECT_EQ(CFuturesView::FormatBanner("张三", three),
              "张三,您好!    您的可用资金 100.50 (美元1.00 港元7.00 欧元0.00)      平仓盈亏 -2.25 (美元2.00 港元8.00 "
              "欧元0.00)      持仓盈亏 3.12 (美元3.00 港元9.00 欧元0.00)");
    const std::vector<TMoneyRecord> noBase = {row("EUR", 4, 5, 6), row("EUR", 1, 1, 1)};
    EXPECT_EQ(CFuturesView::FormatBanner("", noBase),
              ",您好!    您的可用资金 0.00 (美元0.00 港元0.00 欧元1.00)      平仓盈亏 0.00 (美元0.00 港元0.00 欧元1.00)"
              "      持仓盈亏 0.00 (美元0.00 港元0.00 欧元1.00)");
}

TEST_F(FuturesViewSessionTest, TheRefreshButtonRunsTheChainAgainAndAHiddenViewShowsNoBanner)
{
    CFuturesView& v = Start(TFlavour::Futures());
    ASSERT_TRUE(ChainDone());
    const size_t before = Words().size();
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    CCommand::SendTo(&v, &parent, &refresh);
    ASSERT_TRUE(RunUntil([&] { return Notices("15") == 2; }));
    Lines words = Words();
    EXPECT_EQ(Lines(words.begin() + long(before), words.end()),
              (Lines {"ContractList", "Money", "Order", "Match", "Hold", "Cond", "Loss"}));

    // Hidden: "显示窗口" refreshes the page but sends no banner.
    v.ShowWindow(SW_HIDE);
    parent.commands.clear();
    CCommand show("显示窗口", CCmdVal(), "");
    EXPECT_EQ(CCommand::SendTo(&v, &parent, &show), 1);
    EXPECT_EQ(Notices("15"), 3);
    EXPECT_TRUE(parent.commands.empty());
}
