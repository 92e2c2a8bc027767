/*
 * Runs the poll-based loop against the real clock, a real socket pair and a second thread. One
 * loop serves the timer, descriptor and wake-up checks in turn, and the timers and the watch are
 * gone before the next check starts.
 */
#include "platform/core/PollEventLoop.h"

#include "platform/core/WinApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Passes the loop until done() or a generous real deadline.
template <typename Done>
bool RunUntil(core::PollEventLoop& loop, Done done)
{
    // The condition is looked at again after each pass of at most 50 ms, and once more after the
    // deadline, so success in the last pass still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        loop.ProcessEvents(50);
    return done();
}

TEST(PollEventLoop, RealTimersDescriptorsAndWakeups)
{
    core::PollEventLoop loop;
    const uint64_t start = loop.NowMs();
    int shots = 0, ticks = 0;
    loop.StartTimer(20, false, [&] { ++shots; });
    const auto periodic = loop.StartTimer(5, true, [&] { ++ticks; });
    ASSERT_TRUE(RunUntil(loop, [&] { return shots == 1 && ticks >= 3; }));
    EXPECT_GE(loop.NowMs() - start, 20u) << "not early";
    loop.StopTimer(periodic);
    // The one-shot timer left the count by itself when it fired, so stopping the periodic one is
    // enough to reach zero.
    EXPECT_EQ(loop.TimerCount(), 0u);

    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    unsigned seen = 0;
    const auto watch = loop.WatchFd(fds[0], core::FdRead, [&](unsigned ready) {
        seen |= ready;
        char c;
        // Empties the socket; being non-blocking, it ends the loop with -1 once nothing is left.
        // An unread byte would keep the descriptor ready.
        while (read(fds[0], &c, 1) == 1) {
        }
    });
    std::thread writer([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); });
    EXPECT_TRUE(RunUntil(loop, [&] { return (seen & core::FdRead) != 0; }));
    writer.join();
    // Unwatched before it is closed, so the loop never polls a number that is closed or already
    // reused.
    loop.UnwatchFd(watch);
    close(fds[0]);
    close(fds[1]);

    // A wake-up from another thread ends a long wait.
    std::thread waker([&] { loop.Wakeup(); });
    // Joining first puts the wake-up before the wait, so the loop has to remember it or it would
    // sit out the 60 seconds.
    waker.join();
    EXPECT_TRUE(loop.ProcessEvents(60000));
}

}  // namespace
