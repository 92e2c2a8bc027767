/*
 * Holds the process-wide pointer to the loop in use, which Install swaps and Current reads, and
 * the parts of EventLoop its back-ends share.
 */
#include "platform/core/EventLoop.h"

#include "platform/core/AsyncSocket.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/PollEventLoop.h"
#include "platform/core/TimerTable.h"

#include <atomic>
#include <ctime>

namespace core {

namespace {
std::atomic<EventLoop*> g_installed{nullptr};
}

EventLoop::EventLoop() = default;

int64_t EventLoop::WallSeconds() const
{
    return int64_t(std::time(nullptr));
}

EventLoop::~EventLoop()
{
    // Window and thread timers started on this loop die with it.
    TimerTable::Instance().LoopGone(this);
    CAsyncSocket::LoopGone(this);
    // Clears the pointer only if it still names this loop, so destroying a replaced loop leaves
    // its successor installed. The exchange overwrites its first argument on failure, hence the
    // local.
    EventLoop* self = this;
    g_installed.compare_exchange_strong(self, nullptr);
}

EventLoop& EventLoop::Current()
{
    if (EventLoop* loop = g_installed.load())
        return *loop;
    static PollEventLoop fallback;
    return fallback;
}

EventLoop* EventLoop::Install(EventLoop* loop)
{
    return g_installed.exchange(loop);
}

void EventLoop::DispatchPostedMessages()
{
    MessageQueue::Instance().DispatchPending();
}

}  // namespace core
