#pragma once

// Window timers and thread timers. A window timer, keyed by (window, id),
// queues WM_TIMER for its window, or calls its callback; a thread timer
// (window null) calls its callback with the id it was given. Each due timer
// queues at most one WM_TIMER, so a late timer fires once, not in a burst.
// User-interface thread only.

#include "platform/core/EventLoop.h"
#include "platform/core/Messages.h"

#include <map>
#include <utility>

namespace core {

class TimerTable {
public:
    static TimerTable& Instance();

    // Starts or restarts a timer and returns its id, 0 on failure. For a
    // window the id is the one asked (0 allowed; the result is then 1, as
    // "success" must be non-zero, but the timer keeps id 0). For a thread
    // timer an id that names a running thread timer restarts it; any other
    // is replaced by a fresh id, which the caller must keep.
    UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool Kill(HWND hwnd, UINT_PTR id);
    void KillAll(HWND hwnd);
    // A queued WM_TIMER is about to be dispatched: true when its timer still
    // runs with that serial (it then may queue again).
    bool Claim(HWND hwnd, UINT_PTR id, uint64_t serial);
    // The loop the timers ran on is going away: forget them.
    void LoopGone(EventLoop* loop);
    size_t Count() const { return m_timers.size(); }

    // Win32 clamps shorter periods to this many ms.
    static constexpr UINT kMinimumElapseMs = 10;
    // Thread timers get ids from here on.
    static constexpr UINT_PTR kFirstThreadTimerId = 0x7F00;

private:
    struct Timer {
        EventLoop* loop = nullptr;
        EventLoop::TimerId loopTimer = 0;
        TIMERPROC proc = nullptr;
        uint64_t serial = 0;
        bool queued = false;
    };
    using Key = std::pair<HWND, UINT_PTR>;
    TimerTable() = default;
    void Fire(Key key, uint64_t serial);

    std::map<Key, Timer> m_timers;
    uint64_t m_nextSerial = 1;
    UINT_PTR m_nextThreadId = kFirstThreadTimerId;
};

}  // namespace core
