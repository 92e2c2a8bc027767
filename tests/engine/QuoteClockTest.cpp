#include "engine/QuoteClock.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <string>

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
    // A push with nothing to tell changes nothing; the next one tells the
    // time, even one behind the reckoning (the server's clock is what it
    // says).
    clock.HeardPush();
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103106");
    clock.HeardReport(kTokyo, kDate, 113100);
    clock.HeardPush();
    EXPECT_EQ(Text(clock.Now(kShanghai)), "20261216 103100");
}

} // namespace
