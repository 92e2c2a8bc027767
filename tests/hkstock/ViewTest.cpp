/*
 * Drives the securities view from three sides: commands from its parent, commands from its pages,
 * and clicks on its function tree. The tests then look at the current page, the state of the tree
 * and the lines that the parent recorded. MakeView comes first in each test, since the view and
 * its tree do not exist before it. Effects that arrive through the message loop, such as a dropped
 * link or a logout, are waited for with Settle. The last test goes furthest: it deletes the view
 * while one of its own boxes is still open.
 */
#include "tests/hkstock/HkViewFixture.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockSellWnd.h"

#include "engine/TradeComm.h"
#include "platform/qt/ControlMessages.h"
#include "trade/hkstock/JyStockQueryCashWnd.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "platform/qt/TestHooks.h"
#include "trade/hkstock/JyStockStartPage.h"
#include "engine/TradeStatusRequest.h"
#include "tests/support/AskAnswers.h"
#include "trade/hkstock/JyStockCancelWnd.h"
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"
#include "trade/hkstock/SablonTemplates.h"

using namespace sablon;
using Lines = std::vector<std::string>;

namespace {

// Asks the tree for the item's state by message. The mask limits the answer to the state, whose
// TVIS_EXPANDED bit tells whether the children are shown.
bool IsExpanded(CTreeCtrl& tree, HTREEITEM item)
{
    TVITEM info;
    info.mask = TVIF_STATE;
    info.hItem = item;
    tree.SendMessage(TVM_GETITEM, 0, LPARAM(&info));
    return (info.state & TVIS_EXPANDED) != 0;
}

// A point of the tree where the hit test names the item with these flags.
bool FindPoint(CTreeCtrl& tree, HTREEITEM item, UINT wanted, CPoint& out)
{
    // Scans row by row from the top left and stops at the first match. An item scrolled or pushed
    // below this 400 by 120 area is not found, and out then keeps its old value.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 120; ++x) {
            // Cleared for each point, so that flags from the point before cannot count as a match.
            UINT flags = 0;
            if (tree.HitTest(CPoint(x, y), &flags) == item && (flags & wanted)) {
                out = CPoint(x, y);
                return true;
            }
        }
    return false;
}

} // namespace

TEST_F(HkViewFixture, AdoptingTheAccountGreetsBuildsTheBuyPageAndWatchesTheLink)
{
    MakeView(cash);
    EXPECT_EQ(parent->commands, Lines{welcomeCash});
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageBuy);
    EXPECT_NE(dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage()), nullptr);
    EXPECT_EQ(view->GetStartPageCount(), 1);
    ASSERT_NE(view->GetStartPage(), nullptr);
    EXPECT_FALSE(view->GetStartPage()->IsWindowVisible());
    // The tree: 19 items, only 查询 open.
    CTreeCtrl& tree = view->GetTree();
    // The count includes children of closed items, so it does not depend on which branches are
    // open.
    EXPECT_EQ(tree.GetCount(), 19u);
    EXPECT_TRUE(IsExpanded(tree, CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageQuery)));
    EXPECT_FALSE(IsExpanded(tree, CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageEipo)));
    EXPECT_FALSE(IsExpanded(tree, CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageSettings)));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "买入");

    // "显示窗口" repeats the line; hiding and the holdings asks change nothing.
    parent->commands.clear();
    EXPECT_EQ(FromParent("显示窗口", "", cash), 1);
    for (const char* word : {"隐藏窗口", "取持仓", "取止损止盈"})
        EXPECT_EQ(FromParent(word, "", cash), 1);
    // One line after four commands: it came from "显示窗口", and the other three added nothing.
    EXPECT_EQ(parent->commands, Lines{welcomeCash});

    // A second "账号": the new account, no second start page, a fresh buy
    // page, the line again.
    parent->commands.clear();
    // Kept for comparison alone; the page behind it may be gone after the next command, so it must
    // not be dereferenced.
    CTradeView* first = view->GetCurrentPage();
    FromParent("账号", "", credit);
    EXPECT_TRUE(view->m_account == credit);
    EXPECT_EQ(view->GetStartPageCount(), 1);
    EXPECT_NE(view->GetCurrentPage(), first);
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageBuy);
    EXPECT_EQ(parent->commands, Lines{welcomeCredit});

    // The link goes: the status answer comes back as a posted message, and
    // the view asks for a new login from there, with its account.
    parent->commands.clear();
    server.SendLinkDrop(802);
    // The drop reaches the view through the message loop, so the line is not there yet when
    // SendLinkDrop returns.
    ASSERT_TRUE(Settle([&] { return !parent->commands.empty(); }));
    EXPECT_EQ(parent->commands.front(), "重新登入账号=@H20002");
}

TEST_F(HkViewFixture, LoggingOutCommitsTheLogout)
{
    MakeView(cash);
    EXPECT_TRUE(CTradeComm::GetInstance()->IsInServerList(cash));
    EXPECT_EQ(FromParent("退出账号", "", cash), 1);
    // The command returns before the logout has taken effect, so the account's removal from the
    // list has to be waited for.
    ASSERT_TRUE(Settle([&] { return !CTradeComm::GetInstance()->IsInServerList(cash); }));
}

TEST_F(HkViewFixture, ParentValuesPickOrderPagesAndASecurityReachesTheSellPage)
{
    MakeView(cash);
    const CStock listed('H', "00700");
    // Guards the test itself: if 00700 were not a listed security, the check of the picker below
    // would fail for the wrong reason.
    ASSERT_TRUE(listed.IsAvailable());
    // The sell page hands a listed security to its order entry.
    FromParent("持仓", "卖出", cash, listed);
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageSell);
    auto* sell = dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage());
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->Entry().Picker().GetSelectedStockCode(), "00700");
    // An unlisted code still opens the sell page but leaves the picker empty, so the 00700 of the
    // command before must not linger.
    FromParent("持仓", "卖出", cash, CStock('H', "99999"));
    // Fetched again, as the command may have replaced the page that the earlier pointer named.
    sell = dynamic_cast<CJyStockSellWnd*>(view->GetCurrentPage());
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->Entry().Picker().GetSelectedStockCode(), "");
    FromParent("改", "改单", cash);
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageChange);
    // Any other value changes nothing.
    CTradeView* page = view->GetCurrentPage();
    FromParent("x", "撤单", cash);
    EXPECT_EQ(view->GetCurrentPage(), page);
}

TEST_F(HkViewFixture, PageCommandsJumpSwitchAndGoUp)
{
    MakeView(cash);
    CTreeCtrl& tree = view->GetTree();
    for (int id : {CSablonView::ePageQuery, CSablonView::ePageEipo, CSablonView::ePageSettings}) {
        SCOPED_TRACE(id);
        // Puts a buy page back before each jump. Without it, the missing page checked below could
        // be left over from the round before.
        FromParent("账号", "", cash);
        EXPECT_EQ(FromPage("跳转菜单", std::to_string(id)), 1);
        // Each tree item carries its page id as item data. These three are branches: the jump
        // selects them, but no page is built.
        EXPECT_EQ(int(tree.GetItemData(tree.GetSelectedItem())), id);
        EXPECT_EQ(view->GetCurrentPage(), nullptr);
    }
    // A jump to a page builds it and hands it the command; the old page
    // goes once the handler has returned.
    FromPage("跳转菜单", std::to_string(CSablonView::ePageCurrency));
    EXPECT_NE(dynamic_cast<CJyStockQueryCashWnd*>(view->GetCurrentPage()), nullptr);
    FromPage("跳转菜单", std::to_string(CSablonView::ePageHisDeals));
    EXPECT_NE(dynamic_cast<CJyStockQueryHisDealWnd*>(view->GetCurrentPage()), nullptr);
    FromPage("跳转菜单", std::to_string(CSablonView::ePageLog));
    // The command counts as handled, with 1, and the log page stays current.
    EXPECT_EQ(FromPage("跳转菜单", "6"), 1);
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageLog);
    // "切换菜单" by route; anything else goes up to the parent.
    FromPage("切换菜单", "", "改单");
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageChange);
    // A route that leads to no page gives 0, unlike the handled commands above, which give 1.
    EXPECT_EQ(FromPage("切换菜单", "", "查询"), 0);
    parent->commands.clear();
    FromPage("设置品种", "分时或K线", "行情.分析");
    // The recorded line joins word, value and account as word=value@account. The account is empty
    // here, and the route "行情.分析" does not appear in it.
    EXPECT_EQ(parent->commands, Lines{"设置品种=分时或K线@"});
    // A click on a leaf of the tree switches to it.
    tree.SelectItem(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageCashMov));
    EXPECT_EQ(view->GetCurrentPageId(), CSablonView::ePageCashMov);
}

TEST_F(HkViewFixture, TheScreenRatioSetsTheRowHeight)
{
    MakeView(cash);
    CTreeCtrlEx& tree = view->GetTree();
    struct Case {
        const char* ratio;
        SHORT height;
    };
    // 33 is the height set beforehand, so a result of 33 means that the fill left it alone. "0"
    // gives 40, "1" and "8" give 20, while "9" and an empty ratio change nothing.
    const Case cases[] = {{"0", 40}, {"1", 20}, {"8", 20}, {"9", 33}, {"", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // Emptied so that the 19 items counted below come from this fill alone.
        tree.DeleteAllItems();
        tree.SetItemHeight(33);
        // Set through a temporary account object, so the value must outlive that object for the
        // fill to find it.
        CTradeAccount().SetData("screen", c.ratio);
        view->FillTreeFun();
        EXPECT_EQ(tree.GetItemHeight(), c.height);
        EXPECT_EQ(tree.GetCount(), 19u);
    }
}

TEST_F(HkViewFixture, TheExpandButtonOfAParentIsLeftToTheTreeItsTextToggles)
{
    MakeView(cash);
    CTreeCtrl& tree = view->GetTree();
    HTREEITEM eipo = CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageEipo);
    ASSERT_NE(eipo, nullptr);
    // In sight with 查询 closed, whatever the rows' height.
    tree.Expand(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageQuery), TVE_COLLAPSE);
    CPoint button, text;
    ASSERT_TRUE(FindPoint(tree, eipo, TVHT_ONITEMBUTTON, button));
    ASSERT_TRUE(FindPoint(tree, eipo, TVHT_ONITEMLABEL, text));
    // A click on the button returns 1 and leaves the branch as it was. A click on the text returns
    // 0 and flips it, so two of them open the branch and close it again.
    EXPECT_EQ(view->OnTvnClickTree(button), 1);
    EXPECT_FALSE(IsExpanded(tree, eipo));
    EXPECT_EQ(view->OnTvnClickTree(text), 0);
    EXPECT_TRUE(IsExpanded(tree, eipo));
    EXPECT_EQ(view->OnTvnClickTree(text), 0);
    EXPECT_FALSE(IsExpanded(tree, eipo));
}

TEST_F(HkViewFixture, TheLogAndPasswordPagesAreTheSharedOnesAndSendNothing)
{
    MakeView(cash);
    CTreeCtrl& tree = view->GetTree();
    tree.SelectItem(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePageLog));
    auto* log = dynamic_cast<futures::CJyFuturesLogWnd*>(view->GetCurrentPage());
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->GetDlgItem(3012), nullptr);
    EXPECT_EQ(log->GetList().GetItemCount(), 0);

    tree.SelectItem(CSablonView::FindItem(tree, tree.GetRootItem(), CSablonView::ePagePassword));
    CTradeView* page = view->GetCurrentPage();
    ASSERT_NE(dynamic_cast<futures::CJyFuturesPasswordWnd*>(page), nullptr);
    // A null message means that the entries are accepted and no box may appear. The first case has
    // matching new passwords, so the empty old one alone must stop it; in the second, abc124 and
    // abc125 differ.
    struct Case {
        const char *oldText, *newText, *confirm, *message;
    };
    const Case cases[] = {
        {"", "abc123", "abc123", "原密码不能为空！"},
        {"abc123", "abc124", "abc125", "新密码与确认新密码不相同！"},
        {"abc123", "abc124", "abc124", nullptr},
    };
    const size_t sent = ReceivedCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newText);
        // Forgets the boxes of the case before, so that the count of one below belongs to this
        // case.
        CTestHooks::Reset();
        CTestHooks::SetText(CTestHooks::FindControl(page, 3004), c.oldText);
        CTestHooks::SetText(CTestHooks::FindControl(page, 3005), c.newText);
        CTestHooks::SetText(CTestHooks::FindControl(page, 3006), c.confirm);
        CTestHooks::Click(CTestHooks::FindControl(page, 3010));
        if (c.message) {
            ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
            EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, c.message);
        } else {
            EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
        }
    }
    // The condition is never true, so the loop runs for the full time and gives a late request the
    // chance to arrive before the count is compared.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(ReceivedCount(), sent);
}

// The link drops while a box or dialog of the view is open, and whatever
// runs in that box's loop takes the view away: once the box ends, nothing
// of the view or its page is touched.
TEST_F(HkViewFixture, TheLinkDropsWhileABoxOfTheViewIsOpen)
{
    // Runs inside the loop of the open box. It hands the view a status answer directly and keeps
    // the loop going until takeAway has cleared the view pointer, so the box ends after its owner
    // is gone.
    auto dropTheLink = [this] {
        CTradeStatusRequest status;
        view->OnResponse(&status);
        EXPECT_TRUE(Settle([&] { return view == nullptr; }));
    };
    // Selecting the item makes its page current. The pointer returned is valid just as long as the
    // view keeps that page.
    auto open = [this](int id) {
        CTreeCtrl& tree = view->GetTree();
        tree.SelectItem(CSablonView::FindItem(tree, tree.GetRootItem(), id));
        return view->GetCurrentPage();
    };
    auto click = [](CWnd* page, UINT id) { CTestHooks::Click(CTestHooks::FindControl(page, id)); };
    const TAskCase cases[] = {
        {"交易解锁", EAsk::Dialog, [&] { FromPage("解锁", ""); }},
        {"修改密码", EAsk::Box, [&] { click(open(CSablonView::ePagePassword), CSablonTemplates::kPasswordPage.ok); }},
        {"全部撤单", EAsk::BoxYes, [&] { click(open(CSablonView::ePageCancel), CJyStockCancelWnd::IDC_CANCEL_ALL); }},
        {"导出", EAsk::SaveAs, [&] {
             CWnd* holdings = open(CSablonView::ePageCashHold);
             CWnd* list = CTestHooks::FindControl(holdings, CJyStockQueryCashHoldWnd::IDC_LIST);
             // The export is clicked once the list has rows, which arrive later than the page. A
             // failed wait leaves this lambda alone, and the checks in the loop below still run.
             ASSERT_TRUE(Settle([&] { return list->SendMessage(LVM_GETITEMCOUNT) > 0; }));
             click(holdings, CJyStockQueryCashHoldWnd::IDC_EXPORT);
         }},
    };
    // The window is destroyed while its object still exists, then the object is deleted. Clearing
    // the pointer comes last and is what dropTheLink waits for.
    parent->takeAway = [this] {
        view->DestroyWindow();
        delete view;
        view = nullptr;
    };
    for (const TAskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new view, because the one before it was deleted.
        MakeView(cash);
        CTestHooks::Reset();
        // Must be set before the case opens its box: open does not return until the box has ended,
        // so there is no later moment to answer it.
        AnswerNextAsk(c.how, dropTheLink, home.File("holdings.xls"));
        c.open();
        // The view went away while the box was open, and control still came back here through the
        // code that had opened it.
        EXPECT_EQ(view, nullptr);
        EXPECT_EQ(AsksShown(c.how), 1u);
    }
}
