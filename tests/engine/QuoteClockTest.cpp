#include "engine/QuoteClock.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kShanghai = 8, kTokyo = 9;
constexpr int32_t kDate = 20261216;

std::string Text(const CTimeEx& time)
{
    return std::to_string(time.GetDatelong()) + " " + std::to_string(time.GetTimelong());
}

// The server's time is the newest report of its latest push, moved on by
// the time since, told in any market's own time; the machine's clock until
// a push is heard.
TEST(QuoteClock, TellsTheTimeOfTheLatestPushInEveryMarketsOwnTime)
{
    VirtualLoopScope scope;
    scope.Loop().SetWallClock(1797462000);   // 2026-12-16 23:00:00 UTC
    CQuoteClock clock;
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261217 70000");

    // Reports of one push: the newest tells; one without a date tells nothing.
    clock.HeardReport(kShanghai, kDate, 103000);
    clock.HeardReport(kShanghai, 0, 0);
    clock.HeardReport(kShanghai, kDate, 103005);
    clock.HeardReport(kTokyo, kDate, 113004);   // 10:30:04 in Shanghai
    clock.HeardReport(kShanghai, kDate, 250000);
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261217 70000") << "not before the push is read";
    clock.HeardPush();
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103005");
    EXPECT_EQ(Text(clock.Now(kTokyo)), "20261216 113005");
    EXPECT_EQ(Text(clock.Now(0)), "20261216 23005");

    // Time goes on between pushes.
    scope.Advance(61 * 1000);
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103106");
    // A push with nothing to tell changes nothing; one ahead of the
    // reckoning sets it.
    clock.HeardPush();
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103106");
    clock.HeardReport(kTokyo, kDate, 113110);
    clock.HeardPush();
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103110");
}

// A push may hold only the last reports of a closed market (New York's of
// the day before, at its time-zone offset of -4 hours): its newest report
// says nothing of the time now, and the clock never goes back for it, nor
// for a report a few seconds behind its reckoning.
TEST(QuoteClock, NeverGoesBackForAPushOfOldReports)
{
    constexpr int kNewYork = -4;
    constexpr int32_t kDayBefore = kDate - 1;
    struct TReport {
        int zone;
        int32_t date, time;
    };
    const struct {
        const char* what;
        uint32_t afterMs;   // since the step before
        std::vector<TReport> push;
        const char* shanghai;   // the time then
    } steps[] = {
        {"Shanghai trades", 0, {{kShanghai, kDate, 143005}}, "20261216 143005"},
        {"New York's closing rows", 0, {{kNewYork, kDayBefore, 170000}, {kNewYork, kDayBefore, 160000}},
         "20261216 143005"},
        {"a report behind the reckoning", 2000, {{kShanghai, kDate, 143003}}, "20261216 143007"},
        {"old and new in one push", 3000, {{kNewYork, kDayBefore, 170000}, {kShanghai, kDate, 143012}},
         "20261216 143012"},
        {"New York again, later", 60000, {{kNewYork, kDayBefore, 170000}}, "20261216 143112"},
    };
    VirtualLoopScope scope;
    CQuoteClock clock;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        scope.Advance(step.afterMs);
        for (const TReport& r : step.push)
            clock.HeardReport(r.zone, r.date, r.time);
        clock.HeardPush();
        EXPECT_EQ(Text(clock.Now(kShanghai)), step.shanghai);
    }
}

} // namespace
