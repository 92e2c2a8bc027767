/*
 * Describes the module's four dialogs in code and registers them under a module handle, from which
 * the dialog classes create their windows by template number. ModuleHandle is the only way in: it
 * looks the module up by name and builds the templates only when that finds nothing. Control ids
 * must agree with those the dialog classes look up.
 */
#include "outside/ostrand/OstrandTemplates.h"

#include "platform/core/WindowStyles.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

namespace ostrand {

namespace {

const char* const kModuleName = "Ostrand.dll";
const char* const kFace = "宋体";
constexpr int kPointSize = 9;
// DS_SETFONT says that the template carries a font face and size.
constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;

void RegisterTemplates(HINSTANCE module)
{
    using Item = TDialogItem;
    // The group box starts at 56 and is 96 high, so it ends at 152, just above the bottom buttons
    // at 156. A change to its rows has to keep that gap.
    CDialogTemplate comm(kCommTemplate, 220, 176, kFace, kPointSize, kToolStyle, "通讯设置");
    // Captions have id 0 because no code looks them up. The state, site and result texts start
    // empty and are filled by the dialog. ES_NUMBER keeps letters out of the port field, but the
    // range is checked on saving.
    comm.Add(Item::LText(0, "状态:", 8, 8, 30, 10))
        .Add(Item::LText(kCommState, "", 40, 8, 172, 10))
        .Add(Item::LText(0, "站点:", 8, 22, 30, 10))
        .Add(Item::LText(kCommSite, "", 40, 22, 172, 10))
        .Add(Item::PushButton(kCommConnect, "连接", 40, 36, 50, 14))
        .Add(Item::PushButton(kCommClose, "断开", 96, 36, 50, 14))
        .Add(Item::GroupBox(0, "设置", 4, 56, 212, 96))
        .Add(Item::LText(0, "行情站点:", 10, 70, 40, 10))
        .Add(Item::ComboBox(kCommSiteChoice, 52, 68, 100, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(Item::CheckBox(kCommManual, "手动连接", 158, 70, 54, 10))
        .Add(Item::CheckBox(kCommUseProxy, "使用代理", 10, 86, 50, 10))
        .Add(Item::ComboBox(kCommProxyType, 64, 84, 88, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(Item::LText(0, "地址:", 10, 102, 24, 10))
        .Add(Item::EditText(kCommProxyAddress, 36, 100, 100, 12, ES_AUTOHSCROLL))
        .Add(Item::LText(0, "端口:", 142, 102, 24, 10))
        .Add(Item::EditText(kCommProxyPort, 168, 100, 40, 12, ES_NUMBER))
        .Add(Item::LText(0, "用户:", 10, 120, 24, 10))
        .Add(Item::EditText(kCommProxyUser, 36, 118, 70, 12, ES_AUTOHSCROLL))
        .Add(Item::LText(0, "密码:", 112, 120, 24, 10))
        .Add(Item::EditText(kCommProxyPassword, 138, 118, 70, 12, ES_AUTOHSCROLL | ES_PASSWORD))
        .Add(Item::LText(kCommResult, "", 10, 136, 200, 10))
        .Add(Item::PushButton(kCommSave, "设置", 104, 156, 50, 14))
        .Add(Item::PushButton(UINT(IDCANCEL), "关闭", 162, 156, 50, 14));
    CDialogTemplates::Register(module, comm);

    CDialogTemplate style(kStyleTemplate, 160, 130, kFace, kPointSize, kToolStyle, "外观设置");
    // LBS_NOTIFY makes the list report selection changes, on which the dialog applies a scheme;
    // without it a click would have no effect.
    style.Add(Item::LText(0, "配色方案:", 8, 8, 60, 10))
        .Add(Item::ListBox(kStyleList, 8, 20, 144, 70, LBS_NOTIFY | WS_VSCROLL | WS_BORDER))
        .Add(Item::LText(0, "字体大小:", 8, 96, 40, 10))
        .Add(Item::ComboBox(kStyleFontSize, 52, 94, 60, 60, CBS_DROPDOWNLIST | WS_TABSTOP))
        .Add(Item::PushButton(UINT(IDCANCEL), "关闭", 102, 112, 50, 14));
    CDialogTemplates::Register(module, style);

    CDialogTemplate watch(kWatchEditTemplate, 180, 90, kFace, kPointSize, kToolStyle, "自选设置");
    // The two buttons span 40 to 100 and 112 to 172, so the second ends flush with the list above,
    // 40 plus 132.
    watch.Add(Item::LText(0, "品种:", 8, 8, 30, 10))
        .Add(Item::LText(kWatchStock, "", 40, 8, 132, 10))
        .Add(Item::LText(0, "自选组:", 8, 26, 30, 10))
        .Add(Item::ComboBox(kWatchLists, 40, 24, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(Item::PushButton(kWatchAdd, "加入自选", 40, 44, 60, 14))
        .Add(Item::PushButton(kWatchRemove, "删除自选", 112, 44, 60, 14))
        .Add(Item::LText(kWatchResult, "", 8, 64, 164, 10))
        .Add(Item::PushButton(UINT(IDCANCEL), "关闭", 122, 72, 50, 14));
    CDialogTemplates::Register(module, watch);

    CDialogTemplate spirit(kHotKeyTemplate, 120, 150, kFace, kPointSize, kToolStyle, "键盘精灵");
    // The window stays above the frame and gets no taskbar button.
    spirit.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // The list ends at 20 plus 126, which leaves the same margin of 4 below as at the top. Its
    // LBS_NOTIFY also brings the double click that picks a security.
    spirit.Add(Item::EditText(kHotKeyEdit, 4, 4, 112, 12, ES_AUTOHSCROLL))
        .Add(Item::ListBox(kHotKeyList, 4, 20, 112, 126, LBS_NOTIFY | WS_VSCROLL | WS_BORDER));
    CDialogTemplates::Register(module, spirit);
}

}

HINSTANCE ModuleHandle()
{
    HINSTANCE module = CDialogTemplates::FindModule(kModuleName);
    if (!module) {
        // Registration comes first because it yields the handle under which the templates are
        // stored.
        module = CDialogTemplates::RegisterModule(kModuleName);
        RegisterTemplates(module);
    }
    return module;
}

} // namespace ostrand
