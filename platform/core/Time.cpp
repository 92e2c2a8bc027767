#include "platform/core/Time.h"

#include "platform/core/EventLoop.h"

CTime CTime::GetCurrentTime()
{
    // The loop's wall clock, so code on virtual time sees its own.
    return CTime(INT64(core::EventLoop::Current().WallSeconds()));
}

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    if (!out)
        return nullptr;
    time_t t = time_t(m_time);
    return localtime_r(&t, out);
}
