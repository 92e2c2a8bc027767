#include "engine/QuoteClock.h"

#include "platform/core/Time.h"
#include "platform/core/WinApi.h"

#include <ctime>

namespace {

constexpr INT64 kSecondsPerHour = 3600;
constexpr DWORD kMsPerSecond = 1000;
// What a report's date and time may be.
constexpr int32_t kFirstDate = 19000101;
constexpr int32_t kLastDate = 29991231;
constexpr int kMonths = 12, kDays = 31, kHours = 24, kMinutes = 60, kSeconds = 60;

bool IsDateTime(int32_t date, int32_t time)
{
    const int month = date / 100 % 100, day = date % 100;
    const int hour = time / 10000, minute = time / 100 % 100, second = time % 100;
    return date >= kFirstDate && date <= kLastDate && month >= 1 && month <= kMonths && day >= 1 && day <= kDays
        && time >= 0 && hour < kHours && minute < kMinutes && second < kSeconds;
}

// The machine's clock as an instant (UTC).
CTimeEx MachineInstant()
{
    const time_t now = time_t(CTime::GetCurrentTime().GetTime());
    struct tm utc {};
    if (!gmtime_r(&now, &utc))
        return CTimeEx();
    return CTimeEx(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

} // namespace

CQuoteClock& CQuoteClock::GetInstance()
{
    static CQuoteClock clock;
    return clock;
}

void CQuoteClock::HeardReport(int timeZone, int32_t date, int32_t time)
{
    if (timeZone != m_lastZone || date != m_lastDate || time != m_lastTime) {
        if (!IsDateTime(date, time))
            return;
        m_lastZone = timeZone;
        m_lastDate = date;
        m_lastTime = time;
        m_lastInstant = InZone(CTimeEx(LONG(date), LONG(time)), -timeZone);
    }
    if (!m_reading || m_lastInstant > m_newest)
        m_newest = m_lastInstant;
    m_reading = true;
}

void CQuoteClock::HeardPush()
{
    if (!m_reading)
        return;
    m_reading = false;
    // A push may hold nothing but the last reports of closed markets (a
    // list of New York's rows the morning after): its newest report is then
    // hours old and says nothing of the server's time now. The clock only
    // goes on.
    if (m_heard && !(m_newest > Instant()))
        return;
    m_heard = true;
    m_at = m_newest;
    m_tick = GetTickCount();
}

CTimeEx CQuoteClock::Instant() const
{
    if (!m_heard)
        return MachineInstant();
    return m_at + CTimeSpan(INT64((GetTickCount() - m_tick) / kMsPerSecond));
}

CTimeEx CQuoteClock::InZone(const CTimeEx& instant, int timeZone)
{
    return instant + CTimeSpan(INT64(timeZone) * kSecondsPerHour);
}
