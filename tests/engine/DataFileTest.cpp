/*
 * Checks reading, writing, deleting and time-stamping of data files on disk. A data file may start
 * with a header that holds an id, and a reader asking for another id gets nothing. Paths are
 * matched without regard to case, and read-only files survive deletion. Each test works in its own
 * temporary folder and looks at the raw bytes through small helpers that bypass the class.
 */
#include "engine/DataFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tests/support/TempFolder.h"

namespace {

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// alike here.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(DataFile, WritesHeaderAndReadsItBack)
{
    TempFolder folder;
    std::string path = folder.File("Market.Dat");
    ASSERT_TRUE(CDataFile::WriteDataFile("abc", CDataFile::kMarketFileId, path, 3));
    // The header is 16 bytes: the id in four bytes, low byte first (0x03EE is 1006), then twelve
    // zeros. The data follows directly.
    EXPECT_EQ(Slurp(path), std::string("\xEE\x03\0\0", 4) + std::string(12, '\0') + "abc");

    std::string data;
    ASSERT_TRUE(CDataFile::ReadDataFile(1006, folder.File("market.dat"), data));   // any case
    EXPECT_EQ(data, "abc");
    ASSERT_TRUE(CDataFile::ReadDataFile(CDataFile::kNoHeader, path, data));
    // Without a header id the whole file comes back: 16 header bytes plus 3 of data.
    EXPECT_EQ(data.size(), 19u);

    ASSERT_TRUE(CDataFile::WriteDataFile("xyz", CDataFile::kNoHeader, path, 3));
    EXPECT_EQ(Slurp(path), "xyz");
    EXPECT_FALSE(CDataFile::WriteDataFile(nullptr, 1006, path, 3));
    EXPECT_FALSE(CDataFile::WriteDataFile("x", 1006, folder.File("no/such/folder"), 1));
    EXPECT_EQ(core::file::ListFolder(folder.Path()).size(), 1u);   // nothing left aside
}

TEST(DataFile, ForeignOrShortFilesReadAsMissing)
{
    TempFolder folder;
    // Filled beforehand to show that a failed read clears the caller's buffer rather than leaving
    // old data in it.
    std::string data = "stale";
    EXPECT_FALSE(CDataFile::ReadDataFile(1006, folder.File("none"), data));
    EXPECT_TRUE(data.empty());

    Spit(folder.File("empty"), "");
    EXPECT_FALSE(CDataFile::ReadDataFile(1006, folder.File("empty"), data));

    // Shorter than a header: missing, and left alone.
    Spit(folder.File("short"), std::string("\xEE\x03\0\0", 4));
    EXPECT_FALSE(CDataFile::ReadDataFile(1006, folder.File("short"), data));
    EXPECT_TRUE(Exists(folder.File("short")));

    // Another id: deleted, unless the file is read-only.
    std::string foreign = std::string("\x01\0\0\0", 4) + std::string(12, '\0') + "data";
    Spit(folder.File("foreign"), foreign);
    EXPECT_FALSE(CDataFile::ReadDataFile(1006, folder.File("foreign"), data));
    EXPECT_FALSE(Exists(folder.File("foreign")));

    Spit(folder.File("kept"), foreign);
    // On POSIX, removing a file needs write permission on its folder, not on the file, so the
    // class must look at the mode itself to keep this one.
    chmod(folder.File("kept").c_str(), 0444);
    EXPECT_FALSE(CDataFile::ReadDataFile(1006, folder.File("kept"), data));
    EXPECT_EQ(Slurp(folder.File("kept")), foreign);
}

TEST(DataFile, DeletesUnlessReadOnly)
{
    TempFolder folder;
    Spit(folder.File("a"), "1");
    Spit(folder.File("b"), "2");
    chmod(folder.File("b").c_str(), 0444);
    // The name differs in case from the file on disk, so deletion resolves names as reading does.
    EXPECT_TRUE(CDataFile::DeleteUnlessReadOnly(folder.File("A")));
    EXPECT_FALSE(Exists(folder.File("a")));
    CDataFile::DeleteUnlessReadOnly(folder.File("b"));
    EXPECT_TRUE(Exists(folder.File("b")));
    EXPECT_FALSE(CDataFile::DeleteUnlessReadOnly(folder.File("a")));
}

TEST(DataFile, WriteTimeRoundTrips)
{
    TempFolder folder;
    std::string path = folder.File("Server.XML");
    // 2024-01-02 03:04:05 UTC as a Windows file time.
    const FILETIME stamp = core::file::Split(133486766450000000ULL);
    ASSERT_TRUE(CDataFile::WriteFileWithTime(path, "<x/>", 4, stamp));
    FILETIME read;
    ASSERT_TRUE(CDataFile::GetFileWriteTime(folder.File("server.xml"), read));
    EXPECT_EQ(core::file::Join(read), core::file::Join(stamp));

    // A time with a zero half leaves the file's own time.
    ASSERT_TRUE(CDataFile::WriteFileWithTime(path, "<y/>", 4, FILETIME{stamp.dwLowDateTime, 0}));
    ASSERT_TRUE(CDataFile::GetFileWriteTime(path, read));
    // The rewrite happens now, so the file's own time is later than the 2024 stamp. A stamp
    // applied by mistake would not be greater.
    EXPECT_GT(core::file::Join(read), core::file::Join(stamp));
    EXPECT_EQ(Slurp(path), "<y/>");
    EXPECT_FALSE(CDataFile::GetFileWriteTime(folder.File("none"), read));
}

TEST(DataFile, PathsTakeBackslashesAndAnyCase)
{
    TempFolder folder;
    mkdir(folder.File("Data").c_str(), 0755);
    Spit(folder.File("Data/PY.DAT"), "x");
    std::string data;
    EXPECT_TRUE(CDataFile::ReadWholeFile(folder.Path() + "\\Data\\py.dat", data));
    EXPECT_EQ(data, "x");
}
