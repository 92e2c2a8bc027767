/*
 * Drives core::VirtualEventLoop through timers, idle waits, descriptors, wake-ups and its tick and
 * wall clocks. Tests of the loop alone build one at time 0 and step it with Advance or
 * ProcessEvents, whose result tells whether the pass handled anything. Tests that go through
 * GetTickCount, SetTimer or CTime use a VirtualLoopScope instead, so that those calls follow the
 * virtual clock. Descriptors come from a real socket pair, so their readiness is the kernel's
 * while time stays virtual.
 */
#include "platform/core/VirtualEventLoop.h"

#include "platform/core/Time.h"
#include "platform/core/WinApi.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(VirtualEventLoop, TimersFireInOrderAtTheirOwnTime)
{
    core::VirtualEventLoop loop(0);
    std::vector<std::string> trace;
    // The name is captured by value because the callback runs long after note has returned.
    auto note = [&](const char* name) { return [&trace, &loop, name] {
        trace.push_back(std::string(name) + "@" + std::to_string(loop.NowMs()));
    }; };
    loop.StartTimer(30, false, note("once"));
    const auto every = loop.StartTimer(20, true, note("every"));
    loop.StartTimer(40, false, note("tie"));  // due with "every" at 40: started later, fires later
    // The end of the span counts: "every" is due at exactly 60 and still fires.
    loop.Advance(60);
    const std::vector<std::string> expected{"every@20", "once@30", "every@40", "tie@40", "every@60"};
    EXPECT_EQ(trace, expected);

    // A timer stopped by another's callback never fires.
    trace.clear();
    // The clock stands at 60, so this runs at 65, before the next "every" at 80; advancing to 100
    // would otherwise log it twice.
    loop.StartTimer(5, false, [&] { loop.StopTimer(every); });
    loop.Advance(40);
    EXPECT_EQ(trace, std::vector<std::string>{});
    EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST(VirtualEventLoop, IdleWaitJumpsToTheNextTimerOnlyWhenAllowed)
{
    core::VirtualEventLoop loop(0);
    int fired = 0;
    loop.StartTimer(1000, false, [&] { ++fired; });
    EXPECT_FALSE(loop.ProcessEvents(0));
    EXPECT_EQ(loop.NowMs(), 0u) << "no wait, no time";
    EXPECT_FALSE(loop.ProcessEvents(300));
    EXPECT_EQ(loop.NowMs(), 300u) << "at most the wait";
    EXPECT_TRUE(loop.ProcessEvents(5000));
    EXPECT_EQ(loop.NowMs(), 1000u) << "straight to the timer";
    EXPECT_EQ(fired, 1);

    loop.SetAutoAdvance(false);
    loop.StartTimer(10, false, [&] { ++fired; });
    // The timer is due at 1010, but without auto-advance an idle wait leaves the clock at 1000.
    EXPECT_FALSE(loop.ProcessEvents(1));
    EXPECT_EQ(loop.NowMs(), 1000u);
}

TEST(VirtualEventLoop, TickCountFollowsTheClockAndWraps)
{
    constexpr uint64_t kJustBeforeWrap = 0xFFFFFFFFull - 99;  // 100 ms before 2^32
    VirtualLoopScope time(kJustBeforeWrap);
    const DWORD start = GetTickCount();
    EXPECT_EQ(start, 0xFFFFFF9Cu);

    // A 150 ms one-shot due across the wrap, seen through a thread timer.
    static DWORD seen;
    // Static, so that the lambda below needs no capture and still converts to a plain timer
    // callback.
    seen = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD tick) { seen = tick; });
    time.Advance(200);
    KillTimer(nullptr, id);
    // 2^32 - 100 + 150 is 2^32 + 50, which a 32-bit tick holds as 50.
    EXPECT_EQ(seen, 50u) << "fired at 2^32 + 50";
    EXPECT_EQ(GetTickCount(), 100u);
    EXPECT_EQ(GetTickCount() - start, 200u) << "unsigned differences survive the wrap";
    EXPECT_LT(GetTickCount(), start) << "a signed or plain comparison would not";
}

TEST(VirtualEventLoop, DescriptorsAreRealAndLevelTriggered)
{
    core::VirtualEventLoop loop(0);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);

    int reads = 0;
    std::string got;
    bool drain = false;
    const auto watch = loop.WatchFd(fds[0], core::FdRead, [&](unsigned ready) {
        EXPECT_TRUE(ready & core::FdRead);
        ++reads;
        // Leaving the bytes unread keeps the descriptor readable, so the next pass must report it
        // again.
        if (!drain)
            return;
        char buf[16];
        ssize_t n;
        // The socket is non-blocking: once empty, read returns -1 and ends the loop instead of
        // hanging.
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            got.append(buf, size_t(n));
    });
    EXPECT_FALSE(loop.ProcessEvents(0));
    ASSERT_EQ(write(fds[1], "abc", 3), 3);
    EXPECT_TRUE(loop.ProcessEvents(0));
    EXPECT_TRUE(loop.ProcessEvents(0)) << "still readable, told again";
    EXPECT_EQ(reads, 2);
    drain = true;
    loop.ProcessEvents(0);
    EXPECT_EQ(got, "abc");
    EXPECT_FALSE(loop.ProcessEvents(0)) << "drained: quiet";
    EXPECT_EQ(loop.NowMs(), 0u) << "descriptors never move virtual time";

    // Write readiness and hang-up; a nested pass inside the callback does
    // not re-enter it.
    int writes = 0;
    const auto writer = loop.WatchFd(fds[1], core::FdWrite, [&](unsigned ready) {
        EXPECT_TRUE(ready & core::FdWrite);
        ++writes;
        // The socket is still writable here, so re-entering would recurse without end.
        loop.ProcessEvents(0);
    });
    loop.ProcessEvents(0);
    EXPECT_EQ(writes, 1);
    loop.UnwatchFd(writer);

    reads = 0;
    close(fds[1]);
    loop.ProcessEvents(0);
    EXPECT_GE(reads, 1) << "end of stream reads as readable";
    loop.UnwatchFd(watch);
    close(fds[0]);
    EXPECT_EQ(loop.WatchCount(), 0u);
}

TEST(VirtualEventLoop, WakeupEndsAWait)
{
    core::VirtualEventLoop loop(0);
    loop.SetAutoAdvance(false);
    loop.Wakeup();
    // Two wake-ups before a pass merge into one, so only the first pass below returns true.
    loop.Wakeup();
    EXPECT_TRUE(loop.ProcessEvents(0));
    EXPECT_FALSE(loop.ProcessEvents(0)) << "one wake-up is consumed once";
}

}  // namespace

TEST(VirtualEventLoop, WallClockMovesWithTheVirtualClockOnceSet)
{
    VirtualLoopScope scope;
    const int64_t before = scope.Loop().WallSeconds();
    EXPECT_NEAR(double(before), double(std::time(nullptr)), 5.0) << "the system's until set";
    scope.Loop().SetWallClock(1700000000);
    // 2500 ms is two whole seconds and a half; the half is cut off, giving 1700000002.
    scope.Advance(2500);
    EXPECT_EQ(scope.Loop().WallSeconds(), 1700000002);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000002);
}
