#pragma once

#include "platform/core/VirtualEventLoop.h"

#include <cstdint>
#include <functional>

// Runs a test on virtual time: installs a fresh VirtualEventLoop for the
// scope and puts the previous loop back after it, dropping what the test
// left queued.
class VirtualLoopScope {
public:
    explicit VirtualLoopScope(uint64_t startMs = core::VirtualEventLoop::kDefaultStartMs);
    ~VirtualLoopScope();
    VirtualLoopScope(const VirtualLoopScope&) = delete;
    VirtualLoopScope& operator=(const VirtualLoopScope&) = delete;

    core::VirtualEventLoop& Loop() { return m_loop; }
    void Advance(uint64_t ms) { m_loop.Advance(ms); }
    // Pumps the sockets and posted messages and, whenever that leaves done()
    // false, moves the clock one step (a timer's period: the trade tick, say),
    // until done() holds or realMs of real time have passed; returns done().
    bool RunUntil(const std::function<bool()>& done, uint64_t stepMs, int realMs);

private:
    core::VirtualEventLoop m_loop;
    core::EventLoop* m_previous;
};
