/*
 * Builds small archives on disk with ZipBuilder and checks what CZipReader reports and extracts
 * from them. Each test closes the builder before it opens the reader, lists the entries, and then
 * passes a listed entry back to ReadEntry, which hands the data to a callback in pieces. One test
 * covers well-formed archives and files that cannot be opened, the other an entry whose declared
 * size is wrong.
 */
#include "platform/core/ZipReader.h"

#include "platform/core/File.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipBuilder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

std::string ReadAll(const CZipReader& zip, const CZipReader::TEntry& entry, bool* ok)
{
    std::string data;
    *ok = zip.ReadEntry(entry, [&](const char* p, size_t n) {
        data.append(p, n);
        return true;
    });
    return data;
}

} // namespace

TEST(ZipReader, ListsAndReadsEntriesInArchiveOrder)
{
    TempFolder tmp;
    const std::string big(300000, 'q');
    {
        ZipBuilder zip(tmp.File("a.zip"));
        ASSERT_TRUE(zip.Add("Kestrin.ini", "[VERSION]\r\nversion=2\r\n"));
        ASSERT_TRUE(zip.Add("sub/", ""));
        ASSERT_TRUE(zip.Add("sub/big.bin", big));
        // 0120777 is the Unix mode of a symbolic link, so the reader has to flag this entry from
        // its mode; the name alone shows nothing.
        ASSERT_TRUE(zip.Add("link", "../outside", {0120777, -1}));
        ASSERT_TRUE(zip.Close());
    }
    CZipReader reader;
    ASSERT_TRUE(reader.Open(tmp.File("a.zip")));
    EXPECT_EQ(reader.Count(), 4u);
    std::vector<CZipReader::TEntry> entries;
    ASSERT_TRUE(reader.ListEntries(entries, 100));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "Kestrin.ini");
    EXPECT_TRUE(entries[1].folder);
    EXPECT_EQ(entries[2].size, big.size());
    EXPECT_FALSE(entries[2].link);
    EXPECT_TRUE(entries[3].link);

    bool ok = false;
    EXPECT_EQ(ReadAll(reader, entries[2], &ok), big);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadAll(reader, entries[0], &ok), "[VERSION]\r\nversion=2\r\n");
    EXPECT_TRUE(ok);

    // A directory larger than the caller allows is not read at all.
    EXPECT_FALSE(reader.ListEntries(entries, 3));

    EXPECT_FALSE(reader.Open(tmp.File("missing.zip")));
    ASSERT_TRUE(file::WriteFile(tmp.File("not.zip"), "PK but not really a zip archive"));
    EXPECT_FALSE(reader.Open(tmp.File("not.zip")));
}

TEST(ZipReader, AnEntryThatIsNotTheSizeItDeclaresFails)
{
    TempFolder tmp;
    {
        ZipBuilder zip(tmp.File("lie.zip"));
        // The entry holds 5000 bytes but declares 10.
        ASSERT_TRUE(zip.Add("longer", std::string(5000, 'x'), {0100644, 10}));
        ASSERT_TRUE(zip.Add("fine", "fine"));
        ASSERT_TRUE(zip.Close());
    }
    CZipReader reader;
    ASSERT_TRUE(reader.Open(tmp.File("lie.zip")));
    std::vector<CZipReader::TEntry> entries;
    ASSERT_TRUE(reader.ListEntries(entries, 10));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].size, 10u);
    // Starts as true so that the false below can only come from ReadEntry.
    bool ok = true;
    const std::string got = ReadAll(reader, entries[0], &ok);
    EXPECT_FALSE(ok);
    // Part of the data may reach the sink before the mismatch shows, but no more than the declared
    // 10 bytes.
    EXPECT_LE(got.size(), 10u);
    // A failed entry must not spoil the reader for the next one.
    EXPECT_EQ(ReadAll(reader, entries[1], &ok), "fine");
    EXPECT_TRUE(ok);

    // A sink that refuses ends the read as a failure.
    EXPECT_FALSE(reader.ReadEntry(entries[1], [](const char*, size_t) { return false; }));
}
