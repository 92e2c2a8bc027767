#include "engine/KLineRequest.h"

#include "engine/StockRecords.h"
#include "tests/engine/QuoteAnswerHelpers.h"
#include "tests/engine/StockRequestFixture.h"

#include <gtest/gtest.h>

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

SStockReport Push(int32_t time, float last, float volume)
{
    SStockReport push{};
    push.date = kDate;
    push.time = time;
    push.last = last;
    push.volume = volume;
    push.amount = volume * 10;
    return push;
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
    } cases[] = {
        {100, 300},   // the totals started again at 09:15:00
        {107, 200},   // opens at 09:00: both ticks lie after it
        {0, 200},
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
    }
}

TEST_F(KLineRequestTest, PushesGrowTheLastBarOrOpenANewOne)
{
    request.m_period = 5;
    Answer(request, KLineAnswer({{kDate, 93500, 7, 7.2f, 6.9f, 7.1f, 1000, 7100}}));
    ASSERT_EQ(request.m_klines.size(), 1u);

    Report(Push(93400, 7.3f, 1000));   // no volume added: nothing changes
    EXPECT_EQ(owner.replies, 1);

    Report(Push(93410, 7.4f, 1500));   // inside the 09:35 bar
    ASSERT_EQ(request.m_klines.size(), 1u);
    EXPECT_EQ(request.m_klines[0].m_high, 7.4f);
    EXPECT_EQ(request.m_klines[0].m_close, 7.4f);
    EXPECT_EQ(request.m_klines[0].m_volume, 1500.0f);
    EXPECT_EQ(owner.replies, 2);

    Report(Push(93601, 6.8f, 1600));   // the 09:40 bar
    ASSERT_EQ(request.m_klines.size(), 2u);
    EXPECT_EQ(request.m_klines[1].m_time, CTimeEx(2024, 1, 2, 9, 40, 0));
    EXPECT_EQ(request.m_klines[1].m_open, 6.8f);
    EXPECT_EQ(request.m_klines[1].m_volume, 100.0f);
    EXPECT_EQ(request.m_klines[1].m_amount, 1000.0f);
}

TEST_F(KLineRequestTest, DailyBarsGrowOnTheTradeDate)
{
    request.m_period = 10000;
    Answer(request, KLineAnswer({{20231229, 0, 7, 7, 7, 7, 500, 3500}}));
    Report(Push(93000, 7.5f, 800));
    ASSERT_EQ(request.m_klines.size(), 2u);
    EXPECT_EQ(request.m_klines[1].m_time, CTimeEx(2024, 1, 2, 0, 0, 0));
    EXPECT_EQ(request.m_klines[1].m_volume, 300.0f);
    Report(Push(93100, 7.6f, 900));
    ASSERT_EQ(request.m_klines.size(), 2u);
    EXPECT_EQ(request.m_klines[1].m_volume, 400.0f);
    EXPECT_EQ(request.m_klines[1].m_high, 7.6f);
}

} // namespace
