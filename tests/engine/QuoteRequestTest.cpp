/*
 * Checks how a quote request looks after the packet it last built. NewSRequest hands out a zeroed
 * buffer with the command in byte 0, the caller writes the serial into bytes 1 and 2, and
 * GetLastCommand reads both back. Copies take over the ID and the answered flag but not the
 * packet.
 */
#include "engine/QuoteRequest.h"

#include <gtest/gtest.h>

using QuoteRequest::CQuoteRequest;

TEST(QuoteRequestTest, NewRequestHasQuoteKindAndNoPacket)
{
    CQuoteRequest first;
    CQuoteRequest second;
    EXPECT_EQ(first.m_kind, "QUOTE");
    EXPECT_EQ(second.GetID(), first.GetID() + 1);
    EXPECT_EQ(first.GetLastPacket(), nullptr);
    uint8_t command;
    uint16_t serial;
    EXPECT_FALSE(first.GetLastCommand(command, serial));
}

TEST(QuoteRequestTest, NewPacketReplacesTheLastAndCopiesStartWithout)
{
    CQuoteRequest request;
    char* first = request.NewSRequest(66, 22);
    // Dirties the first packet, so that stale bytes would show up in the second.
    first[1] = 1;
    first[21] = 9;
    char* second = request.NewSRequest(81, 25);
    ASSERT_EQ(request.GetLastPacket(), second);
    EXPECT_EQ(request.GetLastPacketLength(), 25u);
    EXPECT_EQ(second[0], 81);
    EXPECT_EQ(std::string(second + 1, 24), std::string(24, '\0'));
    // 0x9C40 is 40000; its high byte is above 0x7F, so a sign-extended read would give a wrong
    // serial.
    second[1] = 0x40;
    second[2] = char(0x9C);   // serial 40000, little-endian
    uint8_t command;
    uint16_t serial;
    ASSERT_TRUE(request.GetLastCommand(command, serial));
    EXPECT_EQ(command, 81);
    EXPECT_EQ(serial, 40000);

    request.m_answered = true;
    CQuoteRequest copy(request);
    EXPECT_EQ(copy.GetID(), request.GetID());
    EXPECT_TRUE(copy.m_answered);
    EXPECT_EQ(copy.GetLastPacket(), nullptr);
    CQuoteRequest assigned;
    assigned.NewSRequest(65, 16);
    assigned = request;
    EXPECT_EQ(assigned.GetLastPacket(), nullptr);   // its own packet is dropped too
}
