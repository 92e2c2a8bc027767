/*
 * Checks that a security's generated prices agree however they are read: as trades, minute lines,
 * bars, quotes or ex-rights records. The fixture fills a test server with sample markets and
 * copies them into a snapshot, which the lookups search; a test that changes the server must take
 * a new snapshot before reading again. Some tests build a PricePath directly from a market and a
 * security, others take the server's through PathOf, and binary answers are read back at fixed
 * byte offsets.
 */
#include "tests/peers/PricePath.h"
#include "tests/peers/QuoteAnswers.h"
#include "tests/peers/QuotePackets.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace peers;
using namespace peers::quote;

namespace {

constexpr int32_t kTradeDate = 20261216;
constexpr int kDay = 10000;

class PricePathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The markets go in before the snapshot, because Market and Security search the copy and
        // not the server.
        for (const PeerMarket& m : TestQuoteServer::SampleMarkets(kTradeDate))
            server.AddMarket(m);
        Snapshot();
    }

    // The server's markets as they are now; Market and Security read them.
    void Snapshot() { markets = server.Markets(); }
    // The id must be one the snapshot holds, as the search result is dereferenced directly. The
    // reference lasts until the next Snapshot, which replaces the vector it points into.
    const PeerMarket& Market(uint8_t id)
    {
        return *std::find_if(markets.begin(), markets.end(), [&](const PeerMarket& m) { return m.id == id; });
    }
    const PeerSecurity& Security(uint8_t market, const std::string& code)
    {
        const PeerMarket& m = Market(market);
        return *std::find_if(m.securities.begin(), m.securities.end(),
                             [&](const PeerSecurity& s) { return s.code == code; });
    }

    TestQuoteServer server;
    std::vector<PeerMarket> markets;
};

TEST_F(PricePathTest, TheDayAgreesAcrossMinutesBarsTicksAndTheQuote)
{
    server.RunSession(113000);
    Snapshot();
    const PeerSecurity& s = Security(0, "600000");
    const PeerQuote& q = s.quote;
    // The session from 9:30 to 11:30 has 120 minutes with three trades each, so 360 ticks. A
    // tick's volume is the day's running total, which is why the last one equals the quote's.
    ASSERT_EQ(s.ticks.size(), 120u * 3);
    EXPECT_EQ(s.ticks.back().time, 112950);
    EXPECT_EQ(s.ticks.back().price, q.last);
    EXPECT_EQ(s.ticks.back().volume, q.volume);

    // The minute line: one record a minute, the last at the quote.
    const std::string minute = MinuteAnswer(1, Market(0), s);
    ByteReader m(minute);
    ASSERT_EQ(m.U16(7), 120);
    EXPECT_EQ(m.F32(3), q.prevClose);
    // Records of 24 bytes follow a 9-byte head, so the 120th starts at 9 + 119 * 24 = 2865. Its
    // volume and amount are running totals too.
    const size_t last = 9 + 119 * 24;
    EXPECT_EQ(m.I32(9 + 4), 93100);
    EXPECT_EQ(m.I32(last + 4), 113000);
    EXPECT_EQ(m.F32(last + 8), q.last);
    EXPECT_EQ(m.F32(last + 12), q.volume);
    EXPECT_EQ(m.F32(last + 16), q.amount);

    // Today's bars: the day's bar is the quote, the minute bars add up to it.
    const std::shared_ptr<const PricePath> path = server.PathOf(0, "600000");
    const std::vector<PeerBar> days = Bars(kDay, Market(0), s, *path);
    ASSERT_EQ(days.size(), size_t(PricePath::kHistoryDays) + 1);
    EXPECT_EQ(days.back().date, kTradeDate);
    EXPECT_EQ(days.back().close, q.last);
    EXPECT_EQ(days.back().high, q.high);
    EXPECT_EQ(days.back().volume, q.volume);
    for (int period : {1, 5, 60}) {
        std::vector<PeerBar> bars = Bars(period, Market(0), s, *path);
        // With the past days removed, periods 1, 5 and 60 leave 120, 24 and 2 bars. A bar holds
        // just its own volume, so the sum is compared, with a tolerance for float rounding.
        std::erase_if(bars, [](const PeerBar& b) { return b.date != kTradeDate; });
        ASSERT_EQ(bars.size(), size_t(120 / period)) << period;
        EXPECT_EQ(bars.back().time, 113000);
        EXPECT_EQ(bars.back().close, q.last);
        const float volume =
            std::accumulate(bars.begin(), bars.end(), 0.0f, [](float v, const PeerBar& b) { return v + b.volume; });
        EXPECT_NEAR(volume, q.volume, q.volume * 1e-5);
        for (const PeerBar& b : bars)
            EXPECT_TRUE(b.low <= std::min(b.open, b.close) && b.high >= std::max(b.open, b.close));
    }

    // A push's trade after the session is a trade of the day too.
    server.UpdateQuote(0, "600000", [](PeerQuote& p) {
        p.last += 0.05f;
        p.volume += 500;
    });
    Snapshot();
    // The earlier s and q refer into the vector Snapshot has replaced, so the security is looked
    // up again. The update adds one tick to the 360.
    const PeerSecurity& after = Security(0, "600000");
    EXPECT_EQ(after.ticks.size(), 120u * 3 + 1);
    EXPECT_EQ(after.ticks.back().price, after.quote.last);
}

TEST_F(PricePathTest, ThePastEndsAtThePreviousCloseAndItsMinutesMakeItsDays)
{
    const PeerSecurity& s = Security(0, "600036");
    const PricePath path(Market(0), s);
    const std::vector<PeerBar>& days = path.Days();
    ASSERT_EQ(days.size(), size_t(PricePath::kHistoryDays));
    EXPECT_EQ(days.back().close, s.quote.prevClose);
    EXPECT_LT(days.back().date, kTradeDate);
    for (const PeerBar& day : days) {
        const int weekday = PricePath::DayOfWeek(day.date);
        ASSERT_TRUE(weekday >= 1 && weekday <= 5) << day.date;
        ASSERT_TRUE(day.low > 0 && day.low <= day.open && day.open <= day.high) << day.date;
        ASSERT_GT(day.volume, 0) << day.date;
    }
    // The same past for the same security, another one for another.
    EXPECT_EQ(PricePath(Market(0), s).Days()[10].close, days[10].close);
    // Dividing by each security's previous close takes out the price level, so the paths must
    // differ in shape and not merely in scale.
    EXPECT_NE(PricePath(Market(0), Security(0, "601318")).Days()[10].close / Security(0, "601318").quote.prevClose,
              days[10].close / s.quote.prevClose);

    const size_t day = days.size() - 2;
    const std::vector<PeerBar> minutes = path.MinuteBars(day);
    // Bars are stamped with the end of their minute, so 240 of them run from 9:31 to 15:00. Open,
    // close and extremes must match the day exactly; only the summed volume gets a tolerance.
    ASSERT_EQ(minutes.size(), 240u);
    EXPECT_EQ(minutes.front().time, 93100);
    EXPECT_EQ(minutes.back().time, 150000);
    EXPECT_EQ(minutes.front().open, days[day].open);
    EXPECT_EQ(minutes.back().close, days[day].close);
    float high = 0, low = 1e9f;
    double volume = 0;
    for (const PeerBar& b : minutes) {
        high = std::max(high, b.high);
        low = std::min(low, b.low);
        volume += b.volume;
    }
    EXPECT_EQ(high, days[day].high);
    EXPECT_EQ(low, days[day].low);
    EXPECT_NEAR(volume, days[day].volume, days[day].volume * 1e-5);

    // Volumes vary from day to day.
    std::vector<float> volumes;
    for (const PeerBar& d : days)
        volumes.push_back(d.volume);
    EXPECT_GT(*std::max_element(volumes.begin(), volumes.end()),
              1.5f * *std::min_element(volumes.begin(), volumes.end()));
}

TEST_F(PricePathTest, AStockGapsDownOnItsExRightsDayAndAFutureHasNone)
{
    const PricePath stock(Market(0), Security(0, "600000"));
    ASSERT_EQ(stock.ExRights().size(), 1u);
    const PeerExRights& e = stock.ExRights().front();
    const std::vector<PeerBar>& days = stock.Days();
    const auto ex = std::find_if(days.begin(), days.end(), [&](const PeerBar& d) { return d.date == e.date; });
    ASSERT_NE(ex, days.end());
    // The distance counts from the end, so the newest day of the history would be 1.
    EXPECT_EQ(days.end() - ex, PricePath::kExRightsDaysBack);
    // Two bonus shares per ten and 0.10 a share: the day opens about a sixth lower ...
    const PeerBar& before = *(ex - 1);
    EXPECT_NEAR(e.Factor(), 1000.0 / 1200.0, 1e-9);
    EXPECT_LT(ex->open, before.close * 0.9f);
    // ... and adjusted, the prices before it join the prices after it.
    EXPECT_NEAR((before.close - e.Cash()) * e.Factor(), ex->open, ex->open * 0.03);

    const std::string answer = ExRightsAnswer(7, stock);
    ByteReader r(answer);
    ASSERT_EQ(answer.size(), 5u + 264);
    EXPECT_EQ(r.U16(3), 1);
    EXPECT_EQ(r.I32(5), e.date);
    EXPECT_EQ(r.I32(9), e.bonus);
    EXPECT_EQ(r.I32(17), e.dividend);
    EXPECT_EQ(r.I32(25), e.base);

    EXPECT_TRUE(PricePath(Market(65), Security(65, "AU2606")).ExRights().empty());
    EXPECT_TRUE(PricePath(Market(0), Security(0, "000001")).ExRights().empty());   // an index
}

TEST_F(PricePathTest, CalendarBarsGroupTheDays)
{
    const PeerSecurity& s = Security(1, "000002");
    const std::shared_ptr<const PricePath> path = server.PathOf(1, "000002");
    const std::vector<PeerBar> days = Bars(kDay, Market(1), s, *path);
    struct Case {
        int period;
        size_t least, most;
    };
    // The counts are ranges, which leaves room for partial groups at either end of the days.
    const Case cases[] = {{20005, 99, 102}, {20022, 23, 25}, {20066, 8, 9}, {20110, 4, 5}, {20220, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const std::vector<PeerBar> bars = Bars(c.period, Market(1), s, *path);
        EXPECT_GE(bars.size(), c.least);
        EXPECT_LE(bars.size(), c.most);
        // Matching the first open, the last close and the overall high shows that grouping loses
        // no day at the ends and no peak between. The last bar is dated by the last day in it.
        EXPECT_EQ(bars.front().open, days.front().open);
        EXPECT_EQ(bars.back().close, days.back().close);
        EXPECT_EQ(bars.back().date, days.back().date);
        const auto high = std::max_element(days.begin(), days.end(),
                                           [](const PeerBar& a, const PeerBar& b) { return a.high < b.high; });
        EXPECT_EQ(std::max_element(bars.begin(), bars.end(),
                                   [](const PeerBar& a, const PeerBar& b) { return a.high < b.high; })->high,
                  high->high);
    }
}

TEST_F(PricePathTest, MinuteAxisSkipsTheBreaks)
{
    const PeerMinuteAxis axis(Market(0).periods);
    EXPECT_EQ(axis.Minutes(), 240);
    struct Case {
        int32_t time;
        int offset;
    };
    // An offset is the number of the minute under way: 9:30:00 is already in minute 1, and
    // 13:01:00 in minute 122. Times before the open give 0, while the break and the evening stay
    // at the last minute reached, 120 or 240. The closing times 11:30 and 15:00 are capped there
    // too, instead of starting another minute.
    for (const Case c : {Case{92000, 0}, Case{93000, 1}, Case{113000, 120}, Case{120000, 120}, Case{130100, 122},
                         Case{150000, 240}, Case{200000, 240}})
        EXPECT_EQ(axis.OffsetOf(c.time), c.offset) << c.time;
    EXPECT_EQ(axis.TimeOf(120), 113000);
    // TimeOf gives a minute's end, so it does not invert OffsetOf: minute 121 ends at 13:01, yet
    // 13:01 maps to 122. After the break its start is 13:00, not the 11:30 at which minute 120
    // ended.
    EXPECT_EQ(axis.TimeOf(121), 130100);
    EXPECT_EQ(axis.StartOf(121), 130000);
    // The futures market's night session follows its day.
    const PeerMinuteAxis night(Market(65).periods);
    EXPECT_EQ(night.TimeOf(night.Minutes()), 230000);
}

} // namespace
