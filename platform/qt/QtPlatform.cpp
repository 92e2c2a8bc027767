#include "platform/qt/QtPlatform.h"

#include "platform/qt/ControlBackend.h"
#include "platform/qt/DC.h"
#include "platform/qt/KeyFilter.h"
#include "platform/qt/Menu.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"
#include "platform/core/WindowManager.h"

#include <QApplication>
#include <QScreen>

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

void TakeScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect all = screen->geometry();
    QRect work = screen->availableGeometry();
    core::WindowManager::Instance().SetScreen(
        RECT{all.left(), all.top(), all.left() + all.width(), all.top() + all.height()},
        RECT{work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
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
    TakeScreen();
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
