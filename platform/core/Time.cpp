#include "platform/core/Time.h"

CTime CTime::GetCurrentTime()
{
    return CTime(INT64(std::time(nullptr)));
}

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    if (!out)
        return nullptr;
    time_t t = time_t(m_time);
    return localtime_r(&t, out);
}
