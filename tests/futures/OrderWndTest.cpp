// The order ticket container: its tabs and layout, the contract list and the
// openable quantities it runs for the tickets, and the commands it routes,
// in both builds.

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequestProcessor.h"
#include "trade/futures/JyFuturesOrderWnd.h"

#include <gtest/gtest.h>

#include <memory>

using namespace futures;

namespace {

class OrderWndTest : public TicketFixture {
protected:
    void SetUp() override
    {
        TicketFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
    }
    void TearDown() override
    {
        // The value is set through a temporary account object and still seen by windows made
        // later, so it has to be cleared here or the next test would lay out its window for that
        // screen.
        CTradeAccount().SetData("screen", "");
        TicketFixture::TearDown();
    }
    // Gives back a window that is shown and started, with its contract list request still waiting
    // for an answer. The account is set before the view is created. EXPECT is used because ASSERT
    // cannot leave a function that returns a value.
    std::unique_ptr<CJyFuturesOrderWnd> Make(const TFlavour& flavour = TFlavour::Futures())
    {
        auto wnd = std::make_unique<CJyFuturesOrderWnd>(flavour);
        wnd->m_account = account;
        EXPECT_TRUE(wnd->CreateView(&sink));
        wnd->MoveWindow(0, 0, 340, 320);
        wnd->ShowWindow(SW_SHOW);
        wnd->StartUp();
        return wnd;
    }
    static void SelectTab(CJyFuturesOrderWnd& wnd, int index)
    {
        // Setting the selection from code sends no notification to the parent. The message below
        // supplies it; without it the tab would change and the tickets would stay as they were.
        wnd.Tab().SetCurSel(index);
        NMHDR header;
        header.hwndFrom = wnd.Tab().GetSafeHwnd();
        header.idFrom = UINT_PTR(wnd.Tab().GetDlgCtrlID());
        header.code = TCN_SELCHANGE;
        wnd.SendMessage(WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
    }
    static int Height(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect.Height();
    }
    // Both rectangles are in screen coordinates, so their difference is the offset inside the
    // parent, wherever the window stands.
    static int TopIn(CWnd& child, CWnd& parent)
    {
        CRect inner, outer;
        child.GetWindowRect(&inner);
        parent.GetWindowRect(&outer);
        return inner.top - outer.top;
    }
    static std::string Text(CWnd& wnd, UINT id) { return CTestHooks::GetText(Control(&wnd, id)); }
    // Sends the command as a ticket would, with the sink as the target above the window. The tests
    // expect a result of 1 for a command that was taken.
    int Send(CJyFuturesOrderWnd& wnd, const std::string& name, const std::string& value = "",
             std::vector<std::string> params = {})
    {
        CCommand command(name, CCmdVal(value), "");
        command.m_params = std::move(params);
        return CCommand::SendTo(&wnd, &sink, &command);
    }
};

} // namespace

TEST_F(OrderWndTest, QuickShownUnderTheFirstTabAndTheSecondSwapsThemAndLengthensTheTabs)
{
    auto wnd = Make();
    EXPECT_STREQ(wnd->GetTicketClassName(), "CJyFuturesOrderWnd");
    EXPECT_STREQ(wnd->Quick().GetTicketClassName(), "CJyFuturesSdOrderWnd");
    EXPECT_STREQ(wnd->Standard().GetTicketClassName(), "CJyFuturesBdOrderWnd");
    ASSERT_EQ(wnd->Tab().GetItemCount(), 2);
    EXPECT_EQ(wnd->Tab().GetCurSel(), 0);
    EXPECT_TRUE(wnd->Quick().IsWindowVisible());
    EXPECT_FALSE(wnd->Standard().IsWindowVisible());
    EXPECT_FALSE(wnd->Click().IsWindowVisible());
    EXPECT_FALSE(Control(wnd.get(), IDC_TICKET_EXPORT)->IsWindowVisible());
    const int quickHeight = Height(wnd->Tab());

    SelectTab(*wnd, 1);
    EXPECT_FALSE(wnd->Quick().IsWindowVisible());
    EXPECT_TRUE(wnd->Standard().IsWindowVisible());
    // The tab control is kQuickLift longer while the standard ticket is shown, and going back must
    // restore the first height exactly.
    EXPECT_EQ(Height(wnd->Tab()) - quickHeight, CJyFuturesOrderWnd::kQuickLift);
    SelectTab(*wnd, 0);
    EXPECT_TRUE(wnd->Quick().IsWindowVisible());
    EXPECT_EQ(Height(wnd->Tab()), quickHeight);
}

TEST_F(OrderWndTest, MaxQtyRunsForTheTicketsAndItsAnswerReachesBoth)
{
    auto wnd = Make();
    // Each ticket takes an answer about the contract it shows.
    AnswerContracts();
    for (CWnd* ticket : {static_cast<CWnd*>(&wnd->Quick()), static_cast<CWnd*>(&wnd->Standard())})
        static_cast<CFutureComboEx*>(Control(ticket, IDC_TICKET_PICKER))->SetFutureCode("CL2001");
    EXPECT_EQ(Send(*wnd, "查询最大可开", "CL2001"), 1);
    auto* query = Pending<CQueryMaxQtyRequest>();
    ASSERT_TRUE(query);
    EXPECT_EQ(query->code, "CL2001");
    EXPECT_TRUE(query->m_account == account);
    // The quick ticket shows both what can be opened and what can be closed (7 and 2 for a buy, 6
    // and 0 for a sell), the standard ticket only what can be opened.
    server.Answer(query, FakeFuturesServer::Ok("{\"open_buy_qty\":7,\"open_sell_qty\":6,\"buy_qty\":2,\"sell_qty\":0}"));
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_BUY_QTY), "可开<=7  可平 2");
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_SELL_QTY), "可开<=6  可平 0");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_BUY_QTY), "可开<=7");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_SELL_QTY), "可开<=6");

    // An empty code still asks.
    Send(*wnd, "查询最大可开", "");
    ASSERT_TRUE(Pending<CQueryMaxQtyRequest>());
    EXPECT_EQ(Pending<CQueryMaxQtyRequest>()->code, "");
}

TEST_F(OrderWndTest, ContractListReachesQuickAndStandardButNeverTheClickTicket)
{
    auto wnd = Make();
    // The container asks once on behalf of its tickets, not once for each.
    EXPECT_EQ(PendingCount<CContractListInfoRequest>(), 1u);
    AnswerContracts();
    auto count = [](CWnd& ticket) {
        return int(Control(&ticket, IDC_TICKET_PICKER)->SendMessage(CB_GETCOUNT));
    };
    EXPECT_EQ(count(wnd->Quick()), 5);
    EXPECT_EQ(count(wnd->Standard()), 5);
    EXPECT_EQ(count(wnd->Click()), 0);
}

TEST_F(OrderWndTest, PositionDoubleClickOnTheSecondTabGoesBackToTheFirstAndReachesBothTickets)
{
    auto wnd = Make();
    AnswerContracts();
    SelectTab(*wnd, 1);
    // The parameters are the contract, the side and the quantity. Both tickets take the contract
    // and the 3, although only the quick one is visible afterwards.
    EXPECT_EQ(Send(*wnd, "双击持仓", "", {"CL2006", "买", "3"}), 1);
    EXPECT_EQ(wnd->Tab().GetCurSel(), 0);
    EXPECT_TRUE(wnd->Quick().IsWindowVisible());
    EXPECT_FALSE(wnd->Standard().IsWindowVisible());
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_PICKER), "CL2006");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_PICKER), "CL2006");
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_QTY), "3");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_QTY), "3");
}

TEST_F(OrderWndTest, CommandsGoUpOrDownAsTheyBelong)
{
    auto wnd = Make();
    AnswerContracts();
    for (const char* up : {"刷新查询窗口", "清除品种", "切换品种", "切换合约", "跳转菜单"})
        EXPECT_EQ(Send(*wnd, up), 1) << up;
    // Counted after all five have been sent, so a command passed up twice, or repeated by a later
    // one, would show as more than 1.
    for (const char* up : {"刷新查询窗口", "清除品种", "切换品种", "切换合约", "跳转菜单"})
        EXPECT_EQ(sink.Count(up), 1u) << up;
    // "显示合约" reaches the quick ticket only.
    Send(*wnd, "显示合约", "MHI1906");
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_PICKER), "MHI1906");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_PICKER), "");
}

TEST_F(OrderWndTest, SmallScreenFirstLayoutIsFortyPixelsDownLaterTabChangesTwentyOne)
{
    // Has to be set before the window is made, because it decides the first layout.
    CTradeAccount().SetData("screen", "0");
    auto wnd = Make();
    EXPECT_EQ(TopIn(wnd->Quick(), *wnd) - wnd->TabArea().top, CJyFuturesOrderWnd::kInsetTopTall);
    EXPECT_EQ(TopIn(wnd->Standard(), *wnd) - wnd->TabArea().top, CJyFuturesOrderWnd::kInsetTopTall);
    // Two changes, to end on the quick ticket again. The layout made by a tab change uses the
    // ordinary inset even on this screen.
    SelectTab(*wnd, 1);
    SelectTab(*wnd, 0);
    EXPECT_EQ(TopIn(wnd->Quick(), *wnd) - wnd->TabArea().top, CJyFuturesOrderWnd::kInsetTop);

    // With this value the first layout already uses kInsetTop, so the taller inset belongs to the
    // screen value 0 and not to first layouts in general.
    CTradeAccount().SetData("screen", "3");
    auto other = Make();
    EXPECT_EQ(TopIn(other->Quick(), *other) - other->TabArea().top, CJyFuturesOrderWnd::kInsetTop);
}

TEST_F(OrderWndTest, CfdBuildHasOneTabAndServesOnlyTheQuickTicket)
{
    // All three tickets are still created in this build, under their own class names. With one
    // tab, only the quick one is shown and served.
    auto wnd = Make(TFlavour::Cfd());
    EXPECT_STREQ(wnd->GetTicketClassName(), "CJyCFDOrderWnd");
    EXPECT_STREQ(wnd->Quick().GetTicketClassName(), "CJyCFDSdOrderWnd");
    EXPECT_STREQ(wnd->Click().GetTicketClassName(), "CJyCFDCtOrderWnd");
    EXPECT_STREQ(wnd->Standard().GetTicketClassName(), "CJyCFDBdOrderWnd");
    // The CFD build numbers its controls apart.
    EXPECT_EQ(wnd->Tab().GetDlgCtrlID(), 5104);
    EXPECT_TRUE(CTestHooks::FindControl(&wnd->Quick(), 5021));
    EXPECT_TRUE(CTestHooks::FindControl(&wnd->Standard(), 5031));
    EXPECT_TRUE(CTestHooks::FindControl(&wnd->Click(), 5143));
    // The futures number finds nothing here, so code that looks up a control has to use the
    // numbers of the build it runs in.
    EXPECT_FALSE(CTestHooks::FindControl(&wnd->Quick(), IDC_TICKET_PICKER));
    EXPECT_EQ(wnd->Tab().GetItemCount(), 1);
    EXPECT_TRUE(wnd->Quick().IsWindowVisible());
    EXPECT_FALSE(wnd->Standard().IsWindowVisible());
    AnswerContracts();
    // The quick ticket follows a double-clicked position and asks for its
    // quantities; the answer reaches it alone.
    Send(*wnd, "双击持仓", "", {"CL2006", "买", "3"});
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_QTY), "3");
    // The standard ticket keeps its starting quantity of 1, where the futures build would have put
    // 3 in it too.
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_QTY), "1");
    // The double click alone caused this request: no 查询最大可开 was sent by the test.
    ASSERT_TRUE(Pending<CQueryMaxQtyRequest>());
    EXPECT_EQ(Pending<CQueryMaxQtyRequest>()->code, "CL2006");
    server.Answer(Pending<CQueryMaxQtyRequest>(),
                  FakeFuturesServer::Ok("{\"open_buy_qty\":7,\"open_sell_qty\":6,\"buy_qty\":2,\"sell_qty\":0}"));
    EXPECT_EQ(Text(wnd->Quick(), IDC_TICKET_BUY_QTY), "可开<=7  可平 2");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_BUY_QTY), "");
    EXPECT_EQ(Text(wnd->Standard(), IDC_TICKET_PICKER), "");
}
