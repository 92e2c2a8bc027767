#pragma once

#include "platform/core/Types.h"

#include <ctime>

namespace tradecommon {

// The local calendar as the history and statement pages see it: the event
// loop's wall clock (which tests pin) read in local time.
class CLocalClock {
public:
    static constexpr INT64 kDaySeconds = 24 * 60 * 60;

    // The local time `secondsBack` before now; false when it cannot be read.
    static bool Now(std::tm& local, INT64 secondsBack = 0);
    // YYYYMMDD of today, and of the calendar day before; 0 when unreadable.
    static int Today();
    static int Yesterday();
    // YYYYMM of the current month, and the current year; 0 when unreadable.
    static int ThisMonth();
    static int Year();
    // YYYYMMDD of a local time.
    static int DateOf(const std::tm& local);
};

} // namespace tradecommon
