/*
 * Checks a process-wide cache that loads a file once into a buffer with spare room for appending.
 * Asking for a fresh entry empties the buffer and deletes the file on disk, unless it is
 * read-only.
 */
#include "engine/FileCache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(FileCache, ReadsOnceWithRoomToAppend)
{
    TempFolder folder;
    CFileCache& cache = CFileCache::GetInstance();
    // The instance is shared by all tests in the process, so each starts and ends with a cleared
    // cache.
    cache.Clear();
    std::string path = folder.File("600000.dat");
    std::ofstream(path, std::ios::binary) << "12345";

    TCachedFile* file = cache.Get(path, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->length, 5);
    EXPECT_EQ(file->capacity, 5 + CFileCache::kSpare);
    EXPECT_EQ(std::string(file->buffer.get(), 5), "12345");

    // Cached: later changes on disk are not read again.
    std::ofstream(path, std::ios::binary) << "changed";
    // The same pointer comes back, and the length stays 5 although the file now has 7 bytes.
    EXPECT_EQ(cache.Get(path, false), file);
    EXPECT_EQ(file->length, 5);

    // A missing file gives an empty buffer that can still be appended to.
    TCachedFile* missing = cache.Get(folder.File("none.dat"), false);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->length, 0);
    EXPECT_EQ(missing->capacity, CFileCache::kSpare);

    // An empty path has no entry at all, unlike a missing file.
    EXPECT_EQ(cache.Get("", false), nullptr);
    cache.Clear();
}

TEST(FileCache, FreshDropsTheFileUnlessReadOnly)
{
    TempFolder folder;
    CFileCache& cache = CFileCache::GetInstance();
    cache.Clear();
    std::string path = folder.File("a.dat");
    std::ofstream(path, std::ios::binary) << "abc";
    ASSERT_EQ(cache.Get(path, false)->length, 3);

    TCachedFile* file = cache.Get(path, true);
    EXPECT_EQ(file->length, 0);
    EXPECT_FALSE(Exists(path));

    std::string kept = folder.File("b.dat");
    std::ofstream(kept, std::ios::binary) << "abc";
    chmod(kept.c_str(), 0444);
    ASSERT_EQ(cache.Get(kept, false)->length, 3);
    // The buffer is emptied even though the read-only file stays on disk.
    EXPECT_EQ(cache.Get(kept, true)->length, 0);
    EXPECT_TRUE(Exists(kept));
    cache.Clear();
}
