/*
 * Checks a request that fetches one field for many stocks, chosen by a stock list or by a block.
 * Blocks defined by market and type go out as message 50 with groups, while lists and plain blocks
 * go out as message 51 with single codes. The answers are built by hand in the matching layout,
 * and an answer shorter than it announces must leave no values. The last test follows one request
 * through commit, answer and removal from the quote server.
 */
#include "engine/NowFieldRequest.h"

#include "engine/QuoteServer.h"
#include "tests/engine/BlockFixture.h"
#include "tests/engine/QuoteAnswerHelpers.h"

#include <gtest/gtest.h>

using QuoteRequest::CNowFieldRequest;

namespace {

constexpr uint16_t kSerial = 700;

class NowFieldRequestTest : public BlockFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and market 0 is loaded on top of it so that the blocks have
        // stocks to refer to.
        BlockFixture::SetUp();
        Init(ThreeStocks(0));
    }
    // A block of every stock (type 0x0200) of market 0: 600000 and 600036.
    CBlock MarketClassBlock()
    {
        CBlockImpl* block = Blocks().AddBlock(Blocks().Root(), "沪A");
        // The text means market 0 and hexadecimal type 0x0200, which reappear in the packet as a
        // byte 0 and a 16-bit 0x0200.
        block->m_marketClasses.push_back("0-0X0200");
        return CBlock("沪A");
    }
};

TEST_F(NowFieldRequestTest, PacketsForAStockListAMarketBlockAndAPlainBlock)
{
    CNowFieldRequest list(NOWFIELD_VOLUME);
    list.m_stocks = {CStock(0, "600000"), CStock(1, "ABCDEFGHIJKL")};
    ASSERT_TRUE(list.BuildPacket(kSerial));
    // After the header come the field number, the stock count, and per stock a market byte with a
    // 10-byte code.
    EXPECT_EQ(LastPacket(list), Header(51, kSerial)
                                    .U8(6)
                                    .U16(2)
                                    .U8(0).Text("600000", 10)
                                    .U8(1).Text("ABCDEFGHIJ", 10)   // the code cut to its field
                                    .Take());

    CNowFieldRequest market(NOWFIELD_PREVCLOSE);
    market.m_block = MarketClassBlock();
    ASSERT_TRUE(market.BuildPacket(kSerial));
    EXPECT_EQ(LastPacket(market), Header(50, kSerial).U8(1).U16(1).U8(0).U16(0x0200).Take());

    CBlockImpl* plain = Blocks().AddBlock(Blocks().Root(), "我的");
    plain->m_stocks = {CStock(0, "600036")};
    // Built without a field, the request sends field number 5.
    CNowFieldRequest block;
    block.m_block = CBlock("我的");
    ASSERT_TRUE(block.BuildPacket(kSerial));
    EXPECT_EQ(LastPacket(block), Header(51, kSerial).U8(5).U16(1).U8(0).Text("600036", 10).Take());

    CNowFieldRequest nothing;
    nothing.m_block = CBlock("没有");
    // A block name that does not exist gives nothing to ask for, so the build fails and no packet
    // is kept.
    EXPECT_FALSE(nothing.BuildPacket(kSerial));
    EXPECT_EQ(nothing.GetLastPacket(), nullptr);
}

TEST_F(NowFieldRequestTest, ListAnswerNeedsAllItsRecords)
{
    // Each record is a presence byte and a 4-byte float. Count and records are separate so that
    // answer(3, 2) announces 15 bytes of records but holds 10.
    auto answer = [](uint16_t count, int records) {
        ByteBuilder b = Header(51, kSerial);
        b.U16(count);
        for (int i = 0; i < records; ++i)
            b.U8(1).F32(float(i) + 0.5f);
        return b.Take();
    };
    CNowFieldRequest request;
    ReplyCounter owner;
    request.m_delegate = &owner;
    Answer(request, answer(3, 2));
    EXPECT_EQ(owner.replies, 0);
    EXPECT_TRUE(request.m_values.empty());

    Answer(request, answer(2, 2));
    EXPECT_EQ(owner.replies, 1);
    ASSERT_EQ(request.m_values.size(), 2u);
    EXPECT_EQ(request.m_values[1].m_present, 1);
    // m_value keeps the raw bits of the float, so they are reinterpreted, not converted.
    EXPECT_EQ(std::bit_cast<float>(request.m_values[1].m_value), 1.5f);
}

TEST_F(NowFieldRequestTest, MarketBlockAnswerGoesIntoThePreviousSettlement)
{
    // One group of market 0 and type 0x0200 with two records. They carry no codes, so they match
    // the block's stocks by position.
    auto answer = [](uint16_t secondCount) {
        return Header(50, kSerial)
            .U16(1)
            .U8(0).U16(0x0200).U16(secondCount)
            .U8(1).F32(7.25f)    // 600000
            .U8(0).F32(99.0f)    // 600036: absent, its value is not taken
            .Take();
    };
    CStock first(0, "600000"), second(0, "600036");
    // Starting from zero, a later 7.25 can only have come from the answer.
    ASSERT_EQ(first.PreSettlePrice(), 0.0f);

    // A group announcing more records than the answer holds: nothing at all.
    CNowFieldRequest cut(NOWFIELD_PREVCLOSE);
    cut.m_block = MarketClassBlock();
    Answer(cut, answer(3));
    EXPECT_TRUE(cut.m_values.empty());

    CNowFieldRequest request(NOWFIELD_PREVCLOSE);
    request.m_block = MarketClassBlock();
    ReplyCounter owner;
    request.m_delegate = &owner;
    Answer(request, answer(2));
    EXPECT_EQ(owner.replies, 1);
    // The absent stock still takes a place in the values, which keeps positions aligned with the
    // stocks.
    ASSERT_EQ(request.m_values.size(), 2u);
    EXPECT_EQ(first.GetImpl()->m_report->prevSettle.Get(), 7.25f);
    EXPECT_EQ(second.GetImpl()->m_report->prevSettle.Get(), 0.0f);
}

TEST_F(NowFieldRequestTest, AnsweredRequestLeavesTheQuoteServer)
{
    CQuoteServer server;
    ReplyCounter owner;
    auto* request = new CNowFieldRequest(NOWFIELD_NEWPRICE);
    request->m_stocks = {CStock(0, "600000")};
    // The test's own reference keeps the request readable after the server and the owner have let
    // go of it.
    request->AddRef();
    owner.CommitRequest(request, &server);
    ASSERT_EQ(server.GetPendingCount(), 1u);
    // The serial is given on commit, so the answer must copy it from the sent packet; kSerial
    // would not match.
    uint16_t serial = ByteReader(LastPacket(*request)).U16(1);
    EXPECT_NE(serial, 0);

    Answer(*request, Header(51, serial).U16(1).U8(1).F32(7.5f).Take(), &server);
    EXPECT_EQ(owner.replies, 1);
    EXPECT_EQ(server.GetPendingCount(), 0u);
    EXPECT_EQ(request->GetRefCount(), 1);   // only the test's own reference is left
    request->Release();
}

} // namespace
