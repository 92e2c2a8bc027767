#pragma once

// The thread's event loop as the platform core sees it: a clock, timers,
// file-descriptor readiness and a way to wait. Several back-ends implement it:
// the Qt one (platform/qt) for the program, PollEventLoop for tools without
// Qt, and VirtualEventLoop for tests, whose clock only moves when told to.
//
// Everything but Wakeup() belongs to the user-interface thread.

#include <cstdint>
#include <functional>

namespace core {

// Readiness a file descriptor is watched for, and reported with.
enum FdEvent : unsigned {
    FdRead = 1,   // data to read, or end of stream
    FdWrite = 2,  // room to write, or a connect that finished
    FdError = 4,  // error or hang-up; always reported, never asked for
};

class EventLoop {
public:
    using TimerId = uint64_t;  // never 0
    using WatchId = uint64_t;  // never 0
    using TimerCallback = std::function<void()>;
    using FdCallback = std::function<void(unsigned ready)>;

    EventLoop();
    virtual ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The loop in use: the one installed last, else a process-wide
    // PollEventLoop made on first use.
    static EventLoop& Current();
    // Makes a loop current (not owned; null goes back to the default). The
    // previous one is returned so a scope can put it back.
    static EventLoop* Install(EventLoop* loop);

    // Milliseconds on the loop's clock; never goes back. The system's 32-bit
    // tick count is its low 32 bits.
    virtual uint64_t NowMs() const = 0;
    // The wall clock, in seconds since 1970 (UTC): the system's by default.
    virtual int64_t WallSeconds() const;

    // Calls the callback once (periodic false) or every interval. A periodic
    // timer that falls behind by several intervals fires once and keeps its
    // phase; it never fires in a burst. Timers due at the same moment fire in
    // the order they were started. A timer is not fired again while its own
    // callback is still running (a nested loop inside it).
    virtual TimerId StartTimer(uint32_t intervalMs, bool periodic, TimerCallback callback) = 0;
    // Stopping an unknown or finished timer does nothing.
    virtual void StopTimer(TimerId id) = 0;

    // Level-triggered: while the descriptor is ready for one of the events
    // asked, every pass of the loop calls the callback with what is ready.
    // The callback is not re-entered from a nested loop it runs itself.
    virtual WatchId WatchFd(int fd, unsigned events, FdCallback callback) = 0;
    virtual void SetFdEvents(WatchId id, unsigned events) = 0;
    virtual void UnwatchFd(WatchId id) = 0;

    // Waits at most maxWaitMs (0: does not wait) for a timer, a descriptor
    // or a wake-up, then runs what is due. Returns true when anything ran.
    // May also dispatch posted window messages.
    virtual bool ProcessEvents(int maxWaitMs) = 0;

    // Safe from any thread: ends a wait in ProcessEvents so that newly posted
    // messages are seen. A back-end whose loop also runs outside
    // ProcessEvents (Qt's own exec) must in addition see that
    // DispatchPostedMessages() runs soon on the loop's thread.
    virtual void Wakeup() = 0;

protected:
    // Dispatches the window messages posted so far (for back-ends that run
    // their own loop).
    static void DispatchPostedMessages();
};

}  // namespace core
