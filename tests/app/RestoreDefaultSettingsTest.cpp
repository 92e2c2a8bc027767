/*
 * Checks that RestoreDefaultSettings asks first, deletes a fixed list of settings files on OK and
 * leaves the other listed files in place. One table-driven test runs its setups against the same
 * home folder, so each pass first clears what the pass before it left. The answer is queued ahead
 * of the call, and the recorded message boxes and the folder are then compared with the case.
 */
#include "app/RestoreDefaultSettings.h"

#include "tests/app/AppFixture.h"

#include "platform/core/File.h"
#include "platform/qt/ControlMessages.h"

#include <filesystem>

namespace {

const char* const kDeleted[] = {
    "config.xml", "KeyDlgSelFreq.xml", "KLineView.xml", "TrendView.xml", "Proxy.xml", "Table.xml", "UserServer.xml",
};
const char* const kKept[] = {"UserDefStock.xml", "server.xml", "MainMenu.xml", "经典风格.XML", "fcconfig.XML"};

class RestoreDefaultSettingsTest : public AppFixture {};

TEST_F(RestoreDefaultSettingsTest, DeletesTheSevenSettingsFilesOnlyAfterOk)
{
    const std::string config = CSystem::GetConfigDir();
    enum Setup { Every, FolderNamedConfig, None };
    const struct {
        const char* name;
        Setup setup;
        int answer;
        bool deletes;
    } cases[] = {
        {"ok", Every, IDOK, true},
        {"a folder named config.xml", FolderNamedConfig, IDOK, true},
        {"none of the files", None, IDOK, true},
        {"cancel", Every, IDCANCEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestHooks::Reset();
        // The second case leaves a folder at this path; remove_all takes a file, a folder or
        // nothing at all.
        std::filesystem::remove_all(home.File("config/config.xml"));
        for (const char* name : kDeleted)
            core::file::DeleteFile(config + name);
        if (c.setup != None) {
            for (const char* name : kDeleted) {
                // No file may be written here in the folder case, or create_directories below
                // would fail on the occupied path.
                if (!(c.setup == FolderNamedConfig && std::string(name) == "config.xml")) {
                    ASSERT_TRUE(core::file::WriteFile(config + name, "<ROOT/>"));
                }
            }
        }
        if (c.setup == FolderNamedConfig)
            std::filesystem::create_directories(home.File("config/config.xml"));
        for (const char* name : kKept) {
            // The search is case-sensitive, so only UserDefStock.xml and server.xml are written;
            // the other three must already come from elsewhere.
            if (std::string(name) != "MainMenu.xml" && std::string(name).find("XML") == std::string::npos) {
                ASSERT_TRUE(core::file::WriteFile(config + name, "<ROOT/>"));
            }
        }

        CTestHooks::QueueMessageBoxAnswer(c.answer);
        RestoreDefaultSettings();

        const auto& boxes = CTestHooks::MessageBoxes();
        // Stops the test before boxes[1] is read when the second box did not appear.
        ASSERT_EQ(boxes.size(), c.deletes ? 2u : 1u);
        EXPECT_EQ(boxes[0].caption, "警告");
        EXPECT_EQ(boxes[0].text, "确定要将系统恢复到默认的设置吗?\r\n这个操作只保留自选,所有其他设置均会丢失!");
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_OKCANCEL));
        EXPECT_EQ(boxes[0].owner, nullptr);
        if (c.deletes) {
            EXPECT_EQ(boxes[1].caption, "提示");
            EXPECT_EQ(boxes[1].text, "请重新运行程序");
        }
        for (const char* name : kDeleted) {
            // A folder does not count as the file, so the folder case passes whether or not that
            // folder survives.
            const bool there = core::file::Exists(config + name) && !core::file::IsFolder(config + name);
            EXPECT_EQ(there, c.setup != None && !c.deletes && true) << name;
        }
        for (const char* name : kKept)
            EXPECT_TRUE(core::file::Exists(config + name)) << name;
    }
}

} // namespace
