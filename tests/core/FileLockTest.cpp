#include "platform/core/FileLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/TempFolder.h"

using core::file::FileLock;

// One holder at a time, also within one process; the lock goes with its
// holder, and a folder where no lock file can be made stops nobody.
TEST(FileLock, OneHolderAtATimeAndNobodyStoppedWhereNoLockCanBeMade)
{
    TempFolder folder;
    const std::string path = folder.File("Market.lock");
    {
        const FileLock first(path);
        ASSERT_TRUE(first.Held());
        EXPECT_FALSE(first.Taken());
        const FileLock second(path);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Taken());
        const FileLock other(folder.File("Other.lock"));
        EXPECT_TRUE(other.Held()) << "another file is another lock";
    }
    const FileLock again(path);
    EXPECT_TRUE(again.Held()) << "the lock went with its holder";

    const FileLock nowhere(folder.File("missing/Market.lock"));
    EXPECT_FALSE(nowhere.Held());
    EXPECT_FALSE(nowhere.Taken());
    struct stat st {};
    EXPECT_NE(stat(folder.File("missing").c_str(), &st), 0) << "no folder is made";
}
