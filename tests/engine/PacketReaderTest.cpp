/*
 * Checks the splitting of a byte stream into packets, each led by a 4-byte length. Frame builds
 * such packets, and ReadAll feeds them in through the Missing, WritePos and Commit cycle in pieces
 * of a chosen size. Other tests use Feed, which does the same from a caller's buffer and reports
 * how much it took. A length above the reader's cap breaks the stream until Reset is called.
 */
#include "engine/PacketReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is written low byte first and does not count itself: 70000 is 0x00011170, so its
// prefix is 70 11 01 00.
std::string Frame(const std::string& body)
{
    uint32_t n = uint32_t(body.size());
    std::string out{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return out + body;
}

// Drives the reader the way a session does: one receive of at most the
// missing bytes per call, from a stream cut into pieces of the given size.
std::vector<std::string> ReadAll(CPacketReader& reader, const std::string& stream, size_t piece,
                                 CPacketReader::EResult* last = nullptr)
{
    std::vector<std::string> packets;
    size_t at = 0;
    while (at < stream.size()) {
        // Asking for no more than Missing keeps the copy within the current prefix or body, so one
        // commit completes at most one packet.
        size_t n = std::min({piece, reader.Missing(), stream.size() - at});
        std::copy_n(stream.data() + at, n, reader.WritePos());
        at += n;
        CPacketReader::EResult r = reader.Commit(n);
        if (last)
            *last = r;
        // The body is copied out before the loop writes more bytes into the reader.
        if (r == CPacketReader::ePacket)
            packets.emplace_back(reader.Body(), reader.Length());
        // A broken reader reports zero missing bytes, so without this exit n would stay 0 and the
        // loop would not end.
        if (r == CPacketReader::eTooLong)
            break;
    }
    return packets;
}

} // namespace

TEST(PacketReader, DeliversWholePacketsWhateverTheCuts)
{
    const std::string big(70000, 'x');
    const std::string stream = Frame("first") + Frame("") + Frame(big) + Frame("\x01\x02\x03");
    // Sizes 1 and 3 split the 4-byte prefix itself, while the full stream size lets each prefix or
    // body arrive in one go.
    for (size_t piece : {size_t(1), size_t(3), size_t(7), size_t(4096), stream.size()}) {
        CPacketReader reader(1 << 20);
        auto packets = ReadAll(reader, stream, piece);
        ASSERT_EQ(packets.size(), 4u) << "piece " << piece;
        EXPECT_EQ(packets[0], "first");
        EXPECT_EQ(packets[1], "");
        EXPECT_EQ(packets[2], big);
        EXPECT_EQ(packets[3], "\x01\x02\x03");
    }
}

TEST(PacketReader, ZeroLengthIsAnEmptyPacketAtOnce)
{
    CPacketReader reader(16);
    CPacketReader::EResult r;
    std::string zero(4, '\0');
    EXPECT_EQ(reader.Feed(zero.data(), 4, r), 4u);
    EXPECT_EQ(r, CPacketReader::ePacket);
    EXPECT_EQ(reader.Length(), 0u);
    // Even an empty body has a valid pointer, so callers can build a string from it with length 0.
    ASSERT_NE(reader.Body(), nullptr);
    EXPECT_EQ(reader.Missing(), 4u); // ready for the next prefix
}

TEST(PacketReader, LengthAboveTheCapBreaksTheStreamWithoutAllocating)
{
    CPacketReader reader(64);
    CPacketReader::EResult last = CPacketReader::eNeedMore;
    // The bytes FF FF FF 7F announce 2147483647 bytes, far above the cap of 64.
    auto packets = ReadAll(reader, Frame(std::string(64, 'a')) + std::string("\xFF\xFF\xFF\x7F") + "tail",
                           1, &last);
    EXPECT_EQ(packets.size(), 1u); // the packet at the cap itself passes
    EXPECT_EQ(last, CPacketReader::eTooLong);
    EXPECT_TRUE(reader.Broken());
    EXPECT_EQ(reader.Missing(), 0u);
    reader.Reset();
    EXPECT_EQ(ReadAll(reader, Frame("ok"), 2).size(), 1u);
}

TEST(PacketReader, FeedStopsAtTheEndOfEachPacket)
{
    CPacketReader reader(100);
    const std::string stream = Frame("ab") + Frame("cde");
    CPacketReader::EResult r;
    size_t taken = reader.Feed(stream.data(), stream.size(), r);
    // Only the first packet is taken, 4 prefix bytes and 2 body bytes, so its body can be read
    // before the next call.
    EXPECT_EQ(taken, 6u);
    ASSERT_EQ(r, CPacketReader::ePacket);
    EXPECT_EQ(std::string(reader.Body(), reader.Length()), "ab");
    taken += reader.Feed(stream.data() + taken, stream.size() - taken, r);
    EXPECT_EQ(taken, stream.size());
    EXPECT_EQ(std::string(reader.Body(), reader.Length()), "cde");
}
