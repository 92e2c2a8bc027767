#include "engine/KLineRequest.h"

#include "engine/StockRecords.h"
#include "tests/engine/QuoteAnswerHelpers.h"
#include "tests/engine/StockRequestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using QuoteRequest::CKLineRequest;

namespace {

constexpr uint16_t kSerial = 1200;
constexpr int32_t kDate = 20240102;   // the fixture market's trade date

struct Bar {
    int32_t date, time;
    float open, high, low, close, volume, amount;
};

std::string KLineAnswer(const std::vector<Bar>& bars, uint16_t count = 0)
{
    ByteBuilder b = Header(81, kSerial);
    b.U16(count ? count : uint16_t(bars.size()));
    for (const Bar& bar : bars)
        b.I32(bar.date).I32(bar.time).F32(bar.open).F32(bar.high).F32(bar.low).F32(bar.close).F32(bar.volume)
            .F32(bar.amount).U32(1).U32(2).U32(3);
    return b.Take();
}

struct Tick {
    int32_t time;
    float price, volume, amount;
};

std::string DetailAnswer(int32_t date, const std::vector<Tick>& ticks)
{
    ByteBuilder b = Header(65, kSerial);
    b.U32(uint32_t(ticks.size()));
    for (const Tick& t : ticks)
        b.I32(date).I32(t.time).F32(t.price).F32(t.volume).F32(t.amount).U32(1).F32(0);
    return b.Take();
}

class KLineRequestTest : public StockRequestFixture<CKLineRequest> {};

TEST_F(KLineRequestTest, PeriodZeroAsksForTicksOthersForBars)
{
    request.m_period = 0x10005;    // only the low 16 bits travel
    request.m_range1 = 0x20003;
    request.m_range2 = 120;
    request.BuildPacket(kSerial);
    EXPECT_EQ(LastPacket(request), Header(81, kSerial)
                                       .U8(0).Text("600000", 10)
                                       .U16(5).U8(0)
                                       .U16(3).U16(0)
                                       .U16(120).U16(0)
                                       .Take());
    request.m_period = 0;
    request.BuildPacket(kSerial);
    EXPECT_EQ(LastPacket(request), Header(65, kSerial).U16(0xFFFF).U8(0).Text("600000", 10).Take());
}

TEST_F(KLineRequestTest, BarsOfTheAnswerReplaceCachedBarsFromTheirFirstOn)
{
    request.m_period = 10000;
    for (int day : {20231228, 20231229, 20240102}) {
        CKLine cached;
        cached.m_time = CTimeEx(day, 0);
        cached.m_volume = 1;
        request.m_klines.push_back(cached);
    }
    Answer(request, KLineAnswer({{20231229, 0, 7, 8, 6, 7.5f, 100, 750}, {20240102, 0, 7.5f, 8, 7, 7.8f, 200, 1560}}));
    ASSERT_EQ(request.m_klines.size(), 3u);
    EXPECT_EQ(request.m_klines[0].m_volume, 1.0f);      // before the server's data: kept
    EXPECT_EQ(request.m_klines[1].m_volume, 100.0f);
    EXPECT_EQ(request.m_klines[2].m_close, 7.8f);
    EXPECT_EQ(request.m_klines[2].m_extra[2], 3u);
    EXPECT_EQ(request.m_lastVolume, 200.0f);
    EXPECT_EQ(request.m_lastAmount, 1560.0f);
    EXPECT_EQ(owner.replies, 1);

    // A count beyond the bytes takes the bars that are there.
    Answer(request, KLineAnswer({{20240102, 0, 7, 8, 6, 7, 5, 35}}, 500));
    EXPECT_EQ(request.m_klines.back().m_volume, 5.0f);
    // The wrong answer for the period changes nothing.
    Answer(request, DetailAnswer(kDate, {{93000, 7, 1, 7}}));
    EXPECT_EQ(owner.replies, 2);
}

TEST_F(KLineRequestTest, TickBarsCountFromTheSessionOpenAgain)
{
    struct Case {
        BYTE market;
        float secondVolume;   // the second tick's bar volume
        float minuteTotals;   // the day's totals minute bars to 09:16 leave
    } cases[] = {
        {100, 300, 500},   // the totals started again at 09:15:00, its auction's bar among them
        {107, 200, 600},   // opens at 09:00: both ticks lie after it
        {0, 200, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.market));
        CKLineRequest ticks;
        ticks.m_stock = CStock(c.market, "X");
        Answer(ticks, DetailAnswer(kDate, {{91459, 7, 100, 700}, {91500, 8, 300, 2400}}));
        ASSERT_EQ(ticks.m_klines.size(), 2u);
        EXPECT_EQ(ticks.m_klines[0].m_volume, 100.0f);
        EXPECT_EQ(ticks.m_klines[1].m_volume, c.secondVolume);
        EXPECT_EQ(ticks.m_klines[1].m_close, 8.0f);
        EXPECT_EQ(ticks.m_lastVolume, 300.0f);
        EXPECT_EQ(ticks.m_lastTime, CTimeEx(2024, 1, 2, 9, 15, 0));

        // Minute bars to 09:14, 09:15 and 09:16: the bar stamped 09:15
        // holds the auction of the session that opens then.
        CKLineRequest minutes;
        minutes.m_stock = ticks.m_stock;
        minutes.m_period = 1;
        Answer(minutes, KLineAnswer({{kDate, 91400, 7, 7, 7, 7, 100, 700},
                                     {kDate, 91500, 7, 7, 7, 7, 200, 1400},
                                     {kDate, 91600, 8, 8, 8, 8, 300, 2400}}));
        EXPECT_EQ(minutes.m_lastVolume, c.minuteTotals);
        EXPECT_EQ(minutes.m_lastTime, CTimeEx(2024, 1, 2, 9, 16, 0));
    }
}

// One trade of the day as the server counts it.
struct Trade {
    int32_t time;   // hhmmss on the trade date
    float price, volume;
};

// The day before the trade date: a bar holding far more than any bar of
// the day, so that a push measured against it shows.
constexpr int32_t kDayBefore = 20231229;
constexpr float kDayBeforeVolume = 50000, kDayBeforeAmount = 375000;

// The bars the server holds for a period after the day's trades: the day
// before's bar, then the trades in bars of `period` minutes of the trading
// axis (09:30-11:30, 13:00-15:00) stamped with their end (for days: one bar
// of the date). Trades fall inside a minute, never on its edge.
std::vector<Bar> ServerBars(int period, const std::vector<Trade>& trades)
{
    constexpr int kMorning = 120;   // minutes of the morning session
    auto clock = [](int minutes) { return minutes / 60 * 10000 + minutes % 60 * 100; };
    const bool days = period >= 10000;
    std::vector<Bar> bars = {
        {kDayBefore, days ? 0 : 150000, 7.5f, 7.5f, 7.5f, 7.5f, kDayBeforeVolume, kDayBeforeAmount}};
    for (const Trade& t : trades) {
        int32_t end = 0;
        if (!days) {
            const int of = t.time / 10000 * 60 + t.time / 100 % 100;   // minutes of the clock
            const int minute = of < 13 * 60 ? of - (9 * 60 + 30) + 1 : kMorning + of - 13 * 60 + 1;
            const int closes = (minute + period - 1) / period * period;
            end = clock(closes <= kMorning ? 9 * 60 + 30 + closes : 13 * 60 + closes - kMorning);
        }
        Bar& last = bars.back();
        if (last.date == kDate && last.time == end) {
            last.high = std::max(last.high, t.price);
            last.low = std::min(last.low, t.price);
            last.close = t.price;
            last.volume += t.volume;
            last.amount += t.volume * t.price;
        } else {
            bars.push_back({kDate, end, t.price, t.price, t.price, t.price, t.volume, t.volume * t.price});
        }
    }
    return bars;
}

// A push after the trades: the last one's time and price, the day's totals.
SStockReport TotalsPush(const std::vector<Trade>& trades, int32_t time)
{
    SStockReport push{};
    push.date = kDate;
    push.time = time;
    float volume = 0, amount = 0;
    for (const Trade& t : trades) {
        push.last = t.price;
        volume += t.volume;
        amount += t.volume * t.price;
    }
    push.volume = volume;
    push.amount = amount;
    return push;
}

void ExpectBars(const std::vector<CKLine>& got, const std::vector<Bar>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].m_time, CTimeEx(want[i].date, want[i].time));
        EXPECT_EQ(got[i].m_open, want[i].open);
        EXPECT_EQ(got[i].m_high, want[i].high);
        EXPECT_EQ(got[i].m_low, want[i].low);
        EXPECT_EQ(got[i].m_close, want[i].close);
        EXPECT_EQ(got[i].m_volume, want[i].volume);
        EXPECT_EQ(got[i].m_amount, want[i].amount);
    }
}

// Pushes carry the day's totals: whatever the period, and whatever part of
// the day the answer's last bar holds, each trade adds its own volume and
// amount to the bar of its time, and the bars stay the server's.
TEST_F(KLineRequestTest, EachTradeGrowsTheBarOfItsTimeByItsOwnVolume)
{
    // Before the answer: a trade in each minute of the morning, at prices
    // and volumes whose sums a float holds exactly.
    std::vector<Trade> morning;
    for (int i = 0; i < 120; ++i) {
        const int minute = 9 * 60 + 30 + i;
        morning.push_back({minute / 60 * 10000 + minute % 60 * 100 + 30, 7 + float(i % 4) / 4,
                           float(100 * (i % 7 + 1))});
    }
    // After it: two trades in the answer's last bar, then one after the break.
    const Trade pushed[] = {{112940, 7.25f, 100}, {112950, 8.0f, 200}, {130010, 6.5f, 300}};
    struct Case {
        int period;
        bool traded;   // the day had traded before the answer
    } cases[] = {
        {1, true}, {5, true}, {60, true},
        {5, false},                         // answered before the day's first trade
        {10000, true}, {10000, false},      // day bars: the day's bar holds its totals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << (c.traded ? " traded" : " before the first trade"));
        CKLineRequest bars;
        bars.m_stock = request.m_stock;
        bars.m_period = c.period;
        ReplyCounter counter;
        bars.m_delegate = &counter;
        auto report = [&](SStockReport push) {
            std::map<CStock, SStockReport*> reports{{bars.m_stock, &push}};
            bars.OnReport(nullptr, reports);
        };
        std::vector<Trade> day = c.traded ? morning : std::vector<Trade>();
        Answer(bars, KLineAnswer(ServerBars(c.period, day)));
        // A push that adds nothing to the day's totals changes no bar.
        if (c.traded) {
            report(TotalsPush(day, 112935));
            ExpectBars(bars.m_klines, ServerBars(c.period, day));
            EXPECT_EQ(counter.replies, 1);
        }
        for (const Trade& t : pushed) {
            day.push_back(t);
            report(TotalsPush(day, t.time));
            ExpectBars(bars.m_klines, ServerBars(c.period, day));
        }
        EXPECT_EQ(counter.replies, 4);
    }
}

// The trades before the open (the auction) are stamped with the open
// itself, as the trading-time rules put them: the bar at 09:30 is the day's
// first, and a trade after the answer adds only its own volume.
TEST_F(KLineRequestTest, TheAuctionsBarAtTheOpenCountsInTheDaysTotals)
{
    for (int period : {1, 5}) {
        SCOPED_TRACE(period);
        const int32_t second = period == 1 ? 93100 : 93500;
        CKLineRequest bars;
        bars.m_stock = request.m_stock;
        bars.m_period = period;
        Answer(bars, KLineAnswer({{kDayBefore, 150000, 7.5f, 7.5f, 7.5f, 7.5f, kDayBeforeVolume, kDayBeforeAmount},
                                  {kDate, 93000, 7, 7, 7, 7, 1000, 7000},
                                  {kDate, second, 7, 7, 7, 7, 100, 700}}));
        EXPECT_EQ(bars.m_lastVolume, 1100.0f);
        EXPECT_EQ(bars.m_lastAmount, 7700.0f);

        SStockReport push{};
        push.date = kDate;
        push.time = 93020;
        push.last = 7.2f;
        push.volume = 1150;
        push.amount = 8060;
        std::map<CStock, SStockReport*> reports{{bars.m_stock, &push}};
        bars.OnReport(nullptr, reports);
        ASSERT_EQ(bars.m_klines.size(), 3u);
        EXPECT_EQ(bars.m_klines.back().m_volume, 150.0f);
        EXPECT_EQ(bars.m_klines.back().m_amount, 1060.0f);
        EXPECT_EQ(bars.m_klines[1].m_volume, 1000.0f);
    }
}

} // namespace
