/*
 * Hands hand-built answers to a power request and checks which of them it takes. The request is
 * committed through a delegate, its packet is compared byte for byte, and then the same object
 * gets a short, a full or an unwanted answer. The delegate's reply count and the server's pending
 * count show whether the answer was accepted.
 */
#include "engine/PowerRequest.h"

#include "engine/QuoteServer.h"
#include "tests/engine/MarketFixture.h"
#include "tests/engine/QuoteAnswerHelpers.h"

#include <gtest/gtest.h>

using QuoteRequest::CPowerRequest;

namespace {

// Not the serial the server gives the request, yet the full answer below is still taken: OnResult
// does not match serials itself.
constexpr uint16_t kSerial = 1800;

// The announced count and the number of records really appended are separate, so a caller can
// build an answer that promises more than it holds. Each record is padded to 264 bytes.
std::string PowerAnswer(uint16_t count, int records)
{
    ByteBuilder b = Header(86, kSerial);
    b.U16(count);
    for (int i = 0; i < records; ++i)
        b.I32(1).I32(10).I32(3).I32(5000).I32(0).I32(0).Zeros(264 - 24);
    return b.Take();
}

class PowerRequestTest : public MarketFixture {
protected:
    void SetUp() override
    {
        MarketFixture::SetUp();
        Init(ThreeStocks(0));
    }
};

TEST_F(PowerRequestTest, PacketAndAnswer)
{
    CQuoteServer server;
    ReplyCounter owner;
    auto* request = new CPowerRequest;
    request->m_stock = CStock(0, "600000");
    request->AddRef();
    owner.CommitRequest(request, &server);
    uint16_t serial = ByteReader(LastPacket(*request)).U16(1);
    EXPECT_EQ(LastPacket(*request), Header(86, serial).U8(0).Text("600000", 10).Take());

    Answer(*request, PowerAnswer(2, 1), &server);   // short: nothing
    EXPECT_EQ(owner.replies, 0);
    EXPECT_EQ(server.GetPendingCount(), 1u);

    Answer(*request, PowerAnswer(2, 2), &server);
    EXPECT_EQ(owner.replies, 1);
    ASSERT_EQ(request->m_list.size(), 2u);
    EXPECT_TRUE(request->m_list[0].IsDIVIDEND());
    // The 5000 in the record reads back as 0.5, a ten-thousandth of the stored integer.
    EXPECT_EQ(request->m_list[0].DIVIDEND(), 0.5f);
    EXPECT_EQ(server.GetPendingCount(), 0u);
    request->Release();
}

TEST_F(PowerRequestTest, StockOutsideTheDatabaseTakesNoAnswer)
{
    CPowerRequest request;
    request.m_stock = CStock(0, "999999");
    ReplyCounter owner;
    request.m_delegate = &owner;
    Answer(request, PowerAnswer(1, 1));
    EXPECT_EQ(owner.replies, 0);
    EXPECT_TRUE(request.m_list.empty());
}

} // namespace
