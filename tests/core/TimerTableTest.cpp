#include "platform/core/TimerTable.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// (timer id, tick relative to the test's start) of every WM_TIMER seen.
using Fired = std::vector<std::pair<UINT_PTR, DWORD>>;

class TimerWindow : public CWnd {
public:
    Fired* fired = nullptr;
    DWORD start = 0;

protected:
    void OnTimer(UINT_PTR id) override { fired->push_back({id, GetTickCount() - start}); }
};

Fired* g_threadFired = nullptr;
DWORD g_threadStart = 0;
HWND g_threadHwnd = reinterpret_cast<HWND>(1);

void ThreadProc(HWND hwnd, UINT message, UINT_PTR id, DWORD tick)
{
    EXPECT_EQ(message, WM_TIMER);
    g_threadHwnd = hwnd;
    g_threadFired->push_back({id, tick - g_threadStart});
}

class TimerTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "timers", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        wnd.fired = &fired;
        wnd.start = GetTickCount();
        g_threadFired = &fired;
        g_threadStart = GetTickCount();
    }
    void TearDown() override { wnd.DestroyWindow(); }

    VirtualLoopScope time;
    TimerWindow wnd;
    Fired fired;
};

TEST_F(TimerTableTest, WindowTimersFireOnTimeIncludingIdZero)
{
    EXPECT_NE(wnd.SetTimer(0, 200), 0u) << "success is non-zero even for id 0";
    EXPECT_EQ(wnd.SetTimer(101, 100), 101u);
    time.Advance(400);
    const Fired expected{{101, 100}, {0, 200}, {101, 200}, {101, 300}, {0, 400}, {101, 400}};
    EXPECT_EQ(fired, expected);

    // Killing id 0 leaves the other; setting an id again restarts it.
    fired.clear();
    EXPECT_TRUE(wnd.KillTimer(0));
    EXPECT_FALSE(wnd.KillTimer(0));
    time.Advance(50);
    wnd.SetTimer(101, 100);  // due at 550, not 500
    time.Advance(150);
    const Fired restarted{{101, 550}};
    EXPECT_EQ(fired, restarted);
}

TEST_F(TimerTableTest, ThreadTimersKeepTheirGivenOrFreshIds)
{
    const UINT_PTR id = SetTimer(nullptr, 66, 300, ThreadProc);
    ASSERT_NE(id, 0u);
    // 66 names no running thread timer, so another call gets another id.
    const UINT_PTR other = SetTimer(nullptr, 66, 1000, ThreadProc);
    EXPECT_NE(other, id);
    EXPECT_TRUE(KillTimer(nullptr, other));
    // The returned id restarts the same timer.
    EXPECT_EQ(SetTimer(nullptr, id, 300, ThreadProc), id);

    time.Advance(600);
    const Fired expected{{id, 300}, {id, 600}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(g_threadHwnd, nullptr);
    EXPECT_TRUE(KillTimer(nullptr, id));
    time.Advance(600);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTableTest, LateTimersFireOnceNotInABurst)
{
    wnd.SetTimer(1, 100);
    SetTimer(nullptr, 0, 100, ThreadProc);

    // The thread was busy for five and a half periods, then once more for
    // a whole one without getting to its queue: still one WM_TIMER each.
    core::MessageQueue& queue = core::MessageQueue::Instance();
    time.Loop().Skip(550);
    for (int pass = 0; pass < 3; ++pass)
        time.Loop().ProcessEvents(0);
    EXPECT_EQ(queue.Size(), 2u);
    time.Loop().Skip(100);
    time.Loop().ProcessEvents(0);
    EXPECT_EQ(queue.Size(), 2u) << "at most one queued WM_TIMER per timer";
    queue.DispatchPending();
    ASSERT_EQ(fired.size(), 2u);

    // The period keeps its phase: next at 700.
    fired.clear();
    time.Advance(49);
    EXPECT_TRUE(fired.empty());
    time.Advance(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTableTest, TimersDieWithTheirWindowAndQueuedOnesAreDropped)
{
    wnd.SetTimer(5, 100);
    time.Loop().Skip(100);
    time.Loop().ProcessEvents(0);  // WM_TIMER queued, not dispatched
    ASSERT_EQ(core::MessageQueue::Instance().Size(), 1u);
    wnd.KillTimer(5);
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_TRUE(fired.empty()) << "a killed timer's queued message is dropped";

    wnd.SetTimer(6, 100);
    const size_t before = core::TimerTable::Instance().Count();
    const HWND dead = wnd;
    wnd.DestroyWindow();
    EXPECT_EQ(core::TimerTable::Instance().Count(), before - 1);
    time.Advance(300);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(SetTimer(dead, 1, 100, nullptr), 0u) << "no timers for a dead window";
}

TEST_F(TimerTableTest, TimerCallbackOfAWindowTimerReplacesTheMessage)
{
    SetTimer(wnd, 9, 100, ThreadProc);
    time.Advance(100);
    const Fired expected{{9, 100}};
    EXPECT_EQ(fired, expected) << "the callback ran, OnTimer did not";
    EXPECT_EQ(g_threadHwnd, wnd.m_hWnd);
}

}  // namespace
