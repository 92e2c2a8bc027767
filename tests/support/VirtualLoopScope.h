#pragma once

#include "platform/core/VirtualEventLoop.h"

#include <cstdint>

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

private:
    core::VirtualEventLoop m_loop;
    core::EventLoop* m_previous;
};
