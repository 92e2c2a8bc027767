/*
 * Registers the about box's template and fills its controls. Constructing the dialog registers the
 * template under IDD, so it is in place before the window is built from that id. OnInitDialog then
 * sets the icons, writes the version lines from BuildText and loads the disclaimer from the config
 * folder. An icon or control that is not found is skipped, and the box opens without it.
 */
#include "app/AboutDlg.h"

#include "app/FormatBuildStamp.h"
#include "app/ProgramIcon.h"

#include "engine/System.h"
#include "platform/core/File.h"
#include "platform/core/Rect.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"

#include <cstdio>

namespace {

// The version of the program file.
const char* const VERSION = "1.0.0.8";
const char* const BUILD_FORMAT = "版本号：v%s\r\nBuild：%s\r\nQelvar交易端";
const char* const DISCLAIMER_FILE = "免责声明.txt";
// The version lines reach this much higher than the template puts them.
constexpr int BUILD_RAISE = 15;
constexpr UINT IDC_STATIC = 0xFFFF;

} // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialogEx(IDD, parent)
{
    RegisterTemplate();
}

void CAboutDlg::RegisterTemplate()
{
    CDialogTemplate about(IDD, 261, 146, "微软雅黑", 10, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          "关于");
    about.Add(TDialogItem::Control(IDC_STATIC, "#128", "Static", SS_ICON, 4, 8, 20, 20))
        .Add(TDialogItem::LText(IDC_BUILD, "IDC_BUILD", 25, 8, 217, 23))
        .Add(TDialogItem::Control(IDC_STATIC, "", "Static", SS_ETCHEDHORZ, 1, 34, 259, 1))
        .Add(TDialogItem::Control(IDC_DISCLAIMER, "", "Edit",
                                  ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 4, 38, 253, 93))
        .Add(TDialogItem::PushButton(IDOK, "确定", 220, 133, 37, 11));
    CDialogTemplates::Register(CDialogTemplates::MainModule(), about);
}

std::string CAboutDlg::BuildText()
{
    return core::str::Format(BUILD_FORMAT, VERSION, FormatBuildStamp().c_str());
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (HICON icon = LoadProgramIcon()) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    if (CWnd* build = GetDlgItem(IDC_BUILD)) {
        build->SetWindowText(BuildText().c_str());
        CRect rect;
        build->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's
        // client coordinates.
        ScreenToClient(&rect);
        // Moving the top alone keeps the bottom edge, so Height() grows by the same amount: a
        // control from 40 to 80 becomes 25 to 80, 55 high.
        rect.top -= BUILD_RAISE;
        build->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
    if (CWnd* disclaimer = GetDlgItem(IDC_DISCLAIMER)) {
        // At most the first MAX_DISCLAIMER bytes, as they are; the string
        // ends them.
        std::string text;
        if (FILE* file = core::file::Open(CSystem::GetConfigDir() + DISCLAIMER_FILE, "rb")) {
            text.resize(MAX_DISCLAIMER);
            // The second resize cuts the buffer to the bytes really read. A file that cannot be
            // opened leaves the text empty.
            text.resize(fread(text.data(), 1, MAX_DISCLAIMER, file));
            fclose(file);
        }
        disclaimer->SetWindowText(text.c_str());
    }
    return TRUE;
}
