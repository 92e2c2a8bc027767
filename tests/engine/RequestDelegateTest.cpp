/*
 * Follows a request's references through commit, refusal, immediate answer, cancel and the end of
 * its delegate. CommitRequest takes over the reference the caller got from new, and a processor
 * that keeps the request adds its own, so the destroyed counter shows when the last one goes.
 * Requests reach processors by kind through a shared registry, which is why the tests use kinds of
 * their own.
 */
#include "engine/RequestDelegate.h"

#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(RequestDelegateTest, CommittingNothingReturnsZero)
{
    KeepingProcessor processor("NULL-KIND");
    CRequestDelegate delegate;
    // OnCommitRequest reads m_kind without a null check, so a null request has to be stopped
    // before any offer; m_offers staying 0 proves it.
    EXPECT_EQ(delegate.CommitRequest(nullptr), 0);
    EXPECT_EQ(delegate.CommitRequest(nullptr, &processor), 0);
    EXPECT_EQ(processor.m_offers, 0);
}

TEST(RequestDelegateTest, RefusedRequestIsDestroyedAndItsIdStillReturned)
{
    KeepingProcessor processor("SERVED-KIND");
    CRequestDelegate delegate;
    int destroyed = 0;

    auto* unserved = new TracedRequest("NOBODY-SERVES-THIS", &destroyed);
    // The id is read before the commit because the refused request no longer exists when
    // CommitRequest returns.
    const int expectedID = unserved->GetID();
    EXPECT_EQ(delegate.CommitRequest(unserved), expectedID);
    EXPECT_EQ(destroyed, 1);

    // A processor given explicitly that refuses: the same.
    auto* refused = new TracedRequest("NOBODY-SERVES-THIS", &destroyed);
    const int refusedID = refused->GetID();
    EXPECT_EQ(delegate.CommitRequest(refused, &processor), refusedID);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(processor.m_kept.empty());
}

// A processor that answers from inside OnCommitRequest, as the trade manager
// does with a logout: the request must still be valid then.
class AnsweringProcessor : public CRequestProcessor {
public:
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != "ANSWER-NOW")
            return 0;
        // The answer runs while CommitRequest is still on the stack. No reference is added here
        // although 1 is returned, so the commit's own reference is the only one and the request
        // dies as the commit ends.
        request->GetDelegate()->OnResponse(request);
        return 1;
    }
    int Create() override { return 1; }
};

class RecordingDelegate : public CRequestDelegate {
public:
    // Stores the name, not the pointer, since the request may be gone by the time the test looks.
    void OnResponse(CRequest* request) override { m_answered.push_back(request->m_name); }
    std::vector<std::string> m_answered;
};

TEST(RequestDelegateTest, AnswerInsideTheCommitSeesALiveRequest)
{
    AnsweringProcessor processor;
    RecordingDelegate delegate;
    int destroyed = 0;
    auto* request = new TracedRequest("ANSWER-NOW", &destroyed);
    request->m_name = "交易登出";
    delegate.CommitRequest(request);
    EXPECT_EQ(delegate.m_answered, (std::vector<std::string> { "交易登出" }));
    EXPECT_EQ(destroyed, 1);
}

TEST(RequestDelegateTest, CancelByIdDropsOnlyThatRequest)
{
    KeepingProcessor quotes("CANCEL-Q");
    KeepingProcessor trades("CANCEL-T");
    CRequestDelegate delegate;
    int destroyed = 0;
    const int a = delegate.CommitRequest(new TracedRequest("CANCEL-Q", &destroyed));
    const int b = delegate.CommitRequest(new TracedRequest("CANCEL-T", &destroyed));
    const int c = delegate.CommitRequest(new TracedRequest("CANCEL-T", &destroyed));

    // Only the id is given, so the cancel has to find the processor that holds it. Request c has
    // the same kind and delegate as b, which shows that the id alone decides.
    delegate.CancelRequest(b);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(quotes.Keeps(a));
    EXPECT_FALSE(trades.Keeps(b));
    EXPECT_TRUE(trades.Keeps(c));

    delegate.CancelRequest(b); // unknown now: nothing happens
    EXPECT_EQ(destroyed, 1);
}

TEST(RequestDelegateTest, DestroyedDelegateIsRemovedFromEveryProcessor)
{
    KeepingProcessor quotes("GONE-Q");
    KeepingProcessor trades("GONE-T");
    int destroyed = 0;
    CRequestDelegate survivor;
    const int kept = survivor.CommitRequest(new TracedRequest("GONE-T", &destroyed));

    // One request is also held by an outside reader: it loses only the
    // processor's reference.
    auto* shared = new TracedRequest("GONE-Q", &destroyed);
    // Count is 2 here: one for the commit to take over, one for the reader. The processor then
    // adds one and the commit gives one up, leaving 2.
    shared->AddRef();
    {
        CRequestDelegate leaving;
        leaving.CommitRequest(shared);
        leaving.CommitRequest(new TracedRequest("GONE-Q", &destroyed));
        leaving.CommitRequest(new TracedRequest("GONE-T", &destroyed));
        EXPECT_EQ(shared->GetRefCount(), 2);
    }
    // The two unshared requests die with their delegate, while shared drops from 2 to 1. The
    // survivor's request stays although its kind is also GONE-T, as removal goes by delegate.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(quotes.m_kept.empty());
    ASSERT_EQ(trades.m_kept.size(), 1u);
    EXPECT_TRUE(trades.Keeps(kept));
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared->Release();
    EXPECT_EQ(destroyed, 3);
}

}
