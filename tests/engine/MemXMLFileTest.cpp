/*
 * Checks that a class derived from CMemXMLFile can store and read typed values through it, both
 * with a file and without one. The first test writes with one object, destroys it, and reads with
 * a second object on the same path, so the values must survive the first object. The second test
 * uses an object that was given no path, where reads return the caller's default and changes
 * return 0.
 */
#include "engine/MemXMLFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <type_traits>

static_assert(!std::is_copy_constructible_v<CMemXMLFile> && !std::is_copy_assignable_v<CMemXMLFile>);

namespace {

struct Owner : CMemXMLFile {
    explicit Owner(const char* path) : CMemXMLFile(path) {}
    Owner() = default;
};

}

TEST(MemXMLFile, ForwardsToItsFile)
{
    TempFolder folder;
    const std::string path = folder.File("mem.xml");
    std::string key = "k", section = "s";
    {
        Owner owner(path.c_str());
        // The value comes first here, while GetKeyValue takes the key first and the default last.
        EXPECT_EQ(owner.SetKey(std::string("v"), key, section, "Default"), 1);
        EXPECT_EQ(owner.SetKey(7, key, section, "int"), 1);
        // This is the largest 32-bit unsigned value, which a signed 32-bit path could not carry.
        EXPECT_EQ(owner.SetKey(ULONG(4294967295u), key, section, "ulong"), 1);
        EXPECT_EQ(owner.SetKey(0.5, key, section, "double"), 1);
    }
    Owner owner(path.c_str());
    EXPECT_EQ(owner.GetKeyValue("k", "s", "Default", std::string()), "v");
    EXPECT_EQ(owner.GetKeyValue("k", "s", "int", 0), 7);
    EXPECT_EQ(owner.GetKeyValue("k", "s", "ulong", ULONG(0)), 4294967295u);
    EXPECT_DOUBLE_EQ(owner.GetKeyValue("k", "s", "double", 0.0), 0.5);
    std::vector<std::string> names;
    EXPECT_EQ(owner.GetKeyNames("s", names), 1);
    // The four values differ in their last name only, so they count as one key.
    EXPECT_EQ(names, std::vector<std::string>{"k"});
    EXPECT_EQ(owner.DelSection("s"), 1);
    // Section s is already gone, and clearing an empty file still returns 1.
    EXPECT_EQ(owner.DelAllSections(), 1);
    // The default 3 differs from the stored 7, so getting 3 proves the value was deleted.
    EXPECT_EQ(owner.GetKeyValue("k", "s", "int", 3), 3);
}

TEST(MemXMLFile, WithoutAFileGivesDefaults)
{
    Owner owner;
    std::string key = "k", section = "s";
    std::vector<std::string> names;
    EXPECT_EQ(owner.GetKeyValue("k", "s", "Default", std::string("d")), "d");
    EXPECT_EQ(owner.GetKeyValue("k", "s", "Default", 4), 4);
    EXPECT_EQ(owner.GetKeyValue("k", "s", "Default", ULONG(5)), 5u);
    EXPECT_DOUBLE_EQ(owner.GetKeyValue("k", "s", "Default", 1.5), 1.5);
    EXPECT_EQ(owner.SetKey(std::string("v"), key, section, "Default"), 0);
    EXPECT_EQ(owner.SetKey(1, key, section, "Default"), 0);
    EXPECT_EQ(owner.GetKeyNames("s", names), 0);
    EXPECT_EQ(owner.DelSection("s"), 0);
    EXPECT_EQ(owner.DelAllSections(), 0);
}
