#include "tests/support/VirtualLoopScope.h"

#include "platform/core/MessageQueue.h"

VirtualLoopScope::VirtualLoopScope(uint64_t startMs) : m_loop(startMs)
{
    m_previous = core::EventLoop::Install(&m_loop);
}

VirtualLoopScope::~VirtualLoopScope()
{
    core::MessageQueue::Instance().Clear();
    core::EventLoop::Install(m_previous);
}
