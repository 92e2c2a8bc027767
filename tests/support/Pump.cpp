#include "tests/support/Pump.h"

#include "platform/core/MessageQueue.h"

#include <chrono>

namespace {
// Each pass waits at most this long, so the condition is looked at often.
constexpr int kStepMs = 5;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    core::MessageQueue& queue = core::MessageQueue::Instance();
    while (!done()) {
        if (Clock::now() >= deadline)
            return done();
        queue.PumpOnce(kStepMs);
    }
    return true;
}
