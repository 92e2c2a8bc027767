/*
 * Checks a request that fetches one file from the server and stores it locally. The packet sends
 * the remote path and the local file's write time; the answer carries a status, the server's time
 * and the data, either plain or packed with zlib. The local file is replaced only after a complete
 * answer and then takes the server's time. Answers are built by hand here, so that damaged ones
 * can be fed in as well.
 */
#include "engine/FileRequest.h"

#include "platform/core/File.h"
#include "tests/engine/QuoteAnswerHelpers.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

using QuoteRequest::CFileRequest;
namespace file = core::file;

namespace {

constexpr uint16_t kSerial = 300;
constexpr uint64_t kServerTime = 0x01DB'4F00'1234'5678ull;

// The packed form is the unpacked length in four bytes, followed by the zlib stream.
std::string Packed(const std::string& data)
{
    // compressBound gives the worst-case size; compress then overwrites size with the real one,
    // and the buffer is cut to it.
    uLongf size = compressBound(uLong(data.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
             uLong(data.size()));
    packed.resize(size);
    return ByteBuilder().U32(uint32_t(data.size())).Bytes(packed).Take();
}

// A file answer; `stated` overrides the data length written (0: the true one).
std::string FileAnswer(uint8_t status, const std::string& data, uint32_t stated = 0)
{
    // The stated length comes just before the data, so a larger value makes the answer look cut
    // short.
    return Header(18, kSerial)
        .U8(status)
        .U64(kServerTime)
        .U32(stated ? stated : uint32_t(data.size()))
        .Bytes(data)
        .Take();
}

std::string Slurp(const std::string& path)
{
    std::string data;
    file::ReadFile(path, data);
    return data;
}

class FileRequestTest : public ::testing::Test {
protected:
    CFileRequest Request(const std::string& name = "a.xml")
    {
        return CFileRequest(name, "Test\\", folder.Path() + "/");
    }
    TempFolder folder;
};

TEST_F(FileRequestTest, PacketCarriesTheRemotePathAndTheLocalFileTime)
{
    CFileRequest request = Request();
    ASSERT_TRUE(request.BuildPacket(kSerial));
    std::string packet = LastPacket(request);
    std::string expected =
        Header(18, kSerial).U16(1).Text("Test\\a.xml", CFileRequest::kRemotePathField).U64(0).Take();
    EXPECT_EQ(packet, expected);   // no local file: time zero

    ASSERT_TRUE(file::WriteFile(folder.File("a.xml"), "old"));
    FILETIME time{0x12345678, 0x01DB4F00};
    ASSERT_TRUE(file::SetLastWriteTime(folder.File("a.xml"), time));
    ASSERT_TRUE(request.BuildPacket(kSerial));
    // The time fills the last eight bytes of the 269-byte packet, so it starts at 261, low half
    // first, with the high half at 265.
    EXPECT_EQ(ByteReader(LastPacket(request)).U32(261), 0x12345678u);
    EXPECT_EQ(ByteReader(LastPacket(request)).U32(265), 0x01DB4F00u);
}

TEST_F(FileRequestTest, RemotePathMustLeaveRoomForItsTerminator)
{
    // "Test\" is five bytes; the field holds 255 bytes of path and a zero.
    CFileRequest fits = Request(std::string(250, 'f'));
    // 5 bytes of folder and 250 of name make 255, which leaves one byte for the terminator; one
    // more letter would take it.
    EXPECT_TRUE(fits.BuildPacket(kSerial));
    EXPECT_EQ(LastPacket(fits).size(), 269u);

    CFileRequest tooLong = Request(std::string(251, 'f'));
    EXPECT_FALSE(tooLong.BuildPacket(kSerial));
    // A refused path leaves no packet behind that could be sent by mistake.
    EXPECT_EQ(tooLong.GetLastPacket(), nullptr);
}

TEST_F(FileRequestTest, AnswersWriteTheFileOnlyWhenWhole)
{
    const std::string xml = "<?xml version=\"1.0\"?><ROOT><a/></ROOT>";
    // The stated 40 bytes are a believable size for so short a stream, so this case fails in
    // inflating and not in the size check.
    std::string badStream = ByteBuilder().U32(40).Bytes("not a zlib stream").Take();
    struct Case {
        const char* what;
        std::string answer;
        bool received;
        std::string content;   // what the local file holds afterwards
    } cases[] = {
        // Read as a raw length, "<?xm" is far beyond ten times the size.
        {"plain XML is written as it came", FileAnswer(3, xml), true, xml},
        {"packed file is inflated", FileAnswer(3, Packed(xml)), true, xml},
        {"a stream that does not inflate is written as it came", FileAnswer(3, badStream), true, badStream},
        {"status other than 3", FileAnswer(0, xml), false, "old"},
        {"data cut short", FileAnswer(3, xml, uint32_t(xml.size() + 1)), false, "old"},
        {"answer without its data length", Header(18, kSerial).U8(3).U64(kServerTime).Take(), false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew each round, so "old" afterwards proves that this answer left the file
        // untouched.
        ASSERT_TRUE(file::WriteFile(folder.File("a.xml"), "old"));
        CFileRequest request = Request();
        Answer(request, c.answer);
        EXPECT_EQ(request.m_received, c.received);
        EXPECT_EQ(Slurp(folder.File("a.xml")), c.content);
        // No partial file may remain, whether the answer was accepted or refused.
        EXPECT_FALSE(file::Exists(folder.File("a.xml.part")));
        if (c.received) {
            FILETIME time{};
            ASSERT_TRUE(file::GetLastWriteTime(folder.File("a.xml"), time));
            EXPECT_EQ(file::Join(time), kServerTime);
        }
    }
}

TEST_F(FileRequestTest, ReadOnlyLocalFileIsKept)
{
    ASSERT_TRUE(file::WriteFile(folder.File("a.xml"), "old"));
    ASSERT_TRUE(file::SetReadOnly(folder.File("a.xml"), TRUE));
    CFileRequest request = Request();
    // The answer itself is valid, so only the read-only attribute can stop the write.
    Answer(request, FileAnswer(3, "new"));
    EXPECT_FALSE(request.m_received);
    EXPECT_EQ(Slurp(folder.File("a.xml")), "old");
    file::SetReadOnly(folder.File("a.xml"), FALSE);
}

} // namespace
