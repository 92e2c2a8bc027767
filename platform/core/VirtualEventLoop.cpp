/*
 * Runs timers and posted messages against a clock that moves only by request or when idle. Advance
 * and ProcessEvents both poll descriptors before timers, then use NextDue to choose how far m_now
 * may go; the wall clock, once set, is derived from m_now too.
 */
#include "platform/core/VirtualEventLoop.h"

#include "platform/core/MessageQueue.h"

#include <algorithm>

namespace core {

namespace {
// While idle the loop still waits this long in real time for descriptors and
// wake-ups before it lets virtual time jump, so real peers get a chance.
constexpr int kMaxRealWaitMs = 20;
}

VirtualEventLoop::VirtualEventLoop(uint64_t startMs) : m_now(startMs) {}

void VirtualEventLoop::MoveTo(uint64_t ms)
{
    if (ms > NowMs())
        m_now.store(ms, std::memory_order_relaxed);
}

void VirtualEventLoop::Advance(uint64_t ms)
{
    const uint64_t target = NowMs() + ms;
    // From 100 with ms 50, a timer due at 130 fires at 130, and one it then sets for 145 still
    // fires in this call.
    for (;;) {
        PollDescriptors(0);
        FireDueTimers();
        MessageQueue::Instance().DispatchPending();
        const uint64_t next = NextDue();
        if (next > target)
            break;
        MoveTo(next);
    }
    MoveTo(target);
    PollDescriptors(0);
    FireDueTimers();
    MessageQueue::Instance().DispatchPending();
}

bool VirtualEventLoop::ProcessEvents(int maxWaitMs)
{
    bool ran = PollDescriptors(0);
    ran |= FireDueTimers() > 0;
    if (ran || maxWaitMs <= 0)
        return ran;

    if (PollDescriptors(std::min(maxWaitMs, kMaxRealWaitMs)))
        return true;
    if (!m_autoAdvance)
        return false;
    const uint64_t next = NextDue();
    // At 1000 with a wait of 50 and a timer due at 1200, the clock stops at 1050.
    MoveTo(std::min(next, NowMs() + uint64_t(maxWaitMs)));
    return FireDueTimers() > 0;
}

}  // namespace core

namespace core {

void VirtualEventLoop::SetWallClock(int64_t seconds)
{
    m_wallSet = true;
    m_wallBase = seconds;
    m_wallBaseMs = NowMs();
}

int64_t VirtualEventLoop::WallSeconds() const
{
    if (!m_wallSet)
        return EventLoop::WallSeconds();
    return m_wallBase + int64_t((NowMs() - m_wallBaseMs) / 1000);
}

}  // namespace core
