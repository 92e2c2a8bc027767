#include "tests/app-e2e/TradeAreaE2E.h"

#include <gtest/gtest.h>

namespace {

using namespace areae2e;

class TradeAreaEndToEnd : public TradeAreaE2E {
protected:
    // The futures account logs in from the toolbar; its view, once the
    // chain of its start-up queries has ended (null when it did not).
    halvane::CHalvaneView* LogInFilled(const CTradeAccount& account, const std::string& password)
    {
        QueueLogin(account, password);
        Press(CTradeToolbar::kLogin);
        auto* view = dynamic_cast<halvane::CHalvaneView*>(area->GetCurrentView());
        if (!view || !RunUntil([&] { return !view->GetChain().IsRunning() && view->GetCache(); }))
            return nullptr;
        return view;
    }
    // 刷新, and the server never answers the run's first query.
    bool HoldTheNextRefresh()
    {
        const int before = futures.HeldBackCount();
        futures.HoldBack("ContractList");
        Press(CTradeToolbar::kRefresh);
        const bool held = RunUntil([&] { return futures.HeldBackCount() == before + 1; });
        futures.HoldBack("ContractList", false);
        return held;
    }

    // The account is in again, in a new futures view of the area whose
    // lists fill from fresh answers.
    void ExpectInAgainWithListsFilled(const CTradeAccount& account)
    {
        EXPECT_TRUE(comm->IsLogined(account));
        auto* again = dynamic_cast<halvane::CHalvaneView*>(area->GetCurrentView());
        ASSERT_NE(again, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !again->GetChain().IsRunning() && again->GetCache(); }));
        std::vector<futures::TMoneyRecord> money;
        again->GetCache()->GetMoneyList(money);
        EXPECT_FALSE(money.empty());
        EXPECT_FALSE(again->GetCache()->Contracts().empty());
    }

};

// The rows of a trade view's menu tree.
int MenuCount(CWnd* view)
{
    CWnd* tree = view ? view->GetDlgItem(12000) : nullptr;
    return tree ? int(tree->SendMessage(TVM_GETCOUNT)) : -1;
}

} // namespace

TEST_F(TradeAreaEndToEnd, LogInSwitchDropTheLinksAndLogOutThroughTheTradeArea)
{
    MakeArea();
    ASSERT_NE(Bar(), nullptr);
    const CTradeAccount futuresAccount = Account(6, "F80001");
    const CTradeAccount cfdAccount = Account(4, "C70001");

    QueueLogin(futuresAccount, "futures1");
    Press(CTradeToolbar::kLogin);
    QueueLogin(cfdAccount, "cfd-pass");
    Press(CTradeToolbar::kLogin);
    ASSERT_EQ(area->GetAccountViews().size(), 2u);
    CWnd* futuresView = area->GetAccountViews()[0].view;
    CWnd* cfdView = area->GetAccountViews()[1].view;
    EXPECT_NE(dynamic_cast<halvane::CHalvaneView*>(futuresView), nullptr);
    EXPECT_NE(dynamic_cast<corvex::CCorvexView*>(cfdView), nullptr);
    EXPECT_EQ(area->GetCurrentView(), cfdView);
    EXPECT_EQ(presets, (Lines{"", ""}));

    // Back to the futures account from the toolbar: no login, its view again.
    Choose(futuresAccount);
    EXPECT_EQ(presets.size(), 2u);
    EXPECT_EQ(area->GetCurrentView(), futuresView);
    // The funds banner of the shown futures view, once its chain of queries
    // (behind the trade page's own requests) has brought the funds.
    const std::string firstBanner = "期货测试甲,您好!    您的可用资金 5900000.00 (美元500000.00 港元2000000.00 欧元0.00)      平仓盈亏 0.00 (美元0.00 港元0.00 欧元0.00)      持仓盈亏 0.00 (美元0.00 港元0.00 欧元0.00)";
    RunUntil([&] { return Bar()->GetTitle() == firstBanner; });
    EXPECT_EQ(Bar()->GetTitle(), firstBanner);
    // The futures view shows its menu.
    EXPECT_EQ(MenuCount(futuresView), 9);

    // Both links drop: the current view asks for a new login with its
    // account; the other view goes without a dialog.
    QueueCancel();
    futures.SendLinkDrop(802);
    cfd.SendLinkDrop(802);
    ASSERT_TRUE(RunUntil([&] { return area->GetAccountViews().empty() && !presets.empty() && presets.size() == 3; }));
    EXPECT_EQ(presets.back(), "F80001");
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(presets.size(), 3u);
    EXPECT_EQ(area->GetCurrentView(), nullptr);
    CTradeAccount current;
    comm->GetCurAccount(current);
    EXPECT_TRUE(current == CTradeAccount());
    EXPECT_EQ(comm->GetServerCount(), 0);

    // In again, and out from the toolbar until the area hides.
    area->SetVisible(true);
    QueueLogin(Account(6, "F80002"), "futures2");
    Press(CTradeToolbar::kLogin);
    QueueLogin(cfdAccount, "cfd-pass");
    Press(CTradeToolbar::kLogin);
    ASSERT_EQ(area->GetAccountViews().size(), 2u);
    Press(CTradeToolbar::kLogout);
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_FALSE(comm->IsInServerList(cfdAccount));
    EXPECT_TRUE(area->IsVisible());
    comm->GetCurAccount(current);
    EXPECT_TRUE(current == Account(6, "F80002"));
    const std::string secondBanner = "期货测试乙,您好!    您的可用资金 1280000.00 (美元100000.00 港元500000.00 欧元0.00)      平仓盈亏 0.00 (美元0.00 港元0.00 欧元0.00)      持仓盈亏 0.00 (美元0.00 港元0.00 欧元0.00)";
    RunUntil([&] { return Bar()->GetTitle() == secondBanner; });
    EXPECT_EQ(Bar()->GetTitle(), secondBanner);
    Press(CTradeToolbar::kLogout);
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(comm->GetServerCount(), 0);
    EXPECT_TRUE(area->GetAccountViews().empty());
    EXPECT_FALSE(area->IsVisible());
    EXPECT_EQ(Bar()->GetTitle(), "您好！请登入账号");
}

TEST_F(TradeAreaEndToEnd, EachPluginViewKeepsTheTradeAreasContract)
{
    struct Case {
        int type;
        const char* id;
        const char* password;
        const char* viewName;
        // What "显示窗口" sends up as "标题"; null for nothing (the futures
        // view's banner only while it is shown).
        const char* title;
    };
    const Case cases[] = {
        {6, "F80001", "futures1", "期货交易", nullptr},
        {4, "C70001", "any", "CFD交易", nullptr},
        {5, "M60001", "any", "证券子账户", nullptr},
        {2, "S50001", "any", "证券账户",
         "[现金账号] 测试客户，您好！欢迎使用Dravik证券与期货网上委托系统，请从左边选择各项功能。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CTradeAccount account = Account(c.type, c.id);
        ASSERT_EQ(LogIn(account, c.password), 0);
        Recorder parent;
        CTradeAccount().SetData("screen", "");
        CCommand start("账号", CCmdVal(), "");
        start.m_account = account;
        auto* view = dynamic_cast<CTradeView*>(CViewFactory::CreateSubView(c.viewName, &parent, &start, 0));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetSafeHwnd(), nullptr);
        EXPECT_TRUE(view->m_account == account);
        // Every view leaves the screen's shape for its windows.
        EXPECT_EQ(CTradeAccount().GetData("screen"), std::to_string(CJyDict::GetSystemMetricsEx()));
        if (c.type == 6 || c.type == 4) {
            // The futures and CFD views show their menus (no "条件单" for CFD).
            EXPECT_EQ(MenuCount(view), c.type == 6 ? 9 : 8);
        } else if (c.type == 5) {
            // The stock sub-account view shows its menu.
            auto* stock = dynamic_cast<mirrel::CMirrelView*>(view);
            ASSERT_NE(stock, nullptr);
            EXPECT_EQ(stock->GetTree().GetCount(), 14u);
        } else {
            // The securities view shows its function tree and greets the
            // account as it adopts it.
            auto* securities = dynamic_cast<sablon::CSablonView*>(view);
            ASSERT_NE(securities, nullptr);
            EXPECT_EQ(securities->GetTree().GetCount(), 19u);
            EXPECT_EQ(parent.commands, Lines{std::string("标题=") + c.title + "@" + c.id});
            parent.commands.clear();
        }

        CCommand show("显示窗口", CCmdVal(), "");
        CCommand::SendTo(view, &parent, &show);
        CCommand hide("隐藏窗口", CCmdVal(), "");
        CCommand::SendTo(view, &parent, &hide);
        EXPECT_EQ(parent.commands, c.title ? Lines{std::string("标题=") + c.title + "@" + c.id} : Lines{});

        // The link goes: the status answer comes back as a posted message,
        // and the view asks its parent for a new login from there. A query
        // of its own that the drop failed may ask too, in a later turn of
        // the loop when the machine is busy; nothing else is asked.
        parent.commands.clear();
        ServerFor(c.type).SendLinkDrop(802);
        ASSERT_TRUE(RunUntil([&] { return !parent.commands.empty(); }));
        const std::string relogin = std::string("重新登入账号=@") + c.id;
        for (const std::string& command : parent.commands)
            EXPECT_EQ(command, relogin);

        CCommand logout("退出账号", CCmdVal(), "");
        CCommand::SendTo(view, &parent, &logout);
        EXPECT_FALSE(comm->IsInServerList(account));
        view->DestroyWindow();
        delete view;
    }
}

// The link drops while the futures view's parameters dialog is open: the
// view asks for a new login from inside the dialog's loop, and the trade
// area lets it finish: the view goes and the login opens only once the
// dialog has returned. The account logs in again into a new view.
TEST_F(TradeAreaEndToEnd, TheLinkDropsUnderAViewsDialogAndTheAccountLogsInAgain)
{
    MakeArea();
    const CTradeAccount account = Account(6, "F80001");
    QueueLogin(account, "futures1");
    Press(CTradeToolbar::kLogin);
    ASSERT_EQ(area->GetAccountViews().size(), 1u);
    auto* view = dynamic_cast<halvane::CHalvaneView*>(area->GetCurrentView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Bar()->GetTitle().find("期货测试甲") != std::string::npos; }));
    const HWND first = view->GetSafeHwnd();

    bool heldWhileOpen = false;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
        futures.SendLinkDrop(802);
        // The view has asked and left the area's list; it is still there.
        ASSERT_TRUE(RunUntil([&] { return area->GetAccountViews().empty(); }));
        RunUntil([] { return false; }, 200);
        heldWhileOpen = ::IsWindow(first) && presets.size() == 1;
    });
    QueueLogin(account, "futures1");
    MSG f8 {};
    f8.hwnd = first;
    f8.message = WM_KEYDOWN;
    f8.wParam = VK_F8;
    view->PreTranslateMessage(&f8);
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), 2u);

    // Once the dialog has returned: the old view goes, the login opens with
    // the account, and it logs in again into a view of its own.
    ASSERT_TRUE(RunUntil([&] { return presets.size() == 2 && area->GetAccountViews().size() == 1; }));
    EXPECT_EQ(presets.back(), "F80001");
    EXPECT_EQ(stateLines.back(), "连接断开"); // why the link went
    EXPECT_EQ(titles.back(), "连接断开");
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_TRUE(comm->IsLogined(account));
    auto* again = dynamic_cast<halvane::CHalvaneView*>(area->GetCurrentView());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(RunUntil([&] { return !again->GetChain().IsRunning() && again->GetCache(); }));
}

TEST_F(TradeAreaEndToEnd, AnAnswerHeldForGoodLosesTheLinkAndTheAccountLogsInAgainWithItsListsFilled)
{
    MakeArea();
    const CTradeAccount account = Account(6, "F80001");
    auto* view = LogInFilled(account, "futures1");
    ASSERT_NE(view, nullptr);
    const HWND first = view->GetSafeHwnd();
    ASSERT_TRUE(HoldTheNextRefresh());
    const DWORD stuckSince = GetTickCount();

    // An order placed meanwhile waits behind it.
    struct Window : CRequestDelegate {
        void OnResponse(CRequest* request) override
        {
            auto* order = static_cast<CTradeRequest*>(request);
            answers.push_back(std::to_string(order->m_errno) + " " + order->m_message);
        }
        Lines answers;
    } window;
    auto* order = new futures::CEntrustRequest(futures::TFlavour::Futures());
    order->m_account = account;
    order->action = 0; // a buy of one lot of CL; it never reaches OnRequest
    order->contract_no = "CL2701";
    order->order_qty = 1;
    window.CommitRequest(order);

    // Within the bound the link is lost: the order is refused, naming what
    // became of it, and the account logs in again into a view of its own
    // that fills from fresh answers.
    QueueLogin(account, "futures1");
    ASSERT_TRUE(RunUntil([&] { return presets.size() == 2 && area->GetAccountViews().size() == 1; }, 30000));
    EXPECT_LE(GetTickCount() - stuckSince, CTradeServer::kAnswerWaitMs + 10 * CTradeComm::kTickMs);
    // The word names the order.
    EXPECT_EQ(window.answers, (Lines {"801 " + std::string(CTradeRequest::kOrderNotSent) + "：CL2701  1手 "}));
    EXPECT_FALSE(::IsWindow(first));
    ExpectInAgainWithListsFilled(account);

    // The new view's chain asked again, on the new link; the order never
    // goes out later.
    RunUntil([] { return false; }, 300);
    const auto received = futures.ReceivedOf(TestTradeServer::Kind::Request);
    ASSERT_FALSE(received.empty());
    int lastRuns = 0;
    for (const TestTradeServer::Received& r : received) {
        EXPECT_NE(r.word, "OrderInsert");
        lastRuns += r.word == "Loss" && r.connection == received.back().connection;
    }
    EXPECT_EQ(lastRuns, 1);
    EXPECT_EQ(window.answers.size(), 1u);
}

// The link is lost while a box is open, and the trade area still ends in the
// login dialog, once, with the reason in its state line and on the toolbar;
// the account logs in again and its lists fill. The boxes: the refusal of an
// order that waited behind the view's query, which opens after the view was
// taken out, so its loop takes the area's message; and a box of the frame,
// open when the link goes.
TEST_F(TradeAreaEndToEnd, ALinkLostUnderABoxEndsInTheLoginDialogWithItsReasonOnce)
{
    enum class EBox { eRefusal, eFrame };
    for (EBox box : {EBox::eRefusal, EBox::eFrame}) {
        SCOPED_TRACE(box == EBox::eRefusal ? "refusal box" : "frame's box");
        CTestHooks::Reset();
        presets.clear();
        stateLines.clear();
        titles.clear();
        MakeArea();
        const CTradeAccount account = Account(6, "F80001");
        auto* view = LogInFilled(account, "futures1");
        ASSERT_NE(view, nullptr);
        const HWND first = view->GetSafeHwnd();
        ASSERT_TRUE(HoldTheNextRefresh());
        QueueLogin(account, "futures1");

        size_t loginsUnderBox = 0;
        if (box == EBox::eRefusal) {
            // The ticket's order waits behind it and is refused at the loss.
            auto* page = dynamic_cast<futures::CJyHalvaneFrame*>(view->GetCurrentPage());
            ASSERT_NE(page, nullptr);
            auto* order = new futures::CEntrustRequest(futures::TFlavour::Futures());
            order->m_account = account;
            order->action = 0;
            order->contract_no = "CL2701";
            order->order_qty = 1;
            page->Container().Quick().CommitRequest(order);
            CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
                // What the box's loop runs while the trader reads it.
                RunUntil([] { return false; }, 200);
                loginsUnderBox = presets.size() - 1;
            });
        } else {
            CTestHooks::QueueMessageBoxAnswer(IDOK, [&] {
                RunUntil([&] { return presets.size() == 2 && area->GetAccountViews().size() == 1; }, 30000);
            });
            ::MessageBox(frame->GetSafeHwnd(), "行情提示", "提示", MB_OK);
        }
        ASSERT_TRUE(RunUntil([&] { return presets.size() == 2 && area->GetAccountViews().size() == 1; }, 30000));
        if (box == EBox::eRefusal) {
            ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
            EXPECT_EQ(CTestHooks::MessageBoxes().back().text, std::string(CTradeRequest::kOrderNotSent) + "：CL2701  1手 ");
            EXPECT_EQ(loginsUnderBox, 0u) << "the view's box holds the view; the login waits for it";
        }
        EXPECT_EQ(presets.back(), account.m_id);
        EXPECT_EQ(stateLines.back(), CTradeServer::kAnswerLateText);
        EXPECT_EQ(titles.back(), CTradeServer::kAnswerLateText);
        EXPECT_FALSE(::IsWindow(first));

        ExpectInAgainWithListsFilled(account);

        // Once: no second login later, not even when a view goes again.
        RunUntil([] { return false; }, 300);
        Press(CTradeToolbar::kLogout);
        RunUntil([&] { return comm->GetServerCount() == 0; });
        RunUntil([] { return false; }, 300);
        EXPECT_EQ(presets.size(), 2u);
        EXPECT_EQ(CTestHooks::ModalDialogs().size(), 2u);
    }
}
