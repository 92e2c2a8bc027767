#include "engine/Request.h"

#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

// The death-test child re-runs only this test in a fresh process, so the
// request it builds is the first one since load.
TEST(RequestTest, FirstRequestSinceLoadHasIdOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CRequest* request = new CRequest;
            const int id = request->GetID();
            request->Release();
            std::exit(id == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RequestTest, IdsCountOnAndSkipZeroWhenTheCounterWraps)
{
    struct Case {
        int next;
        std::vector<int> ids;
    };
    const Case cases[] = {
        { 7, { 7, 8, 9 } },
        { INT_MAX, { INT_MAX, INT_MIN, INT_MIN + 1 } },
        { -2, { -2, -1, 1, 2, 3 } },
        { 0, { 1, 2 } },
    };
    for (const Case& c : cases) {
        CRequest::SetNextID(c.next);
        for (int expected : c.ids) {
            CRequest request;
            EXPECT_EQ(request.GetID(), expected) << "starting at " << c.next;
        }
    }
}

TEST(RequestTest, LastReleaseDestroys)
{
    int destroyed = 0;
    auto* request = new TracedRequest("K", &destroyed);
    request->AddRef();
    request->Release();
    EXPECT_EQ(destroyed, 0);
    request->Release();
    EXPECT_EQ(destroyed, 1);
}

// A copy is an object of its own: it must not inherit a count that belongs
// to the original's holders, and assigning over a request must not change
// how many holders the target has.
TEST(RequestTest, CopiesKeepTheirOwnReferenceCount)
{
    int destroyed = 0;
    auto* original = new TracedRequest("K", &destroyed);
    original->m_name = "交易登入";
    original->AddRef();
    original->AddRef();

    auto* copy = new TracedRequest(*original);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetID(), original->GetID());
    EXPECT_EQ(copy->m_name, "交易登入");
    EXPECT_EQ(copy->m_kind, "K");
    copy->Release();
    EXPECT_EQ(destroyed, 1);

    auto* target = new TracedRequest("other", &destroyed);
    *target = *original;
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_EQ(target->m_kind, "K");
    target->Release();
    EXPECT_EQ(destroyed, 2);

    EXPECT_EQ(original->GetRefCount(), 3);
    original->Release();
    original->Release();
    original->Release();
    EXPECT_EQ(destroyed, 3);
}

class RecordingDelegate : public CRequestDelegate {
public:
    void OnResponse(CRequest* request) override { m_answers.push_back(request->GetID()); }
    std::vector<int> m_answers;
};

TEST(RequestTest, ReplyAnswersThroughOnResponseThenCancelsWhenAsked)
{
    KeepingProcessor processor("REPLY-TEST");
    RecordingDelegate delegate;
    auto* request = new CRequest;
    request->m_kind = "REPLY-TEST";
    request->AddRef(); // read it after the commit
    const int id = delegate.CommitRequest(request, &processor);

    request->Reply(&processor, 0);
    EXPECT_TRUE(processor.Keeps(id));
    request->Reply(&processor, 1);
    EXPECT_FALSE(processor.Keeps(id));
    EXPECT_EQ(delegate.m_answers, (std::vector<int> { id, id }));
    EXPECT_EQ(request->GetRefCount(), 1);
    request->Release();
}

}
