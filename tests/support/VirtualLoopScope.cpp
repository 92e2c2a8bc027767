/*
 * Puts a virtual clock's event loop in place of the installed one while the object lives, and
 * alternates real pumping with small clock steps, so virtual timers and real sockets both advance.
 */
#include "tests/support/VirtualLoopScope.h"

#include "platform/core/MessageQueue.h"
#include "tests/support/Pump.h"

#include <chrono>

VirtualLoopScope::VirtualLoopScope(uint64_t startMs) : m_loop(startMs)
{
    m_previous = core::EventLoop::Install(&m_loop);
}

VirtualLoopScope::~VirtualLoopScope()
{
    // What is still queued is dropped before the previous loop returns, so that loop never runs
    // the test's leftovers.
    core::MessageQueue::Instance().Clear();
    core::EventLoop::Install(m_previous);
}

bool VirtualLoopScope::RunUntil(const std::function<bool()>& done, uint64_t stepMs, int realMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // With stepMs 100, each round pumps up to 5 ms of real time, then moves the clock 100 ms
        // only if done() still fails.
        PumpUntil(done, 5);
        if (!done())
            Advance(stepMs);
    }
    return true;
}
