#include "tests/app/TradeAreaFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/RequestDelegate.h"
#include "engine/TradeComm.h"
#include "platform/core/Rect.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace tradearea;

namespace {

using Lines = std::vector<std::string>;

// Hears "当前帐号" and keeps the accounts published.
class AccountListener : public CRequestDelegate {
public:
    AccountListener()
    {
        CAlterRequestProcessor::GetInstance();
        CommitRequest(new CAlterRequest("当前帐号"));
    }
    ~AccountListener() override { CancelAllRequest(); }
    void OnReply(CRequest* request) override
    {
        auto* notice = static_cast<CAlterRequest*>(request);
        published.push_back(*static_cast<CTradeAccount*>(notice->m_data));
    }
    std::vector<CTradeAccount> published;
};

CTradeAccount CurrentAccount()
{
    CTradeAccount account;
    CTradeComm::GetInstance()->GetCurAccount(account);
    return account;
}

CRect RectIn(CWnd* window, CWnd* parent)
{
    CRect rect;
    window->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

} // namespace

TEST_F(TradeAreaTest, StartsWithTheToolbarAndTheHomePage)
{
    ASSERT_NE(Toolbar::Last(), nullptr);
    ASSERT_NE(HomePage::Last(), nullptr);
    EXPECT_EQ(area->GetToolbar(), Toolbar::Last());
    EXPECT_EQ(area->GetHomePage(), HomePage::Last());
    EXPECT_EQ(Toolbar::Last()->title, "您好！请登入账号");
    EXPECT_TRUE(Toolbar::Last()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(HomePage::Last()->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(RectIn(Toolbar::Last(), area), CRect(0, 0, 1200, 24));
    EXPECT_EQ(RectIn(HomePage::Last(), area), CRect(0, 24, 1200, 400));
    EXPECT_FALSE(area->IsVisible());
    EXPECT_TRUE(area->IsSplit());
    EXPECT_FALSE(area->IsFloating());
    std::string caption;
    area->GetWindowText(caption);
    EXPECT_EQ(caption, "交易");
}

TEST_F(TradeAreaTest, OneViewPerAccountByTypeMadeOnceAndShownAgain)
{
    AccountListener listener;
    struct Case {
        int type;
        const char* id;
    };
    const Case cases[] = {{6, "F1"}, {4, "C1"}, {5, "M1"}, {2, "S1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Journal::Clear();
        const CTradeAccount account = Account(c.type, c.id);
        area->SwitchAccount(account);
        AccountView* view = AccountView::Of(c.id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(area->GetCurrentView(), view);
        EXPECT_EQ(Journal::With(c.id), (Lines{std::string(c.id) + ":账号", std::string(c.id) + ":显示窗口"}));
        EXPECT_EQ(RectIn(view, area), CRect(0, 24, 1200, 400));
        EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);
        EXPECT_FALSE(HomePage::Last()->GetStyle() & WS_VISIBLE);
        EXPECT_TRUE(CurrentAccount() == account);
        ASSERT_FALSE(listener.published.empty());
        EXPECT_TRUE(listener.published.back() == account);
    }
    EXPECT_EQ(area->GetAccountViews().size(), 4u);

    // Back to the first: nothing made, the old current one hidden and told.
    Journal::Clear();
    AccountView* first = AccountView::Of("F1");
    area->SwitchAccount(Account(6, "F1"));
    EXPECT_EQ(area->GetAccountViews().size(), 4u);
    EXPECT_EQ(area->GetCurrentView(), first);
    EXPECT_EQ(Journal::Lines(), (Lines{"S1:隐藏窗口", "F1:显示窗口"}));
    EXPECT_FALSE(AccountView::Of("S1")->GetStyle() & WS_VISIBLE);

    // The current one again: shown again, nothing else.
    Journal::Clear();
    area->SwitchAccount(Account(6, "F1"));
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:显示窗口"}));

    // A type without a view: the home page, yet the account is current.
    Journal::Clear();
    const CTradeAccount other = Account(3, "X1");
    area->SwitchAccount(other);
    EXPECT_EQ(area->GetCurrentView(), nullptr);
    EXPECT_EQ(area->GetAccountViews().size(), 4u);
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:隐藏窗口", "toolbar:标题=您好！请登入账号"}));
    EXPECT_TRUE(HomePage::Last()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(CurrentAccount() == other);
    EXPECT_TRUE(listener.published.back() == other);
}

TEST_F(TradeAreaTest, ReloginFromTheCurrentViewGoesAfterItsHandlerAndOpensTheLogin)
{
    area->SwitchAccount(Account(4, "C1"));
    area->SwitchAccount(Account(6, "F1"));
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        if (ok)
            area->SwitchAccount(Account(6, "F1"));
        QueueLogin(ok, Account(6, "F2"));
        Journal::Clear();
        AccountView* view = AccountView::Of("F1");
        ASSERT_NE(view, nullptr);
        view->PostMessage(AccountView::WM_RELOGIN, 0, 0);
        Flush();
        EXPECT_EQ(AccountView::Of("F1"), nullptr);
        // Hidden and logged out from the view's own handler; destroyed and
        // the login opened once that handler had returned.
        Lines expected = {"F1:隐藏窗口", "F1:退出账号", "F1:gone", "login:F1"};
        // Cancel: the first account still logged in, here none.
        expected.push_back(ok ? "F2:账号" : "toolbar:标题=您好！请登入账号");
        if (ok)
            expected.push_back("F2:显示窗口");
        EXPECT_EQ(Journal::Lines(), expected);
        EXPECT_TRUE(CurrentAccount() == (ok ? Account(6, "F2") : CTradeAccount()));
    }
    // C1 is still there; its own request for a login removes it quietly.
    Journal::Clear();
    AccountView::Of("C1")->PostMessage(AccountView::WM_RELOGIN, 0, 0);
    Flush();
    EXPECT_EQ(Journal::Lines(), (Lines{"C1:退出账号", "C1:gone"}));
    EXPECT_EQ(area->GetAccountViews().size(), 1u);
    EXPECT_EQ(area->GetCurrentView(), AccountView::Of("F2"));
}

TEST_F(TradeAreaTest, AViewAskingForALoginFromInsideItsOwnBoxGoesOnlyAfterTheBox)
{
    area->SwitchAccount(Account(4, "C1"));
    area->SwitchAccount(Account(6, "F1"));
    QueueLogin(false);
    Journal::Clear();
    // The box's loop runs what is posted meanwhile: the link drops, both
    // views ask for a new login, and the loop goes on until the box ends.
    CTestHooks::QueueMessageBoxAnswer(IDOK, [] {
        AccountView::Of("F1")->PostMessage(AccountView::WM_RELOGIN, 0, 0);
        AccountView::Of("C1")->PostMessage(AccountView::WM_RELOGIN, 0, 0);
        Flush();
        Journal::Add("box ends");
    });
    CCommand ask("提问", CCmdVal(), "");
    CCommand::SendTo(AccountView::Of("F1"), area, &ask);
    Flush();
    // The view that ran no box goes at once; the other once its box has
    // returned and its handler is done, and only then the login opens.
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:提问", "F1:隐藏窗口", "F1:退出账号", "C1:退出账号", "C1:gone", "box ends",
                                       "F1:box=1", "F1:gone", "login:F1", "toolbar:标题=您好！请登入账号"}));
    EXPECT_TRUE(area->GetAccountViews().empty());
}

TEST_F(TradeAreaTest, LoggingOutTheCurrentAccountFromTheViewAndTheToolbar)
{
    area->SwitchAccount(Account(6, "F1"));
    area->SwitchAccount(Account(4, "C1"));
    Journal::Clear();
    CCommand logout("退出当前账号", CCmdVal(), "");
    CCommand::SendTo(area, AccountView::Of("C1"), &logout);
    Flush();
    // No account is logged in here, so the area shows none, and stays.
    EXPECT_EQ(Journal::Lines(), (Lines{"C1:退出账号", "toolbar:标题=您好！请登入账号", "C1:gone"}));
    EXPECT_TRUE(CurrentAccount() == CTradeAccount());

    area->SetVisible(true);
    frame->commands.clear();
    Journal::Clear();
    area->SwitchAccount(Account(6, "F1"));
    Toolbar::Last()->Press("退出当前账号");
    Flush();
    EXPECT_EQ(Journal::With("F1"), (Lines{"F1:显示窗口", "F1:退出账号", "F1:gone"}));
    EXPECT_TRUE(area->GetAccountViews().empty());
    EXPECT_FALSE(area->IsVisible());
    EXPECT_EQ(frame->commands, Lines{"重排"});
}

TEST_F(TradeAreaTest, CloseAsksBeforeLoggingEveryAccountOut)
{
    // Without views: hidden at once.
    area->SetVisible(true);
    Toolbar::Last()->Press("关闭");
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    EXPECT_FALSE(area->IsVisible());

    area->SetVisible(true);
    area->SwitchAccount(Account(6, "F1"));
    area->SwitchAccount(Account(2, "S1"));
    Journal::Clear();
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    Toolbar::Last()->Press("关闭");
    Flush();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    const auto& box = CTestHooks::MessageBoxes()[0];
    EXPECT_EQ(box.text, "确定退出所有交易账号？ ");
    EXPECT_EQ(box.caption, "账号退出提示");
    EXPECT_EQ(box.type, UINT(MB_ICONQUESTION | MB_OKCANCEL));
    EXPECT_TRUE(Journal::Lines().empty());
    EXPECT_TRUE(area->IsVisible());
    EXPECT_EQ(area->GetAccountViews().size(), 2u);

    CTestHooks::QueueMessageBoxAnswer(IDOK);
    Toolbar::Last()->Press("关闭");
    Flush();
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:退出账号", "S1:退出账号", "frame:重排", "F1:gone", "S1:gone"}));
    EXPECT_FALSE(area->IsVisible());
    EXPECT_EQ(area->GetCurrentView(), nullptr);
    EXPECT_TRUE(HomePage::Last()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(CurrentAccount() == CTradeAccount());
}

TEST_F(TradeAreaTest, ShowFromTheFrameLogsInFirstOrToggles)
{
    Journal::Clear();
    CCommand show("显示", CCmdVal(), "");
    QueueLogin(false);
    CCommand::SendTo(area, frame, &show);
    EXPECT_EQ(Journal::Lines(), Lines{"login:"});
    EXPECT_FALSE(area->IsVisible());
    EXPECT_TRUE(frame->commands.empty());

    QueueLogin(true, Account(5, "M1"));
    CCommand::SendTo(area, frame, &show);
    EXPECT_NE(AccountView::Of("M1"), nullptr);
    EXPECT_TRUE(area->IsVisible());
    EXPECT_EQ(frame->commands, Lines{"重排"});

    CCommand::SendTo(area, frame, &show);
    EXPECT_FALSE(area->IsVisible());
    CCommand::SendTo(area, frame, &show);
    EXPECT_TRUE(area->IsVisible());
    EXPECT_EQ(Journal::With("login:").size(), 2u);
}

TEST_F(TradeAreaTest, ToolbarCommands)
{
    // 窗口状态 is answered for the toolbar only.
    EXPECT_EQ(Toolbar::Last()->Press("窗口状态").GetText(), "1");
    CCommand state("窗口状态", CCmdVal(7), "");
    CCommand::SendTo(area, frame, &state);
    EXPECT_EQ(state.m_value.GetText(), "7");
    Toolbar::Last()->Press("还原");
    EXPECT_FALSE(area->IsSplit());
    EXPECT_EQ(Toolbar::Last()->Press("窗口状态").GetText(), "0");
    EXPECT_EQ(frame->commands, Lines{"重排"});

    // Logins: a new one without a preset, a switch to an account that is
    // not logged in with it.
    QueueLogin(true, Account(6, "F1"));
    Toolbar::Last()->Press("登入新账号");
    QueueLogin(false);
    Toolbar::Last()->Press("切换当前账号", Account(4, "C9"));
    EXPECT_EQ(Journal::With("login:"), (Lines{"login:", "login:C9"}));
    EXPECT_EQ(area->GetCurrentView(), AccountView::Of("F1"));

    area->SwitchAccount(Account(2, "S1"));
    Journal::Clear();
    Toolbar::Last()->Press("锁定");
    Toolbar::Last()->Press("onbuttonclick");
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:锁定", "S1:锁定", "S1:onbuttonclick"}));

    // 标题 from anyone reaches the toolbar; from the current view the frame too.
    Journal::Clear();
    frame->commands.clear();
    CCommand title("标题", CCmdVal("欢迎"), "");
    CCommand::SendTo(area, AccountView::Of("S1"), &title);
    EXPECT_EQ(Journal::Lines(), (Lines{"toolbar:标题=欢迎", "frame:标题"}));

    Toolbar::Last()->Press("最小化");
    EXPECT_FALSE(area->IsVisible());
}

// Function keys reach every account view; a key none of them takes goes on
// to the frame, docked or floating; one a view takes stays its own.
TEST_F(TradeAreaTest, FunctionKeysReachEveryAccountViewAndTheFrameGetsWhatNoneTakes)
{
    area->SwitchAccount(Account(6, "F1"));
    area->SwitchAccount(Account(4, "C1"));
    area->SwitchAccount(Account(5, "M1"));
    area->SetVisible(true);
    Journal::Clear();
    AccountView::Of("M1")->SetFocus();
    CTestHooks::TypeKey(VK_F5);
    for (const char* id : {"F1", "C1", "M1"})
        EXPECT_FALSE(Journal::With(std::string(id) + ":key116").empty()) << id;
    EXPECT_EQ(Journal::With("frame:"), Lines{"frame:key116"});
    EXPECT_EQ(Journal::Lines().back(), "frame:key116");

    // F8 is the futures view's: all views hear it, the frame does not.
    Journal::Clear();
    CTestHooks::TypeKey(VK_F8);
    EXPECT_FALSE(Journal::With("F1:key119").empty());
    EXPECT_TRUE(Journal::With("frame:").empty());

    // Floating, F12 from inside the area still reaches the frame.
    Toolbar::Last()->Press("浮动");
    ASSERT_NE(area->GetFloatView(), nullptr);
    AccountView::Of("M1")->SetFocus();
    Journal::Clear();
    CTestHooks::TypeKey(VK_F12);
    EXPECT_EQ(Journal::With("frame:"), Lines{"frame:key123"});
    Toolbar::Last()->Press("停靠");
    Flush();

    // Keys other than F1-F12 are not handed round.
    Journal::Clear();
    CTestHooks::TypeKey('A');
    EXPECT_TRUE(Journal::With("F1:").empty());
}

TEST_F(TradeAreaTest, FloatsOverTheFrameAndDocksBack)
{
    area->SwitchAccount(Account(6, "F1"));
    area->SetVisible(true);
    frame->commands.clear();
    Toolbar::Last()->Press("浮动");
    CFloatView* floatView = area->GetFloatView();
    ASSERT_NE(floatView, nullptr);
    EXPECT_TRUE(area->IsFloating());
    EXPECT_EQ(area->GetParent(), floatView);
    EXPECT_EQ(floatView->GetParent(), frame);
    EXPECT_EQ(DWORD(floatView->GetStyle()) & 0xFFFF0000, CFloatView::kStyle & ~0u);
    std::string caption;
    floatView->GetWindowText(caption);
    EXPECT_EQ(caption, "交易");
    CRect rect;
    floatView->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(40 + 200, 30 + 150, 40 + 1000, 30 + 750));
    CRect client;
    floatView->GetClientRect(&client);
    EXPECT_EQ(RectIn(area, floatView), client);
    // The frame hears 重排 from the area, through the float window.
    EXPECT_EQ(frame->commands, Lines{"重排"});
    EXPECT_EQ(frame->senders.back(), area);

    // The frame's commands for the current view no longer reach it.
    Journal::Clear();
    CCommand current("刷新", CCmdVal(), "当前窗口");
    CCommand::SendTo(area, frame, &current);
    EXPECT_TRUE(Journal::With("F1:").empty());

    // Minimise from the window manager hides the area instead.
    QWidget* widget = qtbridge::WidgetBackend::Of(floatView->GetSafeHwnd())->Widget();
    frame->commands.clear();
    widget->windowHandle()->setWindowStates(Qt::WindowMinimized);
    CTestHooks::Pump(20);
    EXPECT_FALSE(floatView->IsIconic());
    EXPECT_FALSE(area->IsVisible());
    EXPECT_EQ(frame->commands, Lines{"重排"});

    // Maximise switches the split and maximises.
    widget->windowHandle()->setWindowStates(Qt::WindowMaximized);
    CTestHooks::Pump(20);
    EXPECT_FALSE(area->IsSplit());
    EXPECT_TRUE(floatView->IsZoomed());

    // Close logs out, after asking.
    CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
    widget->close();
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_TRUE(::IsWindow(floatView->GetSafeHwnd()));

    Toolbar::Last()->Press("停靠");
    EXPECT_FALSE(area->IsFloating());
    EXPECT_EQ(area->GetFloatView(), nullptr);
    EXPECT_EQ(area->GetParent(), frame);
    Flush();

    // Docked again, the frame's current-window commands pass.
    Journal::Clear();
    CCommand::SendTo(area, frame, &current);
    EXPECT_EQ(Journal::Lines(), Lines{"F1:刷新"});
}

TEST_F(TradeAreaTest, FloatingUnsplitOpensMaximisedAndTheFloatWindowFollowsTheArea)
{
    Toolbar::Last()->Press("还原");
    Toolbar::Last()->Press("浮动");
    CFloatView* floatView = area->GetFloatView();
    ASSERT_NE(floatView, nullptr);
    EXPECT_TRUE(floatView->IsZoomed());
    area->ShowWindow(SW_HIDE);
    EXPECT_FALSE(floatView->GetStyle() & WS_VISIBLE);
    area->ShowWindow(SW_SHOW);
    EXPECT_TRUE(floatView->GetStyle() & WS_VISIBLE);

    // F-keys pressed in the float window go to the area's views, and one
    // they leave on to the frame.
    area->SwitchAccount(Account(6, "F1"));
    Journal::Clear();
    MSG key {};
    key.hwnd = floatView->GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_F3;
    EXPECT_TRUE(floatView->PreTranslateMessage(&key));
    EXPECT_EQ(Journal::Lines(), (Lines{"F1:key114", "frame:key114"}));
}

TEST_F(TradeAreaTest, TheFrameMayCloseWhileTheLoginIsOpen)
{
    area->SwitchAccount(Account(6, "F1"));
    QueueLogin(false, {}, [this] {
        delete frame;
        frame = nullptr;
    });
    AccountView::Of("F1")->PostMessage(AccountView::WM_RELOGIN, 0, 0);
    Flush();
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(Journal::With("login:"), Lines{"login:F1"});
    EXPECT_EQ(AccountView::Of("F1"), nullptr);

    // The same for a login from the toolbar.
    frame = new Frame;
    area = new CTradeMainView;
    ASSERT_TRUE(area->Create(WS_CHILD, frame));
    QueueLogin(true, Account(6, "F2"), [this] {
        delete frame;
        frame = nullptr;
    });
    Toolbar::Last()->Press("登入新账号");
    EXPECT_EQ(frame, nullptr);
}

// One login dialog at a time: the current account's link is lost while the
// trader's own 登入 dialog is open. The re-login opens once that dialog has
// ended, never inside it.
TEST_F(TradeAreaTest, AReloginWaitsForTheLoginTheTraderHasOpen)
{
    area->SwitchAccount(Account(6, "F1"));
    Journal::Clear();
    QueueLogin(false, CTradeAccount(), [] {
        AccountView::Of("F1")->PostMessage(AccountView::WM_RELOGIN, 0, 0);
        Flush();
        Journal::Add("the trader's login ends");
    });
    QueueLogin(false);
    CCommand login("登入新账号", CCmdVal(), "");
    CCommand::SendTo(area, area->GetToolbar(), &login);
    Flush();
    EXPECT_EQ(Journal::Lines(), (Lines{"login:", "F1:隐藏窗口", "F1:退出账号", "F1:gone", "the trader's login ends",
                                       "login:F1", "toolbar:标题=您好！请登入账号"}));
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 2u);
}
