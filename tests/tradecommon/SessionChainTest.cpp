// The session chain: one query at a time under a run number, answers that
// may come inside the commit, pushes kept with their place among the
// answers, nothing kept after a failure, a bound on what a run keeps, and a
// query waited for however late its answer comes.

#include "engine/RequestDelegate.h"
#include "engine/RequestProcessor.h"
#include "engine/TradeRequest.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/common/SessionChain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using tradecommon::CSessionChain;

namespace {

const char* const kKind = "链测试";

// Keeps the requests committed; answers them when the test says, or at
// once inside the commit, as a trade server without a link does.
class Desk : public CRequestProcessor {
public:
    ~Desk() override
    {
        for (CRequest* request : held)
            request->Release();
    }
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != kKind)
            return 0;
        request->AddRef();
        held.push_back(static_cast<CTradeRequest*>(request));
        names.push_back(request->m_name);
        if (answerInsideCommit >= 0)
            Answer(answerInsideCommit);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    void OnCancelRequest(CRequestDelegate*) override {}
    void OnCancelRequest(int) override {}
    int Create() override { return 1; }

    // Answers the oldest held request with the errno.
    void Answer(int errNo)
    {
        ASSERT_FALSE(held.empty());
        CTradeRequest* request = held.front();
        held.erase(held.begin());
        std::string text = "{\"errno\":" + std::to_string(errNo) + ",\"message\":\"\"}";
        request->_OnResponse(text.data(), int(text.size()));
        if (CRequestDelegate* delegate = request->GetDelegate())
            delegate->OnResponse(request);
        request->Release();
    }

    std::vector<CTradeRequest*> held;
    std::vector<std::string> names;
    int answerInsideCommit = -1; // the errno given at once; -1: held
};

// A view's side: three steps, step k loading records of bit k.
class View : public CRequestDelegate, public CSessionChain::CHost {
public:
    View() : chain(*this, *this, 3) {}
    ~View() override { CancelAllRequest(); }

    CTradeRequest* MakeChainStep(int step) override
    {
        auto* request = new CTradeRequest;
        request->m_kind = kKind;
        request->m_name = "step" + std::to_string(step);
        return request;
    }
    unsigned RecordsOfStep(int step) const override { return 1u << step; }
    void RebuildFromChain(const std::vector<CSessionChain::TPush>& pushes) override
    {
        // Each push with the steps answered after it.
        std::string line = "rebuild";
        for (const CSessionChain::TPush& push : pushes) {
            line += " " + push.json + "[";
            for (int step = 0; step < 3; ++step)
                if (push.place.AnsweredAfter(tradecommon::CPushPlace::ERecords(1u << step)))
                    line += std::to_string(step);
            line += "]";
        }
        events.push_back(line);
    }
    void CancelRequest(int id) override
    {
        cancelled.push_back(id);
        CRequestDelegate::CancelRequest(id);
    }
    void ChainStepFailed(int step) override { events.push_back("failed at " + std::to_string(step)); }
    void StepAnsweredAgain(int step) override
    {
        events.push_back("answered again " + std::to_string(step));
        if (whileLoading)
            whileLoading();
    }
    void OnResponse(CRequest* request) override { chain.OnAnswer(*static_cast<CTradeRequest*>(request)); }

    CSessionChain chain;
    std::vector<std::string> events;
    std::vector<int> cancelled;
    // What loading the step asked again does besides (the cache applies the
    // pushes it still queues and tells the view).
    std::function<void()> whileLoading;
};

// An account cache as the chain sees it: whether it is unsure of the
// positions answer, which it tells once.
struct UnsureCache {
    bool TakeHoldsToAsk() { return std::exchange(unsure, false); }
    bool unsure = false;
};

class SessionChainTest : public ::testing::Test {
protected:
    VirtualLoopScope scope;
    Desk desk;
    View view;
};

} // namespace

TEST_F(SessionChainTest, OneQueryAtATimeAndAnAnswerInsideTheCommitMovesOn)
{
    view.chain.Start();
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step0"}));
    EXPECT_TRUE(view.chain.IsRunning());
    desk.Answer(0);
    EXPECT_EQ(desk.names.size(), 2u);
    // From here each answer comes before its commit returns.
    desk.answerInsideCommit = 0;
    desk.Answer(0);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step0", "step1", "step2"}));
    EXPECT_FALSE(view.chain.IsRunning());
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild"}));

    // A whole run answered inside the commits.
    view.chain.Start();
    EXPECT_EQ(view.events.size(), 2u);
    EXPECT_FALSE(view.chain.IsRunning());
}

TEST_F(SessionChainTest, ANewRunTakesOverAndTheOldRunsAnswersChangeNothing)
{
    view.chain.Start();
    view.chain.Start();
    EXPECT_EQ(view.chain.RunCount(), 2);
    // The first run's answer is not waited for: nothing moves.
    desk.Answer(0);
    EXPECT_EQ(desk.names.size(), 2u);
    desk.Answer(0);
    desk.Answer(0);
    desk.Answer(0);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step0", "step0", "step1", "step2"}));
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild"}));
}

TEST_F(SessionChainTest, EachPushKeepsTheStepsAnsweredAfterIt)
{
    view.chain.OnPush(1, "before");
    view.chain.Start();
    view.chain.OnPush(1, "a");
    view.chain.OnPush(7, "b");
    desk.Answer(0);
    view.chain.OnPush(2, "c");
    desk.Answer(0);
    view.chain.OnPush(3, "d");
    desk.Answer(0);
    // Nothing was kept before the run; the rest in the order heard, whatever
    // their kind.
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild a[012] b[012] c[12] d[2]"}));
    view.chain.OnPush(1, "after");
    EXPECT_EQ(view.chain.KeptCount(), 0u);
}

TEST_F(SessionChainTest, AFailedStepEndsTheRunAndNothingIsKeptUntilTheNext)
{
    view.chain.Start();
    view.chain.OnPush(1, "a");
    desk.Answer(0);
    desk.Answer(7);
    EXPECT_EQ(view.events, (std::vector<std::string> {"failed at 1"}));
    EXPECT_FALSE(view.chain.IsRunning());
    for (int i = 0; i < 100; ++i)
        view.chain.OnPush(1, "x");
    EXPECT_EQ(view.chain.KeptCount(), 0u);

    // A run that keeps more than it may starts again; its answers hold all.
    view.chain.Start();
    for (size_t i = 0; i < CSessionChain::kMaxKept; ++i)
        view.chain.OnPush(2, "y");
    EXPECT_EQ(view.chain.KeptCount(), CSessionChain::kMaxKept);
    EXPECT_EQ(view.chain.RunCount(), 2);
    view.chain.OnPush(2, "z");
    EXPECT_EQ(view.chain.RunCount(), 3);
    EXPECT_EQ(view.chain.KeptCount(), 0u);
    EXPECT_TRUE(view.chain.IsRunning());
}

TEST_F(SessionChainTest, AQueryAnsweredHoweverLateMovesTheRunOn)
{
    // The link answers every query it took, late or with 801 once it is
    // lost: the run waits for its own, however long the query sat in the
    // account's queue or on the wire.
    view.chain.Start();
    desk.Answer(0);
    view.chain.OnPush(2, "kept");
    scope.Advance(10 * 60 * 1000);
    view.chain.Refresh();
    EXPECT_EQ(view.chain.RunCount(), 1);
    EXPECT_TRUE(view.chain.IsRunning());
    view.chain.OnPush(3, "later");
    EXPECT_EQ(view.chain.KeptCount(), 2u);

    // The late answer is the run's own: it moves on and the rebuild loads it.
    desk.Answer(0);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step0", "step1", "step2"}));
    desk.Answer(0);
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild kept[12] later[12]"}));
    EXPECT_TRUE(view.cancelled.empty());
}

TEST_F(SessionChainTest, AStepIsAskedAgainOnceTheRunIsOverAndANewRunDropsIt)
{
    UnsureCache cache;
    view.chain.Start();
    cache.unsure = true;
    // Not while a run goes on: its answers are still to come.
    view.chain.AskAgainIfUnsure(&cache, 2);
    EXPECT_EQ(desk.names.size(), 1u);
    desk.Answer(0);
    desk.Answer(0);
    desk.Answer(0);
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild"}));

    // Once it is over: one query, its answer loaded; no second while it is
    // waited for.
    view.chain.AskAgainIfUnsure(&cache, 2);
    cache.unsure = true;
    view.chain.AskAgainIfUnsure(&cache, 2);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step0", "step1", "step2", "step2"}));
    EXPECT_TRUE(view.chain.IsAsking());
    EXPECT_FALSE(view.chain.IsRunning());
    desk.Answer(0);
    EXPECT_FALSE(view.chain.IsAsking());
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild", "answered again 2"}));

    // A failed one loads nothing; a run started meanwhile drops the question
    // and the old answer changes nothing.
    view.chain.AskAgainIfUnsure(&cache, 2);
    desk.Answer(801);
    cache.unsure = true;
    view.chain.AskAgainIfUnsure(&cache, 2);
    view.chain.Start();
    EXPECT_FALSE(view.chain.IsAsking());
    desk.Answer(0);
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild", "answered again 2"}));
    EXPECT_TRUE(view.chain.IsRunning());
    desk.Answer(0);
    desk.Answer(0);
    desk.Answer(0);
    EXPECT_EQ(view.events, (std::vector<std::string> {"rebuild", "answered again 2", "rebuild"}));
}

TEST_F(SessionChainTest, TheStepAskedAgainIsWaitedForUntilItsListIsLoaded)
{
    // Loading it, the cache applies the pushes it still queues, which the
    // answer holds: a doubt they raise asks nothing. Once it is loaded, a
    // doubt asks again.
    UnsureCache cache;
    view.whileLoading = [&] {
        cache.unsure = true;
        view.chain.AskAgainIfUnsure(&cache, 2);
    };
    cache.unsure = true;
    view.chain.AskAgainIfUnsure(&cache, 2);
    desk.Answer(0);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step2"}));
    EXPECT_FALSE(view.chain.IsAsking());
    view.whileLoading = nullptr;
    view.chain.AskAgainIfUnsure(&cache, 2);
    EXPECT_EQ(desk.names, (std::vector<std::string> {"step2", "step2"}));
}
