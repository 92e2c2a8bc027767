/*
 * Checks the program's folders, its saved time zone and the unpacking of embedded files, against
 * real files in a temporary folder. The fixture points the home variable at that folder before
 * each test, and CSystem derives its config, data and res paths from the variable's current value.
 * The release tests pass ReleaseRes a table of records and a small hand-made module, then read the
 * folder back. The time zone is held in memory for the whole process as well as in system.xml, so
 * the teardown puts it back to 8 for the next test.
 */
#include "engine/System.h"

#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Runs each test with the program folder moved to a fresh temporary folder.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override { setenv(core::process::kHomeVariable, home.Path().c_str(), 1); }
    void TearDown() override
    {
        // SetTimeZone also saves system.xml under the program folder, so it has to run while the
        // variable still names the temporary folder.
        CSystem::SetTimeZone(8);
        unsetenv(core::process::kHomeVariable);
    }

    static std::string Read(const std::string& path)
    {
        // The result is not checked: callers compare the text, and tests for an absent file ask
        // Exists instead.
        std::string data;
        core::file::ReadFile(path, data);
        return data;
    }

    TempFolder home;
};

CSystem::TOutRes Record(const char* type, WORD id, const char* name, const std::string& folder, int overwrite)
{
    // The braces zero the record, and strncpy copies at most one byte less than each array holds,
    // so a name that is too long is cut but still ends in a zero.
    CSystem::TOutRes record{};
    std::strncpy(record.type, type, sizeof(record.type) - 1);
    record.id = id;
    std::strncpy(record.fileName, name, sizeof(record.fileName) - 1);
    record.folder = folder;
    record.overwrite = overwrite;
    return record;
}

const unsigned char kMenuBytes[] = "<menu/>";
const unsigned char kLogoBytes[] = "\x89PNG";
// sizeof counts the literal's closing zero, so 1 is taken off: the menu is 7 bytes long and the
// logo 4.
const EmbeddedResource kMenu{"MainMenu.xml", kMenuBytes, sizeof(kMenuBytes) - 1};
const EmbeddedResource kLogo{"LOGO.png", kLogoBytes, sizeof(kLogoBytes) - 1};
// The table carries no length; the row of nulls ends it. The row for "Other" shares the menu's
// bytes, so a lookup that ignored the module name would find id 106 and write a file.
const EmbeddedResourceId kIds[] = {
    {"Test", "FILE", 105, &kMenu},
    {"Test", "PNG", 108, &kLogo},
    {"Other", "FILE", 106, &kMenu},
    {nullptr, nullptr, 0, nullptr},
};
const EmbeddedModule kTestModule{"Test", kIds};

}

TEST_F(SystemTest, FoldersHangOffTheProgramFolder)
{
    EXPECT_EQ(CSystem::GetProgramDir(), home.Path());
    EXPECT_EQ(CSystem::GetConfigDir(), home.Path() + "/config/");
    EXPECT_EQ(CSystem::GetDataDir(), home.Path() + "/data/");
    EXPECT_EQ(CSystem::GetResDir(), home.Path() + "/res/");
    EXPECT_EQ(CSystem::GetInstance(), CSystem::GetInstance());

    // No length limit on the program's path.
    const std::string deep = home.Path() + "/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/程序";
    // Each long component stays within the usual limit of 255 bytes for one name, while the whole
    // path passes 240 characters. The config folder must exist before the time zone can be saved
    // in it.
    ASSERT_TRUE(core::file::CreateFolderChain(deep + "/config"));
    setenv(core::process::kHomeVariable, core::file::NativePath(deep).c_str(), 1); // names on disk are UTF-8
    EXPECT_EQ(CSystem::GetConfigDir(), deep + "/config/");
    CSystem::SetTimeZone(3);
    // Constructing a CSystem loads the zone again, so 3 has to come from the system.xml below the
    // deep folder.
    CSystem restarted;
    EXPECT_EQ(CSystem::GetTimeZone(), 3);
}

TEST_F(SystemTest, TimeZoneIsKeptInSystemXml)
{
    ASSERT_TRUE(core::file::CreateFolderChain(CSystem::GetConfigDir()));
    CSystem fresh;
    EXPECT_EQ(CSystem::GetTimeZone(), 8);

    // Zero is a real time zone, not a sign that none is set: it must be stored as "0" and must not
    // turn into the default 8.
    CSystem::SetTimeZone(0);
    CSystem::SetTimeZone(-5);
    CSystem::SetTimeZone(0);
    EXPECT_EQ(CSystem::GetTimeZone(), 0);
    CXMLFile file(CSystem::GetConfigDir() + "system.xml", 0);
    EXPECT_EQ(file.GetKeyValue("时差", "时区", "Default", std::string()), "0");

    // A restart reads it back.
    CSystem::SetTimeZone(0);
    // Loading from a folder without system.xml puts 8 in memory. Without this step the last check
    // could pass on the 0 left there by SetTimeZone, with no file read at all.
    setenv(core::process::kHomeVariable, "/nonexistent-orvel-home", 1);
    CSystem elsewhere;
    EXPECT_EQ(CSystem::GetTimeZone(), 8);
    setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
    CSystem restarted;
    EXPECT_EQ(CSystem::GetTimeZone(), 0);
}

TEST_F(SystemTest, ReleaseResWritesMissingFilesAndReplacesOnlyWithOverwrite)
{
    const std::string config = CSystem::GetConfigDir();
    const std::string res = CSystem::GetResDir();
    CSystem::TOutRes records[] = {
        Record("FILE", 105, "MainMenu.xml", config, 1),
        Record("FILE", 105, "kept.xml", config, 0),
        Record("FILE", 105, "new.xml", config, 0),
        Record("FILE", 999, "absent.xml", config, 1),   // no such resource
        Record("FILE", 106, "other.xml", config, 1),    // another module's
        Record("PNG", 108, "LOGO.png", res, 1),         // folder chain made
        Record("file", 105, "lower.xml", config, 1),    // type case ignored
    };
    ASSERT_TRUE(core::file::CreateFolderChain(config));
    core::file::WriteFile(config + "MainMenu.xml", "user's menu");
    // A read-only file is still replaced when its record asks for overwriting.
    ASSERT_TRUE(core::file::SetReadOnly(config + "MainMenu.xml", TRUE));
    // The record asks for kept.xml while the disk has KEPT.xml; with overwrite 0 the other
    // spelling counts as the same file.
    core::file::WriteFile(config + "KEPT.xml", "user's file");

    // Two records match no resource of this module, 999 and 106, and that does not count as a
    // failure.
    EXPECT_TRUE(CSystem::ReleaseRes(records, int(std::size(records)), &kTestModule));

    EXPECT_EQ(Read(config + "MainMenu.xml"), "<menu/>");
    EXPECT_EQ(Read(config + "KEPT.xml"), "user's file");
    EXPECT_EQ(core::file::ListFolder(config, "kept.xml").size(), 1u); // no second spelling written
    EXPECT_EQ(Read(config + "new.xml"), "<menu/>");
    EXPECT_FALSE(core::file::Exists(config + "absent.xml"));
    EXPECT_FALSE(core::file::Exists(config + "other.xml"));
    EXPECT_EQ(Read(res + "LOGO.png"), "\x89PNG");
    EXPECT_EQ(Read(config + "lower.xml"), "<menu/>");

    // An empty table and a null one both succeed with nothing to do.
    EXPECT_TRUE(CSystem::ReleaseRes(records, 0, &kTestModule));
    EXPECT_TRUE(CSystem::ReleaseRes(nullptr, 3, &kTestModule));
}

TEST_F(SystemTest, ReleaseResReportsAFileItCouldNotWrite)
{
    const std::string config = CSystem::GetConfigDir();
    ASSERT_TRUE(core::file::CreateFolderChain(config + "MainMenu.xml"));  // a folder in the way
    CSystem::TOutRes records[] = {Record("FILE", 105, "MainMenu.xml", config, 1), Record("PNG", 108, "a.png", config, 1)};
    // The first record fails and makes the result false, yet the second is still written.
    EXPECT_FALSE(CSystem::ReleaseRes(records, 2, &kTestModule));
    EXPECT_TRUE(core::file::IsFolder(config + "MainMenu.xml"));
    EXPECT_EQ(Read(config + "a.png"), "\x89PNG");
}

TEST_F(SystemTest, EngineWritesItsOwnDefaultFiles)
{
    const EmbeddedModule* engine = FindEmbeddedModule("Engine");
    ASSERT_NE(engine, nullptr);
    const EmbeddedResource* pinyin = FindEmbeddedResource(engine, "FILE", 102);
    ASSERT_NE(pinyin, nullptr);
    // Lookup by module, type and id and lookup by name lead to the same entry. The type must match
    // too: 102 under FONTCOLOR finds nothing.
    EXPECT_EQ(pinyin, FindEmbeddedResource("py.dat"));
    EXPECT_EQ(FindEmbeddedResource(engine, "FONTCOLOR", 102), nullptr);

    CSystem::TOutRes records[] = {Record("FILE", 102, "py.dat", CSystem::GetConfigDir(), 1)};
    EXPECT_TRUE(CSystem::ReleaseRes(records, 1, engine));
    EXPECT_EQ(Read(CSystem::GetConfigDir() + "py.dat").size(), pinyin->size);
}
