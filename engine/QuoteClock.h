#pragma once

#include "engine/TimeEx.h"
#include "platform/core/Types.h"

#include <cstdint>

// The quote server's time, as its pushes tell it. Every pushed live report
// carries the date and time its market reports at; the newest report heard,
// moved on by the time that has passed since it was heard, is the server's
// time now, which is also what a now-field answer (which carries no time of
// its own) is of. A push whose newest report is older than that (the last
// reports of a closed market) leaves the clock going as it was: it never
// goes back. Kept as one instant for every market (a market's own time less
// its time-zone offset) and told in any market's own time; until the first
// push is heard, the machine's clock stands in.
class CQuoteClock {
public:
    static CQuoteClock& GetInstance();

    // A report of the push being read, of a security of a market at that
    // time-zone offset (hours): its date (yyyymmdd) and time (hhmmss). A
    // report without a valid date and time tells nothing.
    void HeardReport(int timeZone, int32_t date, int32_t time);
    // The push is read: from now on the clock goes by its newest report,
    // when that is ahead of the clock.
    void HeardPush();
    // Now, as an instant (a market's own time less its time-zone offset).
    CTimeEx Instant() const;
    // Now, in the own time of a market at that time-zone offset.
    CTimeEx Now(int timeZone) const { return InZone(Instant(), timeZone); }
    // An instant in the own time of a market at that time-zone offset.
    static CTimeEx InZone(const CTimeEx& instant, int timeZone);

private:
    // The newest report of the push being read, as an instant.
    bool m_reading = false;
    CTimeEx m_newest;
    // The report read last and its instant: the reports of one push mostly
    // share their time, reckoned once.
    int m_lastZone = 0;
    int32_t m_lastDate = -1;   // none read yet
    int32_t m_lastTime = 0;
    CTimeEx m_lastInstant;
    // The instant the latest push told, and the tick it was heard at.
    bool m_heard = false;
    CTimeEx m_at;
    DWORD m_tick = 0;
};
