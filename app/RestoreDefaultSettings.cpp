#include "app/RestoreDefaultSettings.h"

#include "engine/System.h"
#include "platform/core/File.h"
#include "platform/qt/MessageBox.h"

namespace {

const char* const CONFIRM_TEXT = "确定要将系统恢复到默认的设置吗?\r\n这个操作只保留自选,所有其他设置均会丢失!";
const char* const CONFIRM_CAPTION = "警告";
const char* const DONE_TEXT = "请重新运行程序";
const char* const DONE_CAPTION = "提示";

// The settings files that go, in this order.
const char* const SETTINGS_FILES[] = {
    "config.xml", "KeyDlgSelFreq.xml", "KLineView.xml", "TrendView.xml", "Proxy.xml", "Table.xml", "UserServer.xml",
};

} // namespace

void RestoreDefaultSettings()
{
    if (MessageBox(nullptr, CONFIRM_TEXT, CONFIRM_CAPTION, MB_OKCANCEL) != IDOK)
        return;
    const std::string folder = CSystem::GetConfigDir();
    for (const char* name : SETTINGS_FILES) {
        // A file that is missing, in use or not ours to delete stays; the
        // next one is tried.
        core::file::DeleteFile(folder + name);
    }
    MessageBox(nullptr, DONE_TEXT, DONE_CAPTION, MB_OK);
}
