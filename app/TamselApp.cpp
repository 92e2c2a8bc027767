#include "app/TamselApp.h"

#include "app/FirstStartMigration.h"
#include "app/MainFrame.h"
#include "app/SetAsideNotice.h"
#include "app/UpdateManageDialog.h"
#include "engine/MD5_CTX.h"
#include "engine/QuoteComm.h"
#include "engine/Style.h"
#include "engine/System.h"
#include "platform/core/CrashHandler.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowStyles.h"
#include "platform/core/Wnd.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/QtPlatform.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <vector>

namespace {

const char kSecondInstanceText[] =
    "您已经在同一目录下运行了Qelvar交易端，继续运行可能会造成冲突。\r\n是否继续运行?";
const char kSecondInstanceCaption[] = "Qelvar交易端......";
const char kFrameTitle[] = "Qelvar交易端";
// The frame's style: a pop-up with a border, system menu and the minimise
// and maximise boxes; its edge and caption are drawn by the frame itself.
constexpr DWORD kFrameStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// The frame's restored size before scaling, for a 1024 x 768 screen.
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 720;

// The default files of the program's own resources.
constexpr WORD kMainMenuId = 105;
constexpr WORD kDisclaimerId = 109;
constexpr WORD kTermsId = 112;
constexpr WORD kServerListId = 114;
constexpr WORD kLogoId = 108;
// The name Engine reads the server list under.
const char kServerListFile[] = "Server.xml";

CSystem::TOutRes OutRes(const char* type, WORD id, const char* fileName, const std::string& folder, int overwrite)
{
    CSystem::TOutRes record {};
    std::strncpy(record.type, type, sizeof record.type - 1);
    record.id = id;
    std::strncpy(record.fileName, fileName, sizeof record.fileName - 1);
    record.folder = folder;
    record.overwrite = overwrite;
    return record;
}

// Whether the folder holds a file of that name in any letter case.
bool HasFileAnyCase(const std::string& folder, const char* name)
{
    DIR* dir = ::opendir(core::file::NativePath(folder).c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The program's main window: the main frame, whose window going ends the
// message loop, unless shut-down itself destroys it.
class CProgramFrame : public CMainFrame {
public:
    bool m_quitWhenGone = true;

protected:
    void OnDestroy() override
    {
        CMainFrame::OnDestroy();
        if (m_quitWhenGone)
            PostQuitMessage(0);
    }
};

} // namespace

TamselApp::TamselApp() : TamselApp(CModuleCalls::Program()) {}

TamselApp::TamselApp(CModuleCalls modules)
    : m_modules(std::move(modules))
    , m_instanceLock(InstanceLockName())
{
    // The caption of the program's plain message boxes.
    CQtPlatform::SetAppName(kFrameTitle);
}

TamselApp::~TamselApp() = default;

std::string TamselApp::GetAppDirectory()
{
    const std::string path = core::process::ProgramPath();
    const size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return {};
    return path.substr(0, separator);
}

std::string TamselApp::InstanceLockName()
{
    const std::string folder = core::file::NativePath(GetAppDirectory());
    char canonical[PATH_MAX];
    const std::string key = ::realpath(folder.c_str(), canonical) ? std::string(canonical) : folder;
    return "program-" + MD5_CTX::HexDigest(key);
}

BOOL TamselApp::CheckSingleInstance()
{
    if (m_instanceLock.Join())
        return TRUE;
    // The lock cannot be had: another copy runs here (or the lock file
    // cannot be made, which asks the same question).
    if (::MessageBox(nullptr, kSecondInstanceText, kSecondInstanceCaption, MB_ICONQUESTION | MB_OKCANCEL) ==
        IDCANCEL)
        return FALSE;
    return TRUE;
}

void TamselApp::ReleaseEmbeddedFiles()
{
    const std::string config = CSystem::GetConfigDir();
    std::vector<CSystem::TOutRes> files = {
        OutRes("FILE", kMainMenuId, "MainMenu.xml", config, 1),
        OutRes("FILE", kDisclaimerId, "免责声明.txt", config, 1),
        OutRes("FILE", kTermsId, "eipo.html", config, 1),
    };
    // A server list of the user's, whatever its spelling, is never replaced.
    if (!HasFileAnyCase(config, kServerListFile))
        files.push_back(OutRes("FILE", kServerListId, kServerListFile, config, 0));
    files.push_back(OutRes("PNG", kLogoId, "LOGO.png", CSystem::GetResDir(), 1));
    CSystem::ReleaseRes(files.data(), int(files.size()), nullptr);
}

BOOL TamselApp::InitInstance()
{
    if (!CheckSingleInstance()) {
        m_startDeclined = true;
        return FALSE;
    }
    core::CrashHandler::Install(core::process::ProgramPath());

    // Common controls, COM, the task bar, GDI+, rich edit, sockets, control
    // containers, the registry key and the visual manager need nothing
    // here: the platform layer brings what the windows use.
    for (const CModuleCalls::TCall& module : m_modules.start)
        module.call();
    m_started = true;

    ReleaseEmbeddedFiles();
    RunFirstStartMigration();
    CreateMainFrame();
    m_setAsideNotice = std::make_unique<CSetAsideNotice>();

    CUpdateManageDialog::GetInstance()->Start(GetMainWnd());
    CQuoteComm::GetInstance()->Connect();
    return TRUE;
}

void TamselApp::CreateMainFrame()
{
    auto frame = std::make_unique<CProgramFrame>();
    const CRect rect(0, 0, CStyle::_DpiAdj(kFrameWidth), CStyle::_DpiAdj(kFrameHeight));
    // Start-up goes on when the window cannot be made; there is nothing to
    // show then, and the update and quote connection run without it.
    if (frame->CreateEx(WS_EX_WINDOWEDGE, nullptr, kFrameTitle, kFrameStyle, rect, nullptr, 0)) {
        frame->CenterWindow();
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->UpdateWindow();
    }
    m_frame = std::move(frame);
}

CMainFrame* TamselApp::GetMainWnd() const
{
    return m_frame && ::IsWindow(m_frame->GetSafeHwnd()) ? m_frame.get() : nullptr;
}

int TamselApp::ExitInstance()
{
    if (m_startDeclined || !m_started)
        return 0;
    m_started = false;
    m_setAsideNotice.reset();
    if (m_frame) {
        static_cast<CProgramFrame*>(m_frame.get())->m_quitWhenGone = false;
        if (::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        m_frame.reset();
    }

    for (const CModuleCalls::TCall& module : m_modules.stop)
        module.call();
    // Stops the update worker, waits for it and deletes the dialog.
    CUpdateManageDialog::ReleaseInstance();
    return 0;
}
