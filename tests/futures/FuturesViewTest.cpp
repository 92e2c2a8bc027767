// The futures trade view without a server: its menu, one page at a time,
// function keys, the trade area's commands and the pages' own, in both
// builds.

#include "tests/futures/ViewFixture.h"

#include "engine/XMLFile.h"
#include "outside/brennic/Brennic.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/PasswordVerifier.h"
#include "engine/System.h"
#include "platform/core/VirtualKeys.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/futures/ParamDlg.h"

using namespace futures;

namespace {

using Lines = std::vector<std::string>;

// Each test starts a view with `Start` and drives it with commands sent as if from the parent or
// from the current page. The view is handed references to `parent` and the address of `account`,
// so it has to be gone before they are; `TearDown` sees to that by resetting it explicitly.
class FuturesViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        static int run = 0;
        // The counter gives each test an account id of its own (V1, V2 and so on), so data or a
        // cache kept under an earlier test's account cannot match this one.
        account = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "V" + std::to_string(++run));
    }
    void TearDown() override
    {
        // The view goes first, while its parent and account still live. Messages still waiting are
        // then dispatched, and the hooks are reset last, so that nothing recorded on the way
        // reaches the next test.
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
        CTestHooks::Reset();
    }
    CFuturesView& Start(const TFlavour& flavour = TFlavour::Futures())
    {
        // The new view is built before the assignment drops the old one. A test that needs the old
        // view gone first, as a restart does, calls `view.reset()` before `Start`.
        view = MakeView(flavour, parent, &account);
        return *view;
    }
    int SendFromPage(CCommand& command)
    {
        // The current page is looked up at each call, so after a switch the next command comes
        // from the new page and not from the one that asked.
        return CCommand::SendTo(view.get(), view->GetCurrentPage(), &command);
    }
    int SendFromParent(CCommand& command) { return CCommand::SendTo(view.get(), &parent, &command); }

    VirtualLoopScope scope;
    ProgramHome home;
    PlainListPages plainPages;
    ViewParent parent;
    CTradeAccount account;
    ViewPtr view;
};

} // namespace

TEST_F(FuturesViewTest, AccountBuildsTheTradePageWhichReceivesItAndTheMenusOfBothBuilds)
{
    CFuturesView& v = Start();
    EXPECT_EQ(v.GetCurrentPageId(), CFuturesView::ePageTrade);
    // `PageReceived` gives each command as word@route=value. Here the word is 账号, the route 交易 and
    // the value empty.
    EXPECT_EQ(PageReceived(v), (Lines {"账号@交易="}));
    EXPECT_TRUE(v.m_account == account);
    EXPECT_FALSE(v.IsRefreshBusy());
    // The futures menu has nine items. The CFD menu checked further down has eight, the same ones
    // without 条件单.
    EXPECT_EQ(MenuTexts(v), (Lines {"交易", "当日委托", "当日成交", "持仓", "条件单", "查询", "参数设置", "修改密码", "交易日志"}));
    EXPECT_EQ(v.GetTree().GetItemText(v.GetTree().GetSelectedItem()), "交易");
    // The view owns its account's cache, and gives it up when it goes.
    CHalvaneCache* cache = v.GetCache();
    ASSERT_NE(cache, nullptr);
    // The owner is held as the `CCacheOwner` base, so the view is cast to that base before the two
    // pointers are compared.
    EXPECT_EQ(cache->Owner(), static_cast<CCacheOwner*>(&v));
    view.reset();
    // The cache is read after its view is gone, so it must outlive the view and must have let go
    // of the pointer by then.
    EXPECT_EQ(cache->Owner(), nullptr);

    // "账号" again shows the trade page, whatever page was current.
    CFuturesView& cfd = Start(TFlavour::Cfd());
    EXPECT_EQ(MenuTexts(cfd), (Lines {"交易", "当日委托", "当日成交", "持仓", "查询", "参数设置", "修改密码", "交易日志"}));
    EXPECT_EQ(cfd.GetCurrentPageId(), CFuturesView::ePageTrade);
    CCommand menu("切换菜单", CCmdVal(), "");
    // The test has to leave the trade page first; otherwise finding it current after 账号 would
    // prove nothing.
    ASSERT_TRUE(PressKey(cfd, VK_F6));
    EXPECT_EQ(cfd.GetCurrentPageId(), CFuturesView::ePageQuery);
    CCommand again("账号", CCmdVal(), "");
    again.m_account = account;
    EXPECT_EQ(SendFromParent(again), 1);
    EXPECT_EQ(cfd.GetCurrentPageId(), CFuturesView::ePageTrade);
    // Exactly one entry: the page now shown has received 账号 and no other command.
    EXPECT_EQ(PageReceived(cfd), (Lines {"账号@交易="}));
}

TEST_F(FuturesViewTest, FunctionKeysSwitchPagesAndOnlyThoseWithAMenuItem)
{
    CFuturesView& v = Start();
    // F1 comes last because the view opens on page 2. After F6 it is a real switch, and it leaves
    // page 2 current for the checks below the loop.
    const std::pair<UINT, int> keys[] = {{VK_F2, 3}, {VK_F3, 4}, {VK_F4, 5}, {VK_F6, 7}, {VK_F1, 2}};
    for (const auto& [key, page] : keys) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(PressKey(v, key));
        EXPECT_EQ(v.GetCurrentPageId(), page);
        // The page just left is retired, not deleted on the spot. Dispatching the pending messages
        // removes it, which brings the retired count back to zero.
        core::MessageQueue::Instance().DispatchPending();
        EXPECT_EQ(v.GetRetiredCount(), 0u);
        EXPECT_EQ(int(v.GetTree().GetItemData(v.GetTree().GetSelectedItem())), page);
    }
    // F9 (page 9) and F5 have no menu item: nothing changes and the key goes on.
    CTradeView* page = v.GetCurrentPage();
    EXPECT_FALSE(PressKey(v, VK_F9));
    EXPECT_FALSE(PressKey(v, VK_F5));
    // Comparing the pointer as well as the id also catches a page that was closed and built again
    // under the same number.
    EXPECT_EQ(v.GetCurrentPage(), page);
    EXPECT_EQ(v.GetCurrentPageId(), 2);
}

TEST_F(FuturesViewTest, SettingsDialogKeepsThePageAndItsShowHoldGatesTheLines)
{
    CFuturesView& v = Start();
    // Page 3 is chosen because it is not the opening page, so a view that fell back to the trade
    // page after the dialog would be noticed.
    ASSERT_TRUE(PressKey(v, VK_F2));
    CTradeView* page = v.GetCurrentPage();
    // The dialog saves what the file holds: no position lines.
    CXMLFile config(CSystem::GetConfigDir() + "TradeConfig.xml", 1);
    // The setting is written and saved before F8 is pressed, because the dialog picks up the
    // stored value and confirming it is what turns the lines off.
    config.SetKey(0, "持仓线是否显示", "交易界面", "ShowHold");
    ASSERT_EQ(config.SaveFile(), 1);
    // The answer is queued ahead of the key, since the modal dialog opens and closes inside
    // `PressKey`.
    CTestHooks::QueueModalAnswer(IDOK);
    EXPECT_TRUE(PressKey(v, VK_F8));
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_EQ(v.GetCurrentPage(), page);
    EXPECT_EQ(v.GetCurrentPageId(), 3);
    EXPECT_EQ(v.GetTree().GetItemText(v.GetTree().GetSelectedItem()), "当日委托");
    EXPECT_EQ(v.GetShowHold(), 0);
    for (const char* word : {"取持仓", "取止损止盈"}) {
        CCommand ask(word, CCmdVal(), "");
        // With the lines hidden the command still counts as handled and returns 1; the empty
        // parameter list is what tells the chart to draw nothing.
        EXPECT_EQ(SendFromParent(ask), 1);
        EXPECT_TRUE(ask.m_params.empty()) << word;
    }
}

TEST_F(FuturesViewTest, HoldAndStopLossLinesFromTheCacheWhileTheStoredSettingShowsThem)
{
    // Both answers are stored on the account before the view starts, and `RefreshCache` turns them
    // into rows. The two lists name their fields differently, CommodityNo and TradeVol in one,
    // Commodity and LossVol in the other.
    account.SetData("futures_hold",
                    R"({"errno":"0","body":{"list":[)"
                    R"({"CommodityNo":"CL","ContractNo":"1906","Direct":"B","TradeVol":"2","TradePrice":"100.25"},)"
                    R"({"CommodityNo":"GC","ContractNo":"8","Direct":"S","TradeVol":"1","TradePrice":"1300"}]}})");
    account.SetData("futures_loss",
                    R"({"errno":"0","body":{"list":[{"LossId":"L1","Commodity":"CL","Contract":"1906","Direct":"S",)"
                    R"("LossVol":"2","StopPrice":"58","ProfitPrice":"65"}]}})");
    CFuturesView& v = Start();
    v.RefreshCache();
    CCommand holds("取持仓", CCmdVal(), "");
    // An entry already in the list shows that the view appends its lines and leaves what the
    // caller put there.
    holds.m_params.push_back("kept");
    EXPECT_EQ(SendFromParent(holds), 1);
    // A holding line is contract, side, price with five decimals and volume. The contract number
    // is cut to its last two characters: CL with 1906 becomes CL06, while GC with 8 has just one
    // and stays GC8.
    EXPECT_EQ(holds.m_params, (Lines {"kept", "CL06|B|100.25000|2", "GC8|S|1300.00000|1"}));
    CCommand stops("取止损止盈", CCmdVal(), "");
    EXPECT_EQ(SendFromParent(stops), 1);
    // Stop lines keep the full contract number, CL1906, and give the stop price, the profit price
    // and the volume as the texts that came in.
    EXPECT_EQ(stops.m_params, (Lines {"CL1906|S|58|65|2"}));
    // The rebuild told the page: everything changed.
    EXPECT_EQ(PageReceived(v).back(), "刷新通知@=15");

    // 持仓线是否显示 stored as 否 by an earlier run holds from the start:
    // no lines, though the parameters dialog was never confirmed.
    view.reset();
    CXMLFile config(CSystem::GetConfigDir() + "TradeConfig.xml", 1);
    config.SetKey(0, "持仓线是否显示", "交易界面", "ShowHold");
    ASSERT_EQ(config.SaveFile(), 1);
    CFuturesView& restarted = Start();
    // The account is the same and still holds both answers, so the empty lists below come from the
    // stored setting and not from missing data.
    restarted.RefreshCache();
    for (const char* word : {"取持仓", "取止损止盈"}) {
        CCommand ask(word, CCmdVal(), "");
        EXPECT_EQ(SendFromParent(ask), 1);
        EXPECT_TRUE(ask.m_params.empty()) << word;
    }
}

TEST_F(FuturesViewTest, APageThatAsksForASwitchIsNotDeletedUnderItsOwnHandler)
{
    CFuturesView& v = Start();
    auto* asking = v.GetCurrentPage();
    CCommand jump("跳转菜单", CCmdVal("CL1906"), "条件单");
    EXPECT_EQ(SendFromPage(jump), 1);
    EXPECT_EQ(v.GetCurrentPageId(), CFuturesView::ePageConditions);
    // The page gets the contract the jump came with.
    EXPECT_EQ(PageReceived(v), (Lines {"跳转菜单@条件单=CL1906"}));
    // The asking page is hidden and still there until the message returns.
    EXPECT_EQ(v.GetRetiredCount(), 1u);
    // `asking` may be used up to this point and no further, because the dispatch on the next line
    // deletes the retired page.
    EXPECT_TRUE(asking->GetSafeHwnd());
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_EQ(v.GetRetiredCount(), 0u);

    // The value is the page id for other routes; ids without a menu item do
    // nothing, the bank transfer page (10) among them.
    struct Case {
        const char* route;
        const char* value;
        int page;
    };
    // The rows build on each other: a value that does nothing leaves the page of the row before.
    // So 12 switches to page 12, 10 and 9 stay there, 11 switches again, and 8x, which is no plain
    // number, stays on 11. The route 交易 in the first row wins over its value x.
    const Case cases[] = {{"交易", "x", 2}, {"", "12", 12}, {"", "10", 12}, {"", "9", 12}, {"", "11", 11}, {"", "8x", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CCommand command("跳转菜单", CCmdVal(c.value), c.route);
        // The result is 1 even where no switch follows, so the page id is the check that tells the
        // rows apart.
        EXPECT_EQ(SendFromPage(command), 1);
        EXPECT_EQ(v.GetCurrentPageId(), c.page);
    }
    // "切换菜单" switches on the route "交易" only.
    CCommand other("切换菜单", CCmdVal(), "持仓");
    // 持仓 does have a menu item, yet this command is left unhandled with it and returns 0.
    EXPECT_EQ(SendFromPage(other), 0);
    CCommand trade("切换菜单", CCmdVal(), "交易");
    EXPECT_EQ(SendFromPage(trade), 1);
    EXPECT_EQ(v.GetCurrentPageId(), 2);
    EXPECT_EQ(PageReceived(v), (Lines {"切换菜单@交易="}));
}

TEST_F(FuturesViewTest, CommandsFromTheParentAndFromPagesByBuild)
{
    struct Case {
        const TFlavour* flavour;
        const char* word;
        const char* value;
        const char* route;
        bool fromPage;
        int result;
        Lines parent; // what reaches the parent
        int page;     // current page afterwards
    };
    const TFlavour* f = &TFlavour::Futures();
    const TFlavour* c = &TFlavour::Cfd();
    // The same word can go different ways. The futures view handles 跳转菜单 and 解锁 itself and sends
    // nothing up, while the CFD view passes both to its parent. 锁定 and 取持仓 from the parent return
    // 0 in the CFD build.
    const Case cases[] = {
        {f, "隐藏窗口", "", "", false, 1, {}, 2},
        {f, "锁定", "交易", "", false, 1, {}, 2},
        {f, "更改颜色方案", "x", "", false, 1, {}, 2},
        {f, "解锁", "", "", true, 0, {}, 2},
        {f, "设置品种", "分时或K线", "行情.分析", true, 1, {"设置品种=分时或K线@"}, 2},
        {f, "普通交易", "", "普通交易", true, 1, {"普通交易=@"}, 2},
        {c, "显示窗口", "", "", false, 0, {}, 2},
        {c, "取持仓", "", "", false, 0, {}, 2},
        {c, "锁定", "交易", "", false, 0, {}, 2},
        {c, "跳转菜单", "12", "", true, 1, {"跳转菜单=12@"}, 2},
        {c, "解锁", "", "", true, 1, {"解锁=@"}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.flavour->moduleName) + " " + k.word);
        CFuturesView& v = Start(*k.flavour);
        // Starting a view may itself send commands up, so the list is emptied here and holds what
        // the tested command caused.
        parent.commands.clear();
        CCommand command(k.word, CCmdVal(k.value), k.route);
        EXPECT_EQ(k.fromPage ? SendFromPage(command) : SendFromParent(command), k.result);
        EXPECT_EQ(parent.commands, k.parent);
        EXPECT_EQ(v.GetCurrentPageId(), k.page);
        // Without this the next round's `Start` would build its view while this one still lived on
        // the same account.
        view.reset();
    }
}

TEST_F(FuturesViewTest, ShowWindowRefreshesThePageAndTheRefreshButtonWaitsForInitialisation)
{
    CFuturesView& v = Start();
    CCommand show("显示窗口", CCmdVal(), "");
    EXPECT_EQ(SendFromParent(show), 1);
    EXPECT_EQ(PageReceived(v).back(), "刷新通知@=15");
    // Shown: the banner goes up (no funds kept: zeros).
    ASSERT_FALSE(parent.commands.empty());
    // `rfind` with position 0 tests for a prefix. The text after the dollar amount is left open.
    EXPECT_EQ(parent.commands.back().rfind("标题=,您好!    您的可用资金 0.00 (美元0.00", 0), 0u);

    // A view whose window was never initialised commits no refresh.
    CFuturesView early(TFlavour::Futures());
    // The view counts as busy from construction on, unlike the one from `Start`, which is no
    // longer busy once it has been set up.
    EXPECT_TRUE(early.IsRefreshBusy());
    early.OnBnClickedQuery();
    EXPECT_TRUE(early.IsRefreshBusy());
}

TEST_F(FuturesViewTest, MenuRowHeightFollowsTheScreenRatio)
{
    CFuturesView& v = Start();
    // Ratio 0 gives 40 and ratios 1 and 8 give 20. The 17 in the other rows is no computed height
    // but the one set just before the fill, which shows that 9, 10, x and an empty text leave the
    // height alone.
    const std::pair<const char*, int> cases[] = {{"0", 40}, {"1", 20}, {"8", 20}, {"9", 17}, {"x", 17}, {"", 17}, {"10", 17}};
    for (const auto& [ratio, height] : cases) {
        SCOPED_TRACE(ratio);
        // The rows are removed and the height put back each time. Otherwise the count of nine
        // would grow with each fill and a height from the row before could pass for an untouched
        // one.
        v.GetTree().DeleteAllItems();
        v.GetTree().SetItemHeight(17);
        // The ratio is stored through a default account, not the test's own, and the view still
        // finds it when it fills the tree.
        CTradeAccount().SetData("screen", ratio);
        v.FillTreeFun();
        EXPECT_EQ(v.GetTree().GetItemHeight(), height);
        EXPECT_EQ(v.GetTree().GetCount(), 9u);
    }
}

TEST_F(FuturesViewTest, UnlockAnswersOneOnlyWhenTheTradingPasswordIsAccepted)
{
    CBrennic::Initial();
    // The password is remembered under the account type and id, the same 6 and id the fixture gave
    // its account.
    CPasswordVerifier::Remember(6, account.m_id, "trade9");
    Start();
    struct Case {
        const char* typed;
        int answer; // the dialog's command after typing
        int result;
    };
    const Case cases[] = {{"trade9", IDOK, 1}, {"wrong", IDCANCEL, 0}, {"", IDCANCEL, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The callback types the text into the open dialog before the queued answer applies. It
        // captures by reference, which holds because the dialog runs inside `SendFromPage` in the
        // same round.
        CTestHooks::QueueModalAnswer(c.answer, [&](CDialog& dialog) {
            CTestHooks::SetText(dialog.GetDlgItem(CJyCheckPass::IDC_PASSWORD), c.typed);
        });
        CCommand unlock("解锁", CCmdVal(), "");
        EXPECT_EQ(SendFromPage(unlock), c.result);
    }
    // The remembered password is kept outside the fixture, so it has to be removed by hand.
    CPasswordVerifier::Forget(6, account.m_id);
}
