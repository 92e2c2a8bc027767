#include "platform/qt/QtPlatform.h"

#include "platform/qt/ControlBackend.h"
#include "platform/qt/DC.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/InputGate.h"
#include "platform/qt/KeyFilter.h"
#include "platform/qt/Menu.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"
#include "platform/core/WindowManager.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

namespace {

bool g_installed = false;

std::string& Name()
{
    static std::string name = "Orvel";
    return name;
}

std::unique_ptr<core::WindowBackend> MakeBackend(CWnd& wnd, const CREATESTRUCT& cs)
{
    HWND hwnd = wnd.GetSafeHwnd();
    if (auto control = qtbridge::ControlBackend::Create(hwnd, cs))
        return control;
    return qtbridge::WidgetBackend::CreatePlain(hwnd, cs);
}

// Qt's own windows (the file dialogs, the standard buttons) speak the
// system's language: Chinese, from the translations the system keeps for
// Qt (Debian's qt6-translations-l10n). Without them they stay English.
constexpr const char* kQtTranslation = "qtbase_zh_CN";

void LoadQtTranslation()
{
    auto* translator = new QTranslator(QApplication::instance());
    if (translator->load(QString::fromLatin1(kQtTranslation), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void CQtPlatform::Initialize(int& argc, char** argv)
{
    if (!QApplication::instance())
        new QApplication(argc, argv);  // lives as long as the process
    Install();
}

void CQtPlatform::Install()
{
    if (g_installed || !QApplication::instance())
        return;
    g_installed = true;
    // The C locale for numbers and times, after Qt has set the user's.
    std::setlocale(LC_ALL, "C");
    static qtbridge::QtEventLoop* loop = new qtbridge::QtEventLoop;  // the process's loop until exit
    core::EventLoop::Install(loop);
    core::WindowManager::Instance().SetBackendFactory(MakeBackend);
    core::SetHandleMappers(&CDC::FromHandle, &CMenu::FromHandle);
    QApplication::instance()->installEventFilter(new qtbridge::KeyFilter(QApplication::instance()));
    // Qt asks the filter installed last first: the gate drops what a
    // disabled window must not get before the key filter makes messages.
    QApplication::instance()->installEventFilter(new qtbridge::InputGate(QApplication::instance()));
    LoadQtTranslation();
    // Windows are placed on the screens the desktop has when they are placed.
    core::WindowManager::Instance().SetScreenQuery(&qtbridge::Desktop::ScreenNear);
}

bool CQtPlatform::IsInstalled()
{
    return g_installed;
}

int CQtPlatform::Run()
{
    return core::MessageQueue::Instance().Run();
}

const std::string& CQtPlatform::AppName()
{
    return Name();
}

void CQtPlatform::SetAppName(const std::string& name)
{
    Name() = name;
}
