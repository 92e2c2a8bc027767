/*
 * Takes a trade area in a visible frame through three states: its home page, an account docked in
 * it, and that account's view in a float window, which is then narrowed. Pictures are saved along
 * the way, and sizes, tickets and buttons are checked. The engine and the views are set up before
 * the area is created, and each state builds on the one before.
 */
#include "app/FloatView.h"
#include "app/TradeMainView.h"
#include "engine/Command.h"
#include "engine/Engine.h"
#include "engine/TradeComm.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Rect.h"
#include "platform/qt/TestHooks.h"
#include "tests/app-screens/ScreenChecks.h"
#include "tests/support/ProgramHome.h"
#include "outside/lumeth/TradeHomePage.h"
#include "outside/lumeth/TradeToolbar.h"
#include "trade/futures/Halvane.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pictures land in ORVEL_SCREENS_DIR or ORVEL_SCREENS (default: a
// "screens" folder in the working folder) for a person to look at.
std::string ScreenFile(const std::string& name)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    // An empty variable counts as unset, so the next choice is tried.
    if (!folder || !*folder)
        folder = std::getenv("ORVEL_SCREENS");
    const std::string dir = folder && *folder ? folder : "screens";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

class Frame : public CWnd {
public:
    Frame() { CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, RECT{0, 0, 1200, 900}, nullptr, 0); }
    ~Frame() override
    {
        // The test destroys the frame itself, so this acts only when a handle is left, as after a
        // failed assertion.
        if (m_hWnd)
            DestroyWindow();
    }
};

// The picture goes through the file and back, so checks see what was saved. On failure the null
// image is 0 by 0, which the size checks reject.
QImage Grab(CWnd* window, const std::string& name)
{
    const std::string path = ScreenFile(name);
    if (!CTestHooks::Grab(window, path))
        return QImage();
    return QImage(QString::fromStdString(path));
}

} // namespace

TEST(TradeAreaScreen, TheAreaWithAFuturesAccountAndItsFloatWindow)
{
    CTestHooks::Reset();
    // Engine gives the windows their colours and fonts.
    ProgramHome programHome;
    CEngine::Initial();
    CViewFactory::RegisterView(CTradeToolbar::kViewName, RUNTIME_CLASS(CTradeToolbar), 0);
    CViewFactory::RegisterView(CTradeHomePage::kViewName, RUNTIME_CLASS(CTradeHomePage), 0);
    halvane::CHalvane::Initial();
    // What a login leaves for the account.
    const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(0), "F80001");
    account.SetData("client_name", "期货测试甲");
    account.SetData("last_login", "2026-12-15 15:00:00");

    Frame frame;
    auto* area = new CTradeMainView;
    ASSERT_TRUE(area->Create(WS_CHILD, &frame));
    area->MoveWindow(0, 500, 1200, 400);
    area->ShowWindow(SW_SHOW);
    QImage home = Grab(area, "trade-area-home.png");
    EXPECT_EQ(home.size(), QSize(1200, 400));

    area->SwitchAccount(account);
    CTestHooks::Pump(20);
    QImage docked = Grab(area, "trade-area.png");
    EXPECT_EQ(docked.size(), QSize(1200, 400));
    EXPECT_NE(docked, home);
    screens::ExpectTicketsShown(area->GetCurrentView(), area, "docked");

    CCommand floating("浮动", CCmdVal(), "");
    CCommand::SendTo(area, area->GetToolbar(), &floating);
    ASSERT_NE(area->GetFloatView(), nullptr);
    CTestHooks::Pump(20);
    QImage floated = Grab(area->GetFloatView(), "trade-area-float.png");
    // A sixth off each side of the 1200 by 900 frame leaves 1200 - 2 * 200 = 800 and 900 - 2 * 150
    // = 600.
    EXPECT_EQ(floated.size(), QSize(800, 600));
    screens::ExpectTicketsShown(area->GetCurrentView(), area->GetFloatView(), "floating");

    // Narrower, down to what floating leaves of the narrowest frame (a
    // sixth of it on each side): the lists' buttons go on in rows below,
    // none over another, none cut.
    for (int width : {800, 668}) {
        SCOPED_TRACE(width);
        CWnd* floatView = area->GetFloatView();
        CRect at;
        floatView->GetWindowRect(&at);
        floatView->MoveWindow(at.left, at.top, width, at.Height());
        CTestHooks::Pump(20);
        Grab(floatView, "trade-area-float-" + std::to_string(width) + ".png");
        // Comparing with an empty list makes a failure print the entries found.
        EXPECT_EQ(screens::CoveredButtons(floatView), std::vector<std::string>());
        EXPECT_EQ(ClippedLabels(floatView), std::vector<std::string>());
    }

    // The frame goes while the engine is still up, then waiting messages are dispatched. A default
    // account replaces F80001 so that it does not stay current for later tests.
    frame.DestroyWindow();
    core::MessageQueue::Instance().DispatchPending();
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    CEngine::Release();
}
