/*
 * Reads the clock as local time, shifted back when asked, and packs the result into decimal dates
 * for the callers.
 */
#include "trade/common/LocalClock.h"

#include "platform/core/Time.h"

namespace tradecommon {

namespace {
constexpr int kTmYearBase = 1900;
} // namespace

bool CLocalClock::Now(std::tm& local, INT64 secondsBack)
{
    local = std::tm {};
    return CTime(CTime::GetCurrentTime().GetTime() - secondsBack).GetLocalTm(&local) != nullptr;
}

int CLocalClock::DateOf(const std::tm& local)
{
    // tm_year counts from 1900 and tm_mon from 0: 124, 0 and 5 give 2024 * 10000 + 1 * 100 + 5 =
    // 20240105.
    return (local.tm_year + kTmYearBase) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int CLocalClock::Today()
{
    std::tm local;
    return Now(local) ? DateOf(local) : 0;
}

int CLocalClock::Yesterday()
{
    std::tm local;
    return Now(local, kDaySeconds) ? DateOf(local) : 0;
}

int CLocalClock::ThisMonth()
{
    std::tm local;
    return Now(local) ? DateOf(local) / 100 : 0;
}

int CLocalClock::Year()
{
    std::tm local;
    return Now(local) ? local.tm_year + kTmYearBase : 0;
}

} // namespace tradecommon
