/*
 * Checks how CAlterRequest::Notify reaches the delegates that subscribed to a topic, also while
 * hooks change the subscriptions. A Subscriber commits a request for its topic and gets back the
 * id that cancels it. Its OnReply first logs label and topic, then runs an optional hook in which
 * a test cancels, subscribes, publishes or destroys. The subscribers of a test share the fixture's
 * log, so one comparison shows both who was told and in what order. SetUp asks for the processor
 * instance before each test subscribes.
 */
#include "engine/AlterRequestProcessor.h"

#include "engine/AlterRequest.h"
#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A subscriber that logs what it is told and can run a step inside its hook.
class Subscriber : public CRequestDelegate {
public:
    // Only the pointer is kept, so the log has to outlive the subscriber.
    Subscriber(std::vector<std::string>* log, std::string label)
        : m_log(log)
        , m_label(std::move(label))
    {
    }

    // The returned id is what CancelRequest takes. The request needs no delete here, as it is
    // released when cancelled or when the subscriber goes.
    int Subscribe(const std::string& topic) { return CommitRequest(new CAlterRequest(topic)); }

    void OnReply(CRequest* request) override
    {
        m_log->push_back(m_label + ":" + request->m_name);
        // The cast lets a request of another type under the same kind be logged too, leaving
        // m_lastData as it was.
        if (auto* alter = dynamic_cast<CAlterRequest*>(request))
            m_lastData = alter->m_data;
        // Comes last: the hook may cancel this very request, so its name and data are read before,
        // and the log entry stands ahead of whatever the hook sets off.
        if (m_onReply)
            m_onReply(request);
    }

    std::vector<std::string>* m_log;
    std::string m_label;
    void* m_lastData = nullptr;
    std::function<void(CRequest*)> m_onReply;
};

class AlterRequestProcessorTest : public ::testing::Test {
protected:
    void SetUp() override { CAlterRequestProcessor::GetInstance(); }
    std::vector<std::string> m_log;
};

TEST_F(AlterRequestProcessorTest, TellsSubscribersOfTheTopicInSubscriptionOrder)
{
    // Constructed in the opposite order to the subscriptions, so the expected log can only come
    // from the order of Subscribe.
    Subscriber second(&m_log, "second");
    Subscriber first(&m_log, "first");
    Subscriber elsewhere(&m_log, "elsewhere");
    first.Subscribe("连接状态");
    second.Subscribe("连接状态");
    elsewhere.Subscribe("当前帐号");
    // The same delegate twice on one topic is told twice.
    first.Subscribe("连接状态");

    int payload = 0;
    CAlterRequest::Notify("连接状态", &payload);
    EXPECT_EQ(m_log, (std::vector<std::string> { "first:连接状态", "second:连接状态", "first:连接状态" }));
    EXPECT_EQ(first.m_lastData, &payload);

    CAlterRequest::Notify("当前帐号", nullptr);
    EXPECT_EQ(m_log.back(), "elsewhere:当前帐号");
    EXPECT_EQ(elsewhere.m_lastData, nullptr);
}

TEST_F(AlterRequestProcessorTest, TopicsMatchByteForByte)
{
    Subscriber subscriber(&m_log, "s");
    subscriber.Subscribe("Topic");
    // Differ from the topic by case, a trailing space, a missing last letter, and by being empty.
    for (const char* near : { "topic", "Topic ", "Topi", "" })
        CAlterRequest::Notify(near, nullptr);
    EXPECT_TRUE(m_log.empty());
    CAlterRequest::Notify("Topic", nullptr);
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(AlterRequestProcessorTest, OtherKindsAreRefusedAndGoOnDownTheRegistry)
{
    KeepingProcessor after("NOT-A-NOTICE");
    CRequestDelegate delegate;
    auto* request = new CRequest;
    request->m_kind = "NOT-A-NOTICE";
    // A refusal returns 0 and leaves the request alive, so the same object can be committed again
    // below.
    EXPECT_EQ(CAlterRequestProcessor::GetInstance()->OnCommitRequest(request), 0);
    // Through the registry the request reaches the processor made for its kind, which then holds
    // it under this id.
    const int id = delegate.CommitRequest(request);
    EXPECT_TRUE(after.Keeps(id));
}

TEST_F(AlterRequestProcessorTest, CancelledSubscriptionIsFreedAndNoLongerTold)
{
    Subscriber subscriber(&m_log, "s");
    int destroyed = 0;
    auto* request = new TracedRequest(ALTER_REQUEST_KIND, &destroyed);
    request->m_name = "T";
    const int id = subscriber.CommitRequest(request);
    // A second subscription to the same topic stays, so the single log entry shows that cancelling
    // goes by id and not by topic or delegate.
    subscriber.Subscribe("T");

    subscriber.CancelRequest(id);
    EXPECT_EQ(destroyed, 1);
    CAlterRequest::Notify("T", nullptr);
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(AlterRequestProcessorTest, SubscriberMayUnsubscribeOrSubscribeInsideItsHook)
{
    Subscriber quitter(&m_log, "quitter");
    Subscriber joiner(&m_log, "joiner");
    Subscriber last(&m_log, "last");
    const int quitterID = quitter.Subscribe("T");
    joiner.Subscribe("T");
    last.Subscribe("T");
    // Cancels the subscription that is being delivered; the two after it must still be told.
    quitter.m_onReply = [&](CRequest*) { quitter.CancelRequest(quitterID); };
    joiner.m_onReply = [&](CRequest*) {
        joiner.m_onReply = nullptr;
        joiner.Subscribe("T");
    };

    CAlterRequest::Notify("T", nullptr);
    // The subscription joiner adds during the walk is not told in that walk. It goes to the end,
    // so the next notice reaches joiner first and again after last.
    EXPECT_EQ(m_log, (std::vector<std::string> { "quitter:T", "joiner:T", "last:T" }));

    m_log.clear();
    CAlterRequest::Notify("T", nullptr);
    EXPECT_EQ(m_log, (std::vector<std::string> { "joiner:T", "last:T", "joiner:T" }));
}

TEST_F(AlterRequestProcessorTest, PublishingInsideAHookDeliversBothInFull)
{
    Subscriber a(&m_log, "a");
    Subscriber b(&m_log, "b");
    a.Subscribe("outer");
    b.Subscribe("outer");
    b.Subscribe("inner");
    a.m_onReply = [&](CRequest*) { CAlterRequest::Notify("inner", nullptr); };
    CAlterRequest::Notify("outer", nullptr);
    // The inner notice is delivered to its end inside a's hook, so b hears "inner" before the
    // outer walk gets to it.
    EXPECT_EQ(m_log, (std::vector<std::string> { "a:outer", "b:inner", "b:outer" }));
}

TEST_F(AlterRequestProcessorTest, DestroyedSubscriberIsForgottenAndItsRequestFreed)
{
    int destroyed = 0;
    {
        Subscriber gone(&m_log, "gone");
        auto* request = new TracedRequest(ALTER_REQUEST_KIND, &destroyed);
        request->m_name = "T";
        gone.CommitRequest(request);
    }
    // Nothing cancelled the request by hand: the subscriber's end of life released it.
    EXPECT_EQ(destroyed, 1);
    CAlterRequest::Notify("T", nullptr);
    EXPECT_TRUE(m_log.empty());
}

// A hook that destroys another subscriber of the same topic, or cancels its
// subscription: the walk must not call the gone delegate (under the address
// sanitizer a call would be a use after free).
TEST_F(AlterRequestProcessorTest, SubscriberDestroyedDuringDeliveryIsSkipped)
{
    // Held by pointer so that the hook can destroy it while the notice is being delivered.
    auto victim = std::make_unique<Subscriber>(&m_log, "victim");
    Subscriber cancelled(&m_log, "cancelled");
    Subscriber killer(&m_log, "killer");
    Subscriber survivor(&m_log, "survivor");
    // Has to subscribe first: delivery follows subscription order, so its hook runs before the
    // walk reaches the two it removes.
    killer.Subscribe("T");
    victim->Subscribe("T");
    const int cancelledID = cancelled.Subscribe("T");
    survivor.Subscribe("T");
    killer.m_onReply = [&](CRequest*) {
        victim.reset();
        killer.CancelRequest(cancelledID);
    };

    CAlterRequest::Notify("T", nullptr);
    // The survivor's entry shows that the walk goes on past the removed ones.
    EXPECT_EQ(m_log, (std::vector<std::string> { "killer:T", "survivor:T" }));
}

TEST_F(AlterRequestProcessorTest, DataPointerIsSetEvenWhenTheSubscriberReadsNothing)
{
    Subscriber subscriber(&m_log, "s");
    auto* request = new CAlterRequest("T");
    // The test's own reference keeps the request readable after the subscriber has let go of it.
    request->AddRef();
    subscriber.CommitRequest(request);
    int value = 0;
    CAlterRequest::Notify("T", &value);
    EXPECT_EQ(request->m_data, &value);
    // A null payload overwrites the earlier pointer, so no stale address is left in the request.
    CAlterRequest::Notify("T", nullptr);
    EXPECT_EQ(request->m_data, nullptr);
    subscriber.CancelAllRequest();
    // The one reference left is the test's, and the Release below frees the request.
    EXPECT_EQ(request->GetRefCount(), 1);
    request->Release();
}

}
