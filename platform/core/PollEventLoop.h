#pragma once

// An event loop on poll(2) for programs and tests without Qt. Its clock is
// CLOCK_MONOTONIC unless a subclass brings its own (VirtualEventLoop).

#include "platform/core/EventLoop.h"

#include <atomic>
#include <map>
#include <vector>

namespace core {

class PollEventLoop : public EventLoop {
public:
    PollEventLoop();
    ~PollEventLoop() override;

    uint64_t NowMs() const override;
    TimerId StartTimer(uint32_t intervalMs, bool periodic, TimerCallback callback) override;
    void StopTimer(TimerId id) override;
    WatchId WatchFd(int fd, unsigned events, FdCallback callback) override;
    void SetFdEvents(WatchId id, unsigned events) override;
    void UnwatchFd(WatchId id) override;
    bool ProcessEvents(int maxWaitMs) override;
    void Wakeup() override;

    size_t TimerCount() const { return m_timers.size(); }
    size_t WatchCount() const { return m_watches.size(); }

protected:
    // When the next timer is due, or UINT64_MAX without timers.
    uint64_t NextDue() const;
    // Fires every timer due at NowMs(), in order. Returns how many fired.
    int FireDueTimers();
    // Polls the watched descriptors and the wake-up descriptor for up to
    // waitMs real milliseconds and runs the callbacks of the ready ones.
    // Returns true when a descriptor callback ran or a wake-up arrived.
    bool PollDescriptors(int waitMs);
    bool HasWatches() const { return !m_watches.empty(); }

private:
    struct Timer {
        uint64_t due = 0;
        uint32_t interval = 0;
        bool periodic = false;
        bool running = false;
        uint64_t order = 0;  // start order, to break ties between equal due times
        TimerCallback callback;
    };
    struct Watch {
        int fd = -1;
        unsigned events = 0;
        bool running = false;
        FdCallback callback;
    };

    std::map<TimerId, Timer> m_timers;
    std::map<WatchId, Watch> m_watches;
    uint64_t m_nextId = 1;
    int m_wakeFd = -1;
    std::atomic<bool> m_wakePending{false};
};

}  // namespace core
