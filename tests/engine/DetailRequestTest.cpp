/*
 * Checks a request that gathers a security's trade ticks. The answer fills the list first; after
 * that, pushed reports append a tick when their total volume differs from the last one held. The
 * delegate is told about each change, and the tests count those calls.
 */
#include "engine/DetailRequest.h"

#include "engine/StockRecords.h"
#include "tests/engine/QuoteAnswerHelpers.h"

#include <gtest/gtest.h>

using QuoteRequest::CDetailRequest;

namespace {

constexpr uint16_t kSerial = 1500;

// The stated count and the records written are separate, so an answer can claim more than it
// holds. Values grow with the record number n: volume 100n, active buy volume 60n.
std::string DetailAnswer(uint32_t count, int records)
{
    ByteBuilder b = Header(65, kSerial);
    b.U32(count);
    for (int i = 0; i < records; ++i) {
        float n = float(i + 1);
        b.I32(20240102).I32(93000 + i).F32(7.0f).F32(100.0f * n).F32(700.0f * n).U32(uint32_t(i + 1)).F32(60.0f * n);
    }
    return b.Take();
}

TEST(DetailRequestTest, AnswerGivesTicksWithTheirActiveSellVolume)
{
    CDetailRequest request;
    ReplyCounter owner;
    request.m_delegate = &owner;
    Answer(request, DetailAnswer(2, 2));
    ASSERT_EQ(request.m_details.size(), 2u);
    const CDetail& second = request.m_details[1];
    EXPECT_EQ(second.m_time, CTimeEx(2024, 1, 2, 9, 30, 1));
    EXPECT_EQ(second.m_values[CDetailRequest::kVolume], 200.0f);
    EXPECT_EQ(second.m_values[CDetailRequest::kTrades], 2.0f);
    EXPECT_EQ(second.m_values[CDetailRequest::kActiveBuy], 120.0f);
    // The sell side is not sent but derived: 200 total less 120 bought.
    EXPECT_EQ(second.m_values[CDetailRequest::kActiveSell], 80.0f);
    EXPECT_EQ(owner.replies, 1);

    // Counts beyond the bytes: the records that are there; no header: nothing.
    Answer(request, DetailAnswer(0xFFFFFFFF, 1));
    EXPECT_EQ(request.m_details.size(), 1u);
    Answer(request, Header(65, kSerial).U16(0).Take());
    // A header cut short neither clears the earlier ticks nor calls the delegate.
    EXPECT_EQ(request.m_details.size(), 1u);
    EXPECT_EQ(owner.replies, 2);
}

TEST(DetailRequestTest, PushAddsATickOnlyWhenTheTotalMoved)
{
    CDetailRequest request;
    request.m_stock = CStock(0, "600000");
    ReplyCounter owner;
    request.m_delegate = &owner;
    SStockReport push{};
    push.date = 20240102;
    push.time = 93005;
    push.last = 7.1f;
    push.volume = 100.0f;   // the answer's last total
    push.activeBuyVolume = 70.0f;
    // The map points at push, so changing its volume below changes what the next report delivers.
    std::map<CStock, SStockReport*> reports{{CStock(0, "600000"), &push}};

    request.OnReport(nullptr, reports);
    EXPECT_TRUE(request.m_details.empty());   // not answered yet

    Answer(request, DetailAnswer(1, 1));
    request.OnReport(nullptr, reports);
    EXPECT_EQ(request.m_details.size(), 1u);

    push.volume = 150.0f;
    request.OnReport(nullptr, reports);
    ASSERT_EQ(request.m_details.size(), 2u);
    EXPECT_EQ(request.m_details[1].m_values[CDetailRequest::kPrice], 7.1f);
    // 150 total less 70 bought.
    EXPECT_EQ(request.m_details[1].m_values[CDetailRequest::kActiveSell], 80.0f);
    EXPECT_EQ(owner.replies, 2);
}

} // namespace
