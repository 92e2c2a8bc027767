/*
 * Checks QtEventLoop against real time and real sockets: timers, descriptor watches and bounded
 * waits. All cases but the last own a private loop; where they await callbacks, PumpUntil turns
 * it, and the callbacks change locals that the condition then reads. The last case pumps the
 * program's installed loop through the message queue instead, so that window timers and messages
 * posted by another thread reach a Counter window.
 */
#include "platform/qt/QtEventLoop.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

using qtbridge::QtEventLoop;

namespace {

// Runs the loop until `done` or a deadline on the loop's own clock.
template <typename Done>
bool PumpUntil(QtEventLoop& loop, Done done, uint64_t deadlineMs = 2000)
{
    uint64_t end = loop.NowMs() + deadlineMs;
    while (!done() && loop.NowMs() < end)
        loop.ProcessEvents(10);
    // Asked once more, so a condition met during the last turn counts even if the deadline has
    // passed.
    return done();
}

// Two connected sockets, closed on destruction. A test that closes an end itself must set its
// entry to -1, or the destructor would close that number a second time.
struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { socketpair(AF_UNIX, SOCK_STREAM, 0, fd); }
    ~SocketPair()
    {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
};

} // namespace

TEST(QtEventLoop, TimersFireInOrderAndStopWhenAsked)
{
    QtEventLoop loop;
    std::vector<std::string> fired;
    loop.StartTimer(20, false, [&] { fired.push_back("once"); });
    int ticks = 0;
    // Declared before the callback, which captures it by reference, because the id is known only
    // once StartTimer has returned.
    core::EventLoop::TimerId periodic = 0;
    periodic = loop.StartTimer(5, true, [&] {
        if (++ticks == 3)
            loop.StopTimer(periodic);  // stopping itself from inside
    });
    ASSERT_TRUE(PumpUntil(loop, [&] { return !fired.empty() && ticks >= 3; }));
    // Gives the 5 ms timer more time: had it survived its own stop, ticks could pass 3 here.
    loop.ProcessEvents(30);
    EXPECT_EQ(fired, std::vector<std::string>{"once"});
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.TimerCount(), 0u);

    // Stopping an unknown timer does nothing.
    loop.StopTimer(12345);
}

TEST(QtEventLoop, ATimerIsNotReenteredFromItsOwnNestedLoop)
{
    QtEventLoop loop;
    int depth = 0, maxDepth = 0, calls = 0;
    core::EventLoop::TimerId id = loop.StartTimer(1, true, [&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        // Only the first call nests, and for 30 ms, so the 1 ms timer falls due while its callback
        // is still running; a nested entry would leave maxDepth at 2.
        if (calls == 1) {
            uint64_t end = loop.NowMs() + 30;
            while (loop.NowMs() < end)
                loop.ProcessEvents(5);
        }
        --depth;
    });
    ASSERT_TRUE(PumpUntil(loop, [&] { return calls >= 2; }));
    loop.StopTimer(id);
    EXPECT_EQ(maxDepth, 1);
}

TEST(QtEventLoop, ReadReadinessRepeatsWhileDataRemains)
{
    QtEventLoop loop;
    SocketPair pair;
    ASSERT_EQ(write(pair.fd[1], "abc", 3), 3);
    std::string got;
    unsigned lastReady = 0;
    core::EventLoop::WatchId watch = loop.WatchFd(pair.fd[0], core::FdRead, [&](unsigned ready) {
        lastReady = ready;
        char c;
        // Three bytes need three calls, so got grows a, ab, abc only if readiness is reported
        // again for what remains. At end of stream read returns 0 and got stays unchanged.
        if (read(pair.fd[0], &c, 1) == 1)  // one byte per notice
            got += c;
    });
    ASSERT_TRUE(PumpUntil(loop, [&] { return got.size() == 3; }));
    EXPECT_EQ(got, "abc");
    EXPECT_EQ(lastReady & core::FdRead, unsigned(core::FdRead));

    // The peer going away is reported as readable (end of stream).
    close(pair.fd[1]);
    pair.fd[1] = -1;
    lastReady = 0;
    ASSERT_TRUE(PumpUntil(loop, [&] { return lastReady != 0; }));
    loop.UnwatchFd(watch);
    EXPECT_EQ(loop.WatchCount(), 0u);
}

TEST(QtEventLoop, WriteReadinessOnlyWhileAsked)
{
    QtEventLoop loop;
    SocketPair pair;
    int writable = 0;
    core::EventLoop::WatchId watch = loop.WatchFd(pair.fd[0], core::FdWrite, [&](unsigned ready) {
        if (ready & core::FdWrite)
            ++writable;
        // An idle socket stays writable, so without clearing the events the callback could run
        // again and take writable past 1 in the 20 ms turn below.
        loop.SetFdEvents(watch, 0);
    });
    ASSERT_TRUE(PumpUntil(loop, [&] { return writable == 1; }));
    loop.ProcessEvents(20);
    EXPECT_EQ(writable, 1);
    loop.SetFdEvents(watch, core::FdWrite);
    ASSERT_TRUE(PumpUntil(loop, [&] { return writable == 2; }));
    loop.UnwatchFd(watch);
}

TEST(QtEventLoop, ProcessEventsWaitsAtMostTheTimeGiven)
{
    QtEventLoop loop;
    uint64_t start = loop.NowMs();
    EXPECT_FALSE(loop.ProcessEvents(30));
    EXPECT_GE(loop.NowMs() - start, 25u);
    EXPECT_FALSE(loop.ProcessEvents(0));
}

namespace {

// A window counting its timer ticks and the messages posted to it.
class Counter : public CWnd {
public:
    int ticks = 0;
    // Starts at an id the test never uses, so a later 0 shows that OnTimer received it.
    UINT_PTR lastTimer = 99;
    int posted = 0;

    Counter() { CreateEx(0, nullptr, "counter", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

protected:
    void OnTimer(UINT_PTR id) override
    {
        ++ticks;
        lastTimer = id;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 1)
            ++posted;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

template <typename Done>
bool PumpInstalled(Done done, uint64_t deadlineMs = 2000)
{
    core::EventLoop& loop = core::EventLoop::Current();
    uint64_t end = loop.NowMs() + deadlineMs;
    while (!done() && loop.NowMs() < end)
        core::MessageQueue::Instance().PumpOnce(10);
    return done();
}

} // namespace

TEST(QtEventLoop, TheProgramsLoopRunsWindowTimersAndPostsFromTheWorker)
{
    ASSERT_NE(dynamic_cast<QtEventLoop*>(&core::EventLoop::Current()), nullptr);
    Counter counter;
    counter.SetTimer(0, 5);  // timer id 0 works
    ASSERT_TRUE(PumpInstalled([&] { return counter.ticks >= 2; }));
    EXPECT_EQ(counter.lastTimer, 0u);
    counter.KillTimer(0);

    HWND hwnd = counter.GetSafeHwnd();
    std::thread worker([hwnd] {
        for (int i = 0; i < 3; ++i)
            ::PostMessage(hwnd, WM_USER + 1, 0, 0);
    });
    // All three posts are made before this thread pumps again, so they must wait in the queue
    // until it does.
    worker.join();
    EXPECT_TRUE(PumpInstalled([&] { return counter.posted == 3; }));
}
