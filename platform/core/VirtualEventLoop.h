#pragma once

// The test back-end of the event loop: a virtual millisecond clock that moves
// only when told to (Advance) or, when idle and allowed to, by jumping to the
// next timer. Descriptors are still real and polled, so loopback sockets work.

#include "platform/core/PollEventLoop.h"

#include <atomic>

namespace core {

class VirtualEventLoop : public PollEventLoop {
public:
    // startMs sets the clock (and so the 32-bit tick), e.g. just below 2^32
    // to see the tick wrap.
    explicit VirtualEventLoop(uint64_t startMs = kDefaultStartMs);

    uint64_t NowMs() const override { return m_now.load(std::memory_order_relaxed); }

    // Moves the clock forward by ms, stopping at each timer due on the way:
    // the timer fires at its own time and the posted messages it caused are
    // dispatched before the clock moves on.
    void Advance(uint64_t ms);
    // Moves the clock without firing anything, as if the thread had been
    // busy; the timers that came due fire on the next pass, each once.
    void Skip(uint64_t ms) { m_now += ms; }
    // Sets the clock forward to an absolute time (never back).
    void MoveTo(uint64_t ms);

    // When idle with a wait allowed, jump the clock to the next timer (at
    // most by the wait). On by default; off, only Advance and Skip move it.
    void SetAutoAdvance(bool on) { m_autoAdvance = on; }

    bool ProcessEvents(int maxWaitMs) override;

    // Sets the wall clock to `seconds` since 1970 now; from then on it moves
    // with the virtual clock. Until set, the wall clock is the system's.
    void SetWallClock(int64_t seconds);
    int64_t WallSeconds() const override;

    // A start well past zero, so code subtracting from the tick never sees
    // a small value by accident.
    static constexpr uint64_t kDefaultStartMs = 1000000;

private:
    std::atomic<uint64_t> m_now;  // read by posting threads for time stamps
    bool m_autoAdvance = true;
    bool m_wallSet = false;
    int64_t m_wallBase = 0;     // seconds at m_wallBaseMs
    uint64_t m_wallBaseMs = 0;
};

}  // namespace core
