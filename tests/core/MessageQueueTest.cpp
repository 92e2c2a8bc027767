/*
 * Pins down how messages travel: posted ones wait in a queue, pass the pre-translate walk and then
 * reach the window procedure, while sent ones go straight to the procedure. Recorder windows write
 * both stages into vectors that several windows can share, so one log shows the order across them.
 * The tests drive the shared MessageQueue instance through DispatchPending, Run or PumpUntil.
 * Worker threads may post and send as well, but the handling stays on the loop thread.
 */
#include "platform/core/MessageQueue.h"

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr UINT kMsgA = WM_USER + 1;
constexpr UINT kMsgB = WM_USER + 2;

// Records what reaches its window procedure and what passes its
// pre-translation; can be told to eat one message number there.
class Recorder : public CWnd {
public:
    struct Seen {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        bool operator==(const Seen&) const = default;
    };
    // Null turns the recording off. The vectors belong to the tests, which declare them before the
    // windows that write to them.
    std::vector<Seen>* log = nullptr;
    std::vector<Seen>* walk = nullptr;
    // Zero is WM_NULL, which no test here posts, so nothing is eaten by default.
    UINT eat = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Leaves out system messages, such as those that come with creating a window, so the log
        // holds just what the tests post or send.
        if (log && message >= WM_USER)
            log->push_back({m_hWnd, message, wParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Notes the window being asked, not the one the message is for, so a walk shows up as one
        // message under changing handles. Nothing is filtered here by number.
        if (walk)
            walk->push_back({m_hWnd, msg->message, msg->wParam});
        // TRUE ends the walk and keeps the message from being dispatched.
        return msg->message == eat;
    }
};

class MessageQueueTest : public ::testing::Test {
protected:
    // As a fixture member it is set up before the test body and outlives the windows declared
    // there.
    VirtualLoopScope time;
};

TEST_F(MessageQueueTest, PostedMessagesArriveInOrderAcrossWindows)
{
    std::vector<Recorder::Seen> log;
    Recorder a, b;
    a.log = b.log = &log;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));

    PostMessage(a, kMsgA, 1, 0);
    PostMessage(b, kMsgA, 2, 0);
    PostMessage(a, kMsgB, 3, 0);
    EXPECT_TRUE(log.empty()) << "posting must not dispatch";

    core::MessageQueue::Instance().DispatchPending();
    const std::vector<Recorder::Seen> expected{{a, kMsgA, 1}, {b, kMsgA, 2}, {a, kMsgB, 3}};
    EXPECT_EQ(log, expected);
}

TEST_F(MessageQueueTest, PostedMessagesPassThePreTranslateWalkUpTheParents)
{
    std::vector<Recorder::Seen> log, walk;
    Recorder top, middle, leaf;
    top.walk = middle.walk = leaf.walk = &walk;
    leaf.log = &log;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(middle.Create(nullptr, "middle", 0, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, "leaf", 0, CRect(0, 0, 20, 20), &middle, 2));

    // Nobody eats: every ancestor sees it, leaf first, then it is dispatched.
    leaf.PostMessage(kMsgA, 7);
    core::MessageQueue::Instance().DispatchPending();
    const std::vector<Recorder::Seen> walked{{leaf, kMsgA, 7}, {middle, kMsgA, 7}, {top, kMsgA, 7}};
    EXPECT_EQ(walk, walked);
    ASSERT_EQ(log.size(), 1u);

    // The middle window eats it: the top never sees it, nor does the leaf's procedure.
    walk.clear();
    log.clear();
    middle.eat = kMsgB;
    leaf.PostMessage(kMsgB, 8);
    core::MessageQueue::Instance().DispatchPending();
    const std::vector<Recorder::Seen> eaten{{leaf, kMsgB, 8}, {middle, kMsgB, 8}};
    EXPECT_EQ(walk, eaten);
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageQueueTest, SentMessagesSkipTheQueueAndTheWalk)
{
    std::vector<Recorder::Seen> log, walk;
    Recorder w;
    w.log = &log;
    w.walk = &walk;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.PostMessage(kMsgA, 1);
    w.SendMessage(kMsgB, 2);
    // The message sent second is logged first and alone, as the posted one is still queued. Only
    // DispatchPending brings the count to two.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, kMsgB);
    EXPECT_TRUE(walk.empty());
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MessageQueueTest, PostFromWorkerThreadIsDeliveredOnTheLoopThread)
{
    std::vector<Recorder::Seen> log;
    Recorder w;
    w.log = &log;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND h = w;
    constexpr int kCount = 200;
    std::thread worker([h] {
        for (int i = 0; i < kCount; ++i)
            PostMessage(h, kMsgA, WPARAM(i), 0);
    });
    // Pumps while the worker may still be posting, so both sides use the queue at once. The log
    // needs no lock as long as the window procedure runs on this thread.
    EXPECT_TRUE(PumpUntil([&] { return log.size() == kCount; }));
    worker.join();
    // Posts from one thread keep their order, so entry i must carry i.
    for (int i = 0; i < int(log.size()); ++i)
        EXPECT_EQ(log[i].wParam, WPARAM(i));
}

TEST_F(MessageQueueTest, SendFromWorkerThreadRunsOnTheLoopThreadAndWaits)
{
    class Answerer : public CWnd {
    public:
        std::thread::id ranOn;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != kMsgA)
                return CWnd::WindowProc(message, wParam, lParam);
            ranOn = std::this_thread::get_id();
            return LRESULT(wParam * 2);
        }
    };
    Answerer w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND h = w;
    // -1 means no answer yet and differs from both expected results, 42 and 0. It is atomic
    // because the worker writes it while this thread polls it.
    std::atomic<LRESULT> answer{-1};
    std::thread worker([h, &answer] { answer = SendMessage(h, kMsgA, 21, 0); });
    // Pumping has to come before the join: the worker is stuck in SendMessage until this thread
    // has run the handler, so joining first would deadlock.
    EXPECT_TRUE(PumpUntil([&] { return answer != -1; }));
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(w.ranOn, std::this_thread::get_id());

    // A window that dies before the message comes up releases its sender.
    answer = -1;
    std::thread late([h, &answer] { answer = SendMessage(h, kMsgA, 1, 0); });
    // Waits for the message to be queued, without dispatching it. Destroying the window sooner
    // would test a send to a dead handle instead of a sender already waiting.
    while (core::MessageQueue::Instance().Size() == 0)
        std::this_thread::yield();
    // Nothing is pumped from here on, so the join can return only if destroying the window
    // releases the sender, which then gets 0.
    w.DestroyWindow();
    late.join();
    EXPECT_EQ(answer, 0);
}

TEST_F(MessageQueueTest, QuitEndsModalAndOuterLoopsAfterWhatIsQueued)
{
    // On kMsgA it queues kMsgB, asks to quit and enters a modal loop from inside its own handler.
    // That loop has to return at once with -1 and leave the quit for the outer Run, which returns
    // the code 3.
    class Quitter : public Recorder {
    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == kMsgA) {
                PostMessage(kMsgB, 1);
                PostQuitMessage(3);
                EXPECT_EQ(RunModalLoop(), -1) << "a modal loop gives way to the quit";
            }
            // kMsgA is logged only after the modal loop has returned. Finding kMsgB at index 1
            // therefore shows that the outer loop handled it, not the modal one.
            return Recorder::WindowProc(message, wParam, lParam);
        }
    };
    std::vector<Recorder::Seen> log;
    Quitter w;
    w.log = &log;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    w.PostMessage(kMsgA);
    EXPECT_EQ(core::MessageQueue::Instance().Run(), 3);
    ASSERT_EQ(log.size(), 2u) << "what was queued before the quit is still handled";
    EXPECT_EQ(log[1].message, kMsgB);
    // Run has used up the quit, so it cannot end a later loop.
    EXPECT_FALSE(core::MessageQueue::Instance().QuitPending());
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDropped)
{
    std::vector<Recorder::Seen> log;
    Recorder w;
    w.log = &log;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND h = w;
    // This post is accepted while the window lives and must vanish with it; the one after the
    // destruction is refused outright.
    PostMessage(h, kMsgA, 1, 0);
    w.DestroyWindow();
    EXPECT_FALSE(PostMessage(h, kMsgA, 2, 0));
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(core::MessageQueue::Instance().Size(), 0u);
}

}  // namespace
