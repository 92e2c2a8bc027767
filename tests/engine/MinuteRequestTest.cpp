/*
 * Checks a minute series request from its packet, through the answer that fills the minutes, to
 * the pushes that keep the last minute current. MinuteAnswer and Push build the input, and the
 * owner's reply counter shows when the request notified its delegate. Pushes count only once an
 * answer has arrived, so the tests deliver the answer first and the push afterwards. The last test
 * sets minute, K-line and detail requests side by side to see which ones ask again when a market
 * is initialised.
 */
#include "engine/MinuteRequest.h"

#include "engine/DetailRequest.h"
#include "engine/KLineRequest.h"
#include "engine/QuoteServer.h"
#include "engine/StockRecords.h"
#include "tests/engine/QuoteAnswerHelpers.h"
#include "tests/engine/StockRequestFixture.h"

#include <gtest/gtest.h>

using QuoteRequest::CMinuteRequest;

namespace {

constexpr uint16_t kSerial = 900;
constexpr int32_t kDate = 20240102;   // the fixture market's trade date

// The announced count and the number of records written are separate, so that a test can make them
// disagree. Times are HHMMSS numbers without a leading zero: i = 2 gives 93300, or 09:33:00. They
// stay valid clock times up to i = 28, which gives 95900.
std::string MinuteAnswer(uint16_t count, int records)
{
    ByteBuilder b = Header(66, kSerial);
    b.F32(7.0f).U16(count);
    for (int i = 0; i < records; ++i) {
        float n = float(i + 1);
        b.I32(kDate).I32(93100 + 100 * i).F32(7.0f + 0.01f * float(i)).F32(1000.0f * n).F32(7000.0f * n);
        b.U32(0xDEADBEEF);   // not read
    }
    return b.Take();
}

SStockReport Push(int32_t time, float last, float volume)
{
    SStockReport push{};
    push.date = kDate;
    push.time = time;
    push.last = last;
    push.volume = volume;
    push.amount = volume * last;
    // A value unlike the prices, so that it can be recognised when it turns up in m_lead.
    push.settle = 42.0f;
    return push;
}

class MinuteRequestTest : public StockRequestFixture<CMinuteRequest> {};

TEST_F(MinuteRequestTest, PacketSendsTheLow16BitsOfTheSecondSelectionSignExtended)
{
    request.m_select1 = 20240101;
    // The low 16 bits are 0x8000, which read as a signed 16-bit number is -32768; the higher bit
    // 0x10000 is dropped.
    request.m_select2 = 0x18000;
    request.BuildPacket(kSerial);
    EXPECT_EQ(LastPacket(request),
              Header(66, kSerial).U8(0).Text("600000", 10).I32(20240101).I32(-32768).Take());
}

TEST_F(MinuteRequestTest, AnswerFillsTheMinutesOnlyForThePlainRequest)
{
    Answer(request, MinuteAnswer(3, 3));
    EXPECT_TRUE(request.m_answered);
    EXPECT_EQ(owner.replies, 1);
    EXPECT_EQ(request.m_refPrice, 7.0f);
    ASSERT_EQ(request.m_minutes.size(), 3u);
    EXPECT_EQ(request.m_minutes[2].m_time, CTimeEx(2024, 1, 2, 9, 33, 0));
    EXPECT_EQ(request.m_minutes[2].m_volume, 3000.0f);
    EXPECT_EQ(request.m_minutes[2].m_amount, 21000.0f);

    // A count beyond the bytes is cut to the records that are there.
    Answer(request, MinuteAnswer(60000, 2));
    // The second answer replaces the three minutes of the first instead of adding to them.
    EXPECT_EQ(request.m_minutes.size(), 2u);

    CMinuteRequest other;
    // A nonzero second selection makes this a different kind of request, so the same three records
    // leave its minutes empty.
    other.m_select2 = 1;
    other.m_delegate = &owner;
    Answer(other, MinuteAnswer(3, 3));
    EXPECT_TRUE(other.m_minutes.empty());
    EXPECT_EQ(owner.replies, 2);
}

TEST_F(MinuteRequestTest, PushesExtendOrUpdateTheLastMinute)
{
    SStockReport early = Push(93205, 7.10f, 5000.0f);
    Report(early);
    EXPECT_EQ(owner.replies, 0);   // not answered yet

    Answer(request, MinuteAnswer(2, 2));   // 09:31 and 09:32
    Report(early);
    ASSERT_EQ(request.m_minutes.size(), 3u);   // 09:32:05 lies in the minute ending 09:33
    EXPECT_EQ(request.m_minutes.back().m_time, CTimeEx(2024, 1, 2, 9, 33, 0));
    EXPECT_EQ(request.m_minutes.back().m_price, 7.10f);
    EXPECT_EQ(request.m_minutes.back().m_lead, 42.0f);

    // 09:32:50 falls in the same minute as 09:32:05, so the entry is updated and no fourth one
    // appears.
    SStockReport later = Push(93250, 7.20f, 6000.0f);
    Report(later);
    ASSERT_EQ(request.m_minutes.size(), 3u);
    EXPECT_EQ(request.m_minutes.back().m_price, 7.20f);
    // The pushed volume overwrites the old one: 6000, not 5000 + 6000.
    EXPECT_EQ(request.m_minutes.back().m_volume, 6000.0f);
    // One reply for the answer and one for each of the two pushes after it.
    EXPECT_EQ(owner.replies, 3);
}

TEST_F(MinuteRequestTest, SeriesRequestsAskAgainOnlyForTheirOwnMarket)
{
    // Declared before the requests, so it is destroyed after them.
    CQuoteServer server;
    CMinuteRequest minute;
    QuoteRequest::CKLineRequest kline;
    QuoteRequest::CDetailRequest detail;
    minute.m_stock = CStock(1, "000001");
    kline.m_stock = CStock(1, "000001");
    kline.m_period = 5;
    detail.m_stock = CStock(2, "000001");
    std::vector<QuoteRequest::CQuoteRequest*> requests{&minute, &kline, &detail};
    for (auto* r : requests)
        r->OnRequest(&server);
    std::vector<std::string> before;
    for (auto* r : requests)
        before.push_back(LastPacket(*r));
    // Market 1 matches the minute and K-line stocks but not the detail stock, which is in market 2
    // and must keep its packet.
    for (auto* r : requests)
        r->OnMarketInit(&server, 1);
    EXPECT_NE(LastPacket(minute), before[0]);   // a new serial
    EXPECT_NE(LastPacket(kline), before[1]);
    EXPECT_EQ(LastPacket(detail), before[2]);
}

} // namespace
