/*
 * Checks the time axis of a security and the bars, ticks and minute records read from its local
 * files. Most tests write binary files in the stored layout into the market's folders and read
 * them back through a stock handle, which finds its record by market and code. Flags and live
 * figures are set directly on that record where a getter depends on them. Files pass through a
 * process-wide cache, so the fixture clears it on both sides of each test.
 */
#include "engine/Stock.h"

#include <gtest/gtest.h>

#include "engine/Detail.h"
#include "engine/FileCache.h"
#include "engine/KLine.h"
#include "engine/MarketImpl.h"
#include "engine/Minute.h"
#include "engine/PeriodTime.h"
#include "engine/StockImpl.h"
#include "engine/System.h"
#include "tests/engine/MarketFixture.h"
#include "tests/support/ByteBuilder.h"

namespace {

constexpr int32_t kDate = 20240102;

// Prices stand in file order: open, high, low, close. The texts made by Bars() use open-close and
// high/low instead.
struct Bar {
    int32_t date;
    int32_t time;
    float open, high, low, close, volume, amount;
};

// Packs each bar into 44 bytes: eight 4-byte fields and three extra numbers. The extras 7, 8 and 9
// are fixed so that a test can recognise them after a merge.
std::string KLineFile(const std::vector<Bar>& bars)
{
    ByteBuilder b;
    for (const Bar& bar : bars) {
        b.I32(bar.date).I32(bar.time).F32(bar.open).F32(bar.high).F32(bar.low).F32(bar.close);
        b.F32(bar.volume).F32(bar.amount).U32(7).U32(8).U32(9);
    }
    return b.Take();
}

// Times are plain numbers without leading zeros, so 09:31:00 reads 93100 and midnight reads 0.
std::string Text(const CTimeEx& t)
{
    return std::to_string(t.GetDatelong()) + " " + std::to_string(t.GetTimelong());
}

} // namespace

class StockSeriesTest : public MarketFixture {
protected:
    // The market and stock pointers are fetched after Init, which creates the records they point
    // to. An Init of the same market would require fetching them again.
    void SetUp() override
    {
        MarketFixture::SetUp();
        CFileCache::GetInstance().Clear();
        Init(ThreeStocks(0));
        m_market = Store().FindMarket(0);
        m_entry = m_market->FindStock("600000");
    }
    void TearDown() override
    {
        CFileCache::GetInstance().Clear();
        MarketFixture::TearDown();
    }
    // Each period has its own folder. The bars are stored as given and grouping happens on
    // reading, so a test may put shorter bars into the folder of a longer period.
    void WriteBars(int period, const std::vector<Bar>& bars)
    {
        Spit(m_market->GetPeriodDir(period) + "/600000.dat", KLineFile(bars));
    }
    // Prints each bar as date, open-close, high/low, volume and amount, closed by a bar sign, so
    // that a whole series can be compared as one string.
    std::string Bars(int period)
    {
        std::vector<CKLine> lines;
        EXPECT_EQ(m_stock.GetKLineDataALL(period, lines, KLINE_CQ_NONE), 1);
        std::string text;
        for (const CKLine& l : lines) {
            char piece[128];
            snprintf(piece, sizeof piece, "%d %g-%g %g/%g v%g a%g|", int(l.m_time.GetDatelong()), l.m_open,
                l.m_close, l.m_high, l.m_low, l.m_volume, l.m_amount);
            text += piece;
        }
        return text;
    }

    CMarketImpl* m_market = nullptr;
    CStockImpl* m_entry = nullptr;
    CStock m_stock{0, "600000"};
};

TEST_F(StockSeriesTest, TradingMinuteAxis)
{
    // Two sessions of 120 minutes each, plus one for the opening minute.
    EXPECT_EQ(m_stock.GetMinuteCount(), 241);
    // Times before the open give 0 and 09:30 gives 1. The lunch break stays at 120 and times after
    // the close at 240.
    const struct {
        int32_t time;
        int offset;
    } offsets[] = {{90000, 0}, {93000, 1}, {93100, 2}, {113000, 120}, {120000, 120}, {130100, 122},
        {150000, 240}, {160000, 240}};
    for (const auto& c : offsets)
        EXPECT_EQ(m_stock.GetOffsetByTime(CTimeEx(kDate, c.time)), c.offset) << c.time;
    // This is not the exact inverse of the table above: offset 0 is 09:30, while 09:30 itself maps
    // to 1. Offset 121 is 13:01, the first minute after lunch, and offsets past the end stay at
    // 15:00.
    const struct {
        int offset;
        int32_t time;
    } times[] = {{0, 93000}, {1, 93100}, {120, 113000}, {121, 130100}, {240, 150000}, {500, 150000}};
    for (const auto& c : times)
        EXPECT_EQ(m_stock.GetTimeByOffset(c.offset).GetTimelong(), c.time) << c.offset;

    std::vector<CPeriodTime> periods;
    // The return value is 0 although both sessions are filled in, so the test looks at the list.
    EXPECT_EQ(m_stock.GetPeriodTime(periods), 0);
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(Text(periods[1].m_end), "20240102 150000");
    EXPECT_EQ(Text(m_stock.GetTradeTime()), "20240102 0");

    // Unbound: a mainland day's count, no offsets, times unchanged.
    CStock none(3, "X");
    EXPECT_EQ(none.GetMinuteCount(), 241);
    EXPECT_EQ(none.GetOffsetByTime(CTimeEx(kDate, 100000)), 0);
    EXPECT_EQ(Text(none.GetLastTime(5, CTimeEx(kDate, 93200))), "20240102 93200");

    // A market without periods: one minute, offsets 0.
    MarketInitAnswer bare;
    bare.market = 4;
    bare.stocks = {{"A", "", 0x0200, 2, 0, 100, 0, 0}};
    Init(bare);
    EXPECT_EQ(CStock(4, "A").GetMinuteCount(), 1);
    EXPECT_EQ(CStock(4, "A").GetOffsetByTime(CTimeEx(kDate, 100000)), 0);
}

TEST_F(StockSeriesTest, EndsOfBars)
{
    // Minute periods round up to the end of their slot: 09:31 and 09:32 both belong to the five
    // minutes ending 09:35. Month, quarter, half-year and year periods go to the last second of
    // their last day, with 29 February in a leap year. The week moves to Saturday and 10003 adds
    // three days, both keeping the time of day.
    const struct {
        int period;
        int32_t date, time;
        const char* end;
    } cases[] = {
        {5, kDate, 93200, "20240102 93500"},
        {5, kDate, 93100, "20240102 93500"},
        {60, kDate, 130100, "20240102 140000"},
        {0, kDate, 93200, "20240102 93200"},
        {10000, kDate, 93200, "20240102 93200"},
        {20005, 20240103, 100000, "20240106 100000"},      // Wednesday to Saturday
        {20022, 20240210, 100000, "20240229 235959"},
        {20066, 20240810, 100000, "20240930 235959"},
        {20110, 20240210, 100000, "20240630 235959"},
        {20110, 20240710, 100000, "20241231 235959"},
        {20220, 20240210, 100000, "20241231 235959"},
        {10003, 20240210, 100000, "20240213 100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(m_stock.GetLastTime(c.period, CTimeEx(c.date, c.time))), c.end) << c.period;
}

TEST_F(StockSeriesTest, ViewTimeAndVolumeRatio)
{
    m_market->m_timeZone = -5;
    CTimeEx t(kDate, 220000);
    int system = CSystem::GetTimeZone();
    // Compared just for system zones east of UTC. With the system at +8 the shift is -5 - 8 = -13
    // hours, so 22:00 becomes 09:00 of the same day.
    if (system > 0) {
        EXPECT_EQ(Text(m_stock.GetViewTime(t)), Text(t + CTimeSpan(0, -5 - system, 0, 0)));
    }
    EXPECT_EQ(Text(CStock(3, "X").GetViewTime(t)), Text(t));

    // 240 trading minutes, 62 of them gone at 10:31, 1000 shares traded
    // against a five-day average of 24000 a day.
    m_entry->m_static->avgVolume5 = 24000.0f;
    m_entry->m_report->volume = 1000.0f;
    m_entry->m_report->date = kDate;
    m_entry->m_report->time = 103100;
    // The divisor takes the minute offset 62 plus one: 240 * 1000 / (24000 * 63) is about 0.159.
    EXPECT_FLOAT_EQ(m_stock.GetVolRate(), 240.0f * 1000.0f / (24000.0f * 63.0f));
    // No average volume gives a ratio of 0 instead of a division by zero.
    m_entry->m_static->avgVolume5 = 0.0f;
    EXPECT_EQ(m_stock.GetVolRate(), 0.0f);
}

TEST_F(StockSeriesTest, CalendarBarsFromShorterOnes)
{
    // The March bar has prices but no trades, and the last bar has trades but no prices. Both
    // kinds are dropped from the results.
    std::vector<Bar> days = {
        {20240102, 0, 10, 11, 9, 10.5f, 100, 1000}, {20240105, 0, 10.5f, 12, 10, 11, 200, 2000},
        {20240108, 0, 11, 11, 8, 9, 300, 3000},     {20240301, 0, 9, 9.5f, 8.5f, 9, 0, 0},
        {20240628, 0, 9, 10, 9, 10, 400, 4000},     {20240701, 0, 10, 13, 10, 12, 500, 5000},
        {20241231, 0, 12, 12, 7, 8, 600, 6000},     {20250102, 0, 0, 0, 0, 0, 10, 10},
    };
    WriteBars(20110, days);
    // The first half year adds up 100 + 200 + 300 + 0 + 400 = 1000 shares, opens with the January
    // price and closes with the June one. A merged bar carries the date of its last member.
    EXPECT_EQ(Bars(20110), "20240628 10-10 12/8 v1000 a10000|20241231 10-8 13/7 v1100 a11000|");
    // Groups are merged before bars without trades are dropped, so the last
    // bar is left out here to keep the week of New Year whole.
    WriteBars(20005, std::vector<Bar>(days.begin(), days.end() - 1));
    // 2 and 5 January share a week and merge into 300 shares; the other bars stand alone in
    // theirs, and the week of 1 March disappears for lack of trades.
    EXPECT_EQ(Bars(20005), "20240105 10-11 12/9 v300 a3000|20240108 11-9 11/8 v300 a3000|"
                           "20240628 9-10 10/9 v400 a4000|20240701 10-12 13/10 v500 a5000|"
                           "20241231 12-8 12/7 v600 a6000|");
    WriteBars(20022, days);
    // The three January bars become one, and the next text starts with June because March is
    // dropped. The 36 characters cover the 30 of the first bar and the next year and month.
    EXPECT_EQ(Bars(20022).substr(0, 36), "20240108 10-9 12/8 v600 a6000|202406");
    WriteBars(10000, days);
    std::string daily = Bars(10000);
    EXPECT_EQ(std::count(daily.begin(), daily.end(), '|'), 6);   // taken as they are, bad bars dropped
}

TEST_F(StockSeriesTest, MinuteBarsMergedIntoHours)
{
    std::vector<Bar> minutes;
    for (int i = 1; i <= 120; ++i) {
        // Counted in minutes since midnight: i = 1 gives 571, which the next line turns into
        // 93100; i = 60 gives 630, or 103000.
        int clock = 9 * 60 + 30 + i;                            // 09:31 .. 11:30
        int time = clock / 60 * 10000 + clock % 60 * 100;
        minutes.push_back({kDate, time, 10.0f + i, 10.5f + i, 9.5f + i, 10.2f + i, 1, 10});
    }
    WriteBars(60, minutes);
    std::vector<CKLine> hours;
    ASSERT_EQ(m_stock.GetKLineDataALL(60, hours, KLINE_CQ_NONE), 1);
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(Text(hours[0].m_time), "20240102 103100");    // 09:31 opens a group ending 10:31
    // Bars 09:31 to 10:31 are 61 in number with one share each. The open is that of i = 1 (11) and
    // the close that of i = 61 (10.2 + 61), leaving 59 bars for the second group.
    EXPECT_FLOAT_EQ(hours[0].m_volume, 61.0f);
    EXPECT_FLOAT_EQ(hours[0].m_open, 11.0f);
    EXPECT_FLOAT_EQ(hours[0].m_close, 71.2f);
    EXPECT_FLOAT_EQ(hours[1].m_volume, 59.0f);
    // The extra numbers are carried over, not added up: 59 bars of 7 still give 7.
    EXPECT_EQ(hours[1].m_extra[0], 7u);
}

TEST_F(StockSeriesTest, PagesOfBars)
{
    std::vector<Bar> days;
    for (int i = 0; i < 25; ++i)
        days.push_back({20240101 + i, 0, float(i + 1), float(i + 1), float(i + 1), float(i + 1), 1, 1});
    WriteBars(10000, days);
    // The skip counts back from the newest bar. Skipping 0 and taking 10 of 25 starts at bar 16;
    // skipping 20 leaves five, so the page is shorter than asked. Bars within a page stay in
    // ascending order.
    const struct {
        unsigned short skip, count;
        float first;
        size_t size;
    } cases[] = {{0, 10, 16, 10}, {20, 10, 1, 5}, {0, 100, 1, 25}, {24, 1, 1, 1}};
    for (const auto& c : cases) {
        std::vector<CKLine> page;
        EXPECT_EQ(m_stock.GetKLineData(10000, page, c.skip, c.count, KLINE_CQ_NONE), 1);
        ASSERT_EQ(page.size(), c.size) << c.skip << "/" << c.count;
        EXPECT_FLOAT_EQ(page.front().m_open, c.first);
    }
    std::vector<CKLine> page{CKLine()};
    // Skipping exactly all 25 bars succeeds and adds nothing, whereas skipping 30 fails below.
    EXPECT_EQ(m_stock.GetKLineData(10000, page, 25, 10, KLINE_CQ_NONE), 1);   // appends to what is there
    EXPECT_EQ(page.size(), 1u);
    page.clear();
    EXPECT_EQ(m_stock.GetKLineData(10000, page, 30, 10, KLINE_CQ_NONE), 0);
}

TEST_F(StockSeriesTest, DetailAndMinuteFiles)
{
    // A tick takes 33 bytes: two integers, six floats and a flag byte. Volume and amount grow from
    // tick to tick, as running totals do.
    ByteBuilder ticks;
    for (int i = 0; i < 4; ++i)
        ticks.I32(kDate).I32(93000 + i).F32(10.0f + i).F32(100.0f * (i + 1)).F32(1000.0f * (i + 1)).F32(i)
            .F32(0).F32(0).U8(uint8_t(i));
    Spit(m_market->GetDetailDir() + "/600000.dat", ticks.Data());
    // The tail file holds the first three ticks, one fewer than the full file, so the sizes below
    // show which file was read.
    Spit(m_market->GetDetailDir() + "/600000Tail.dat", ticks.Data().substr(0, 3 * 33));

    std::vector<CDetail> details;
    EXPECT_EQ(m_stock.GetDetail(details), 0);              // not stored locally
    m_entry->m_static->localDetail = 1;
    EXPECT_EQ(m_stock.GetDetail(details), 1);
    ASSERT_EQ(details.size(), 4u);
    EXPECT_EQ(details[3].m_flag, 3);
    // Asking for five gives the three that exist and replaces the four ticks already in the list.
    EXPECT_EQ(m_stock.GetDetailTailData(5, details), 1);
    EXPECT_EQ(details.size(), 3u);
    // The last two of three ticks are wanted, so the first one returned has price 11.
    EXPECT_EQ(m_stock.GetDetailTailData(2, details), 1);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_FLOAT_EQ(details[0].m_values[0], 11.0f);

    // Bars from ticks: volumes and amounts are differences.
    std::vector<CKLine> bars;
    EXPECT_EQ(m_stock.GetKLineDataALL(0, bars, KLINE_CQ_NONE), 1);
    ASSERT_EQ(bars.size(), 4u);
    // The first tick has no predecessor and keeps its own total of 100; the third gives 300 - 200
    // = 100.
    EXPECT_FLOAT_EQ(bars[0].m_volume, 100.0f);
    EXPECT_FLOAT_EQ(bars[2].m_volume, 100.0f);
    EXPECT_FLOAT_EQ(bars[2].m_amount, 1000.0f);
    EXPECT_FLOAT_EQ(bars[2].m_close, 12.0f);
    m_entry->m_static->localDetail = 2;
    EXPECT_EQ(m_stock.GetKLineDataALL(0, bars, KLINE_CQ_NONE), 0);

    // Minute data: the stamp, then whole 32-byte records only.
    ByteBuilder minute;
    minute.U64(0x1122334455667788ULL);
    minute.I32(kDate).I32(93100).F32(1).F32(2).F32(3).F32(4).Zeros(8);
    minute.I32(kDate).I32(93200).F32(5).F32(6).F32(7).F32(8).Zeros(8);
    // A rest of 20 bytes is shorter than a record and must not become a third one.
    minute.Zeros(20);
    Spit(m_market->GetMinuteDir() + "/600000.dat", minute.Data());
    CMinute day;
    EXPECT_EQ(m_stock.GetMinute(day, 0, 0), 0);            // not stored locally
    m_entry->m_static->localMinute = 1;
    m_entry->m_report->date = kDate;
    EXPECT_EQ(m_stock.GetMinute(day, 0, 0), 1);
    EXPECT_EQ(day.m_time.GetTime64(), 0x1122334455667788LL);
    ASSERT_EQ(day.m_records.size(), 2u);
    EXPECT_FLOAT_EQ(day.m_records[1].m_values[3], 8.0f);
    CMinute untouched;
    // The live report is dated 2 January. Success here does not mean data: the call returns 1 and
    // leaves the records empty.
    EXPECT_EQ(m_stock.GetMinute(untouched, 20240105, 0), 1);   // another day: nothing read
    EXPECT_TRUE(untouched.m_records.empty());
    EXPECT_EQ(m_stock.GetMinute(untouched, 20240103, 0), 1);   // the next day reads
    EXPECT_EQ(untouched.m_records.size(), 2u);
}

// The market still loads such a code and its handle is available; the refusal comes when a file
// path would be built from it. The cache must stay empty, and the one-bar file must keep its 44
// bytes.
TEST_F(StockSeriesTest, CodesThatCouldLeaveTheFolderHaveNoFiles)
{
    MarketInitAnswer hostile;
    hostile.market = 8;
    hostile.stocks = {{"../../../x", "坏", 0x0200, 2, 0, 100, 0, 0}};
    Init(hostile);
    CStock bad(8, "../../../x");
    ASSERT_TRUE(bad.IsAvailable());
    Spit(m_dataDir + "x.dat", KLineFile({{kDate, 0, 1, 1, 1, 1, 1, 1}}));
    std::vector<CKLine> bars;
    EXPECT_EQ(bad.GetKLineDataALL(10000, bars, KLINE_CQ_NONE), 0);
    EXPECT_TRUE(bars.empty());
    EXPECT_EQ(CFileCache::GetInstance().Size(), 0u);
    EXPECT_EQ(Slurp(m_dataDir + "x.dat").size(), 44u);
}

// Bars are equal on the same day and minute. A time of 0 stands for a whole day and matches by
// date alone, but a different date makes them unequal even then.
TEST(KLine, SameBar)
{
    CKLine a, b;
    a.m_time = CTimeEx(kDate, 0);
    b.m_time = CTimeEx(kDate, 93000);
    EXPECT_TRUE(a == b);                        // one has no time of day
    a.m_time = CTimeEx(kDate, 93059);
    EXPECT_TRUE(a == b);                        // seconds do not count
    a.m_time = CTimeEx(kDate, 93100);
    EXPECT_FALSE(a == b);
    a.m_time = CTimeEx(20240103, 0);
    EXPECT_FALSE(a == b);
}
