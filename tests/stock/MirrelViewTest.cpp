/*
 * Drives the stock trading view against a test trade server and checks what comes out at three
 * places: the requests the server receives, the lines the current page records, and the commands
 * the parent window records. A test sends the account command, the view runs its chain of queries
 * and notifies the page as answers and pushes come in. The tests turn the loop until a condition
 * holds, or hold the server's answers back to fix the order of events. The view is a raw pointer
 * that becomes null once destroyed, which both the teardown and the link-drop test rely on.
 */
#include "engine/TradeStatusRequest.h"
#include "engine/Command.h"
#include "platform/core/Cursor.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "tests/peers/FuturesBook.h"
#include "tests/stock/StockServerFixture.h"
#include "tests/support/AreaStandIn.h"
#include "tests/support/AskAnswers.h"
#include "tests/support/Pump.h"
#include "trade/stock/JyStockQueryCashWnd.h"
#include "trade/stock/JyStockCancelWnd.h"
#include "trade/stock/JyStockQueryDealWnd.h"
#include "trade/stock/JyStockSettleWnd.h"
#include "outside/brennic/PasswordVerifier.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"
#include "platform/qt/TestHooks.h"
#include "trade/futures/JyFuturesLogWnd.h"
#include "trade/futures/JyFuturesPasswordWnd.h"
#include "trade/futures/PlainPage.h"

#include <memory>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

using Lines = std::vector<std::string>;

using Parent = CAreaStandIn;

// The view with a recording page for every leaf of its menu but the log and
// password pages: the order and list pages are not built yet.
class TestView : public CMirrelView {
protected:
    // Swaps the page factory: the ids listed first get their real page, the other leaves a plain
    // page that records its commands, and the rest get null.
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const override
    {
        if (id == ePagePassword || id == ePageLog || id == ePageCancel || id == ePageCash || id == ePageDeals
            || id == ePageOrders || id == ePageSettlement)
            return CMirrelView::MakePage(id, dialog);
        // The two parent items of the menu and ids outside the buy-to-log range have no page. With
        // null the view shows an empty right side, as the jump to 5 checks further down.
        if (id == ePageQuery || id == ePageSettings || id < ePageBuy || id > ePageLog)
            return nullptr;
        // The dialog id is handed back to the caller as well as to the page, so both must name the
        // same template.
        dialog = IDD_LOG;
        return std::make_unique<futures::CPlainPage>(dialog);
    }
};

// Adds the view and its recording parent to the server fixture. The server and the account used
// below come from the base class.
class MirrelViewTest : public StockServerFixture {
protected:
    void SetUp() override
    {
        StockServerFixture::SetUp();
        // The process-wide cache tick may run on the loop of an earlier
        // test: this test's loop gets one too.
        CStockCache::GetCacheList();
        SetTimer(nullptr, CStockCache::kTimerId, CStockCache::kTickMs, &CStockCache::CacheTimerProc);
        CMirrelView::RegisterTemplates();
        // Held raw, not in a smart pointer, because a test may have the view destroyed from inside
        // a box's loop and then watches this pointer for null.
        view = new TestView;
        ASSERT_TRUE(view->CreateView(&parent));
        view->MoveWindow(0, 0, 900, 300, TRUE);
        view->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The view goes before the base class tears down what it was connected to.
        DestroyView();
        StockServerFixture::TearDown();
    }
    void DestroyView()
    {
        // A test may already have taken the view away, so a second call must do nothing.
        if (!view)
            return;
        view->DestroyWindow();
        delete view;
        // Null is the mark that the view is gone: the link-drop test waits for it and builds a new
        // view when it sees it.
        view = nullptr;
    }
    // Logs the view in the way the trade area does. The command returns at once; the queries and
    // answers follow as the loop turns, so callers wait for a result.
    void Start()
    {
        CCommand command("账号", CCmdVal(), "");
        command.m_account = account;
        EXPECT_EQ(view->OnCommandEx(&parent, &command), 1);
    }
    // The words of the requests received so far, in order of arrival. The list keeps growing
    // during a test, so a later step compares against a size taken earlier.
    Lines Words() const
    {
        Lines words;
        for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
            words.push_back(r.word);
        return words;
    }
    const Lines& PageReceived() const
    {
        // Stands in when the current page is absent or is one of the real pages, so that PageGot
        // answers false instead of failing.
        static const Lines none;
        auto* page = dynamic_cast<futures::CPlainPage*>(view->GetCurrentPage());
        return page ? page->Received() : none;
    }
    // Looks for a whole line anywhere in the page's history. A line left by an earlier step also
    // counts, so a repeated notice has to be detected by the list's size.
    bool PageGot(const std::string& line) const
    {
        const Lines& got = PageReceived();
        return std::find(got.begin(), got.end(), line) != got.end();
    }
    HTREEITEM Item(int id) { return CMirrelView::FindItem(view->GetTree(), view->GetTree().GetRootItem(), id); }
    // Passes the current page as the sender. The view treats commands from its page and from its
    // parent differently, so the sender decides the path taken.
    int PageCommand(const char* word, const std::string& value)
    {
        CCommand command(word, CCmdVal(value), "");
        return view->OnCommandEx(view->GetCurrentPage(), &command);
    }
    bool Expanded(HTREEITEM item)
    {
        TVITEM info;
        info.mask = TVIF_STATE | TVIF_HANDLE;
        info.hItem = item;
        // Limits the returned state to the expanded bit, the one tested below.
        info.stateMask = TVIS_EXPANDED;
        view->GetTree().SendMessage(TVM_GETITEM, 0, LPARAM(&info));
        return (info.state & TVIS_EXPANDED) != 0;
    }

    Parent parent;
    // Deleted in TearDown, which runs before the members are destroyed, so the parent window
    // outlives its child.
    TestView* view = nullptr;
};

} // namespace

TEST_F(MirrelViewTest, AccountRunsTheChainAndRefreshesThePage)
{
    Start();
    // No loop turn lies between the command and this check: the buy page must be there and
    // informed before OnCommandEx returns. The command has an empty value, so nothing follows the
    // equals sign.
    EXPECT_TRUE(PageGot("账号@买入="));
    EXPECT_EQ(view->GetTree().GetItemText(view->GetTree().GetSelectedItem()), "买入");
    // This notice closes the run, so the words compared next are complete.
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    EXPECT_EQ(Words(), (Lines{"PushInsert", "Money", "Order", "Match", "Hold"}));
    peers::PeerJson subscribe;
    // Index 0 is the PushInsert request, as the comparison above has established.
    ASSERT_TRUE(peers::PeerJson::Parse(server.ReceivedOf(peers::TestTradeServer::Kind::Request)[0].body, subscribe));
    EXPECT_EQ(subscribe.Str("account_mac"), "");
    ASSERT_NE(view->GetCache(), nullptr);
    EXPECT_EQ(view->GetCache()->MergedHolds().size(), 2u);
    EXPECT_EQ(view->GetCache()->Money().size(), 4u);
    // The banner of the shown view.
    const std::string banner = "标题=证券测试甲,您好! 您的购买力(港元1000000.00 人民币200000.00 美元50000.00)";
    bool found = false;
    // rfind with position 0 can match at the start alone, so this is a prefix test. The profit
    // figures that follow in the banner are left out of it.
    for (const std::string& line : parent.commands)
        found = found || line.rfind(banner, 0) == 0;
    EXPECT_TRUE(found) << (parent.commands.empty() ? "" : parent.commands.back());
    // The session id must not travel up to the parent in any command text.
    for (const std::string& line : parent.commands)
        EXPECT_EQ(line.find(account.GetData("session_id")), std::string::npos);
    EXPECT_EQ(std::count_if(parent.commands.begin(), parent.commands.end(),
                            [](const std::string& l) { return l.rfind("重新登入账号", 0) == 0; }),
              0);

    // A push reaches the page on the next tick.
    const size_t before = PageReceived().size();
    server.SendPush(3, "{\"MatchID\":\"900\",\"MatchQty\":\"100\",\"Market\":\"hk\",\"OrderSide\":\"Buy\","
                       "\"StockCode\":\"00700\",\"MatchPrice\":\"388.4\"}");
    // Waits for growth, not for a certain line, so the next check sees what the push itself
    // brought: 12, which is 15 without the bits 1 and 2.
    ASSERT_TRUE(RunUntil([&] { return PageReceived().size() > before; }));
    EXPECT_TRUE(PageGot("刷新通知@=12"));
}

TEST_F(MirrelViewTest, ARefusedQueryOrTheStatusAnswerAsksForANewLogin)
{
    // The third request is refused, so the chain must end there: Match and Hold are missing from
    // the words below.
    server.SetAnswer("Order", "{\"errno\":\"1\",\"message\":\"查询失败\"}");
    Start();
    ASSERT_TRUE(RunUntil([&] { return !parent.commands.empty() && parent.commands.back() == "重新登入账号=@" + stockId; }));
    EXPECT_EQ(Words(), (Lines{"PushInsert", "Money", "Order"}));

    // Without this the command left by the refused query would satisfy the next wait at once.
    parent.commands.clear();
    server.SendLinkDrop(802);
    ASSERT_TRUE(RunUntil([&] { return !parent.commands.empty() && parent.commands.back() == "重新登入账号=@" + stockId; }));

    // Both heard in one turn of the loop: one new login asked for.
    parent.commands.clear();
    CTradeStatusRequest status;
    // Calling the handler directly, twice and with no loop turn between, puts both answers ahead
    // of the view's reaction.
    view->OnResponse(&status);
    view->OnResponse(&status);
    // The condition is never true, so the loop turns for the full time and a second command would
    // have the chance to appear.
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(parent.commands, Lines{"重新登入账号=@" + stockId});
}

TEST_F(MirrelViewTest, TheMenuTree)
{
    Start();
    CTreeCtrlEx& tree = view->GetTree();
    EXPECT_EQ(tree.GetCount(), 14u);
    EXPECT_TRUE(Expanded(Item(CMirrelView::ePageQuery)));
    EXPECT_FALSE(Expanded(Item(CMirrelView::ePageSettings)));
    EXPECT_EQ(tree.GetItemText(tree.GetParentItem(Item(CMirrelView::ePageLog))), "设置");

    // The screen class sets the row height: "0" tall, "1"-"8" short, others leave it.
    struct Case {
        const char* screen;
        SHORT height;
    };
    for (const Case& c : {Case{"0", 40}, Case{"5", 20}, Case{"9", 33}, Case{"", 33}}) {
        SCOPED_TRACE(c.screen);
        // 33 is a height the view does not set itself. It shows that \"9\" and the empty value
        // leave the height alone, and it keeps the 20 of the case before from carrying over.
        tree.SetItemHeight(33);
        tree.DeleteAllItems();
        // Set through a temporary account, yet FillTreeFun sees the value: it is kept outside the
        // object. The last case leaves it empty.
        CTradeAccount().SetData("screen", c.screen);
        view->FillTreeFun();
        EXPECT_EQ(tree.GetItemHeight(), c.height);
    }

    // A parent item builds nothing when chosen; a click toggles it.
    CTradeView* buy = view->GetCurrentPage();
    tree.SelectItem(Item(CMirrelView::ePageSettings));
    EXPECT_EQ(view->GetCurrentPage(), buy);
    HTREEITEM settings = Item(CMirrelView::ePageSettings);
    POINT at {};
    // Searches down a fixed column for the label of the settings item. at.y doubles as the found
    // flag; a hit at y = 0 would leave it zero, but the next step, y = 2, is still in the same
    // row.
    for (int y = 0; y < 300 && !at.y; y += 2) {
        UINT flags = 0;
        if (tree.HitTest(POINT {40, y}, &flags) == settings && (flags & TVHT_ONITEMLABEL))
            at = POINT {40, y};
    }
    ASSERT_NE(at.y, 0);
    tree.ClientToScreen(&at);
    // The click handler takes no point, so the cursor itself must stand on the item, in screen
    // coordinates.
    SetCursorPos(at.x, at.y);
    EXPECT_EQ(view->OnTvnClickTree(), 0);
    EXPECT_TRUE(Expanded(settings));
    EXPECT_EQ(view->OnTvnClickTree(), 0);
    EXPECT_FALSE(Expanded(settings));

    // A leaf builds its page: the shared log and password pages with this
    // plug-in's ids.
    tree.SelectItem(Item(CMirrelView::ePagePassword));
    auto* password = dynamic_cast<futures::CJyFuturesPasswordWnd*>(view->GetCurrentPage());
    ASSERT_NE(password, nullptr);
    EXPECT_NE(password->GetDlgItem(2011), nullptr);
    EXPECT_EQ(CTestHooks::GetText(password->GetDlgItem(2003)), "修改密码");
    tree.SelectItem(Item(CMirrelView::ePageLog));
    CTradeView* log = view->GetCurrentPage();
    ASSERT_NE(dynamic_cast<futures::CJyFuturesLogWnd*>(log), nullptr);
    EXPECT_NE(log->GetDlgItem(2012), nullptr);

    // Pages jump: 5 is a parent (the right side empties), 99 is no item.
    EXPECT_EQ(PageCommand("跳转菜单", "99"), 1);
    EXPECT_EQ(view->GetCurrentPage(), log);
    EXPECT_EQ(PageCommand("跳转菜单", "5"), 1);
    EXPECT_EQ(view->GetCurrentPage(), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "查询");

    // Any other word from the parent switches to the page its value names.
    CCommand sell("其他", CCmdVal("卖出"), "");
    EXPECT_EQ(view->OnCommandEx(&parent, &sell), 1);
    EXPECT_TRUE(PageGot("其他@卖出=卖出"));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "卖出");
    // Unhandled page commands go up.
    EXPECT_EQ(PageCommand("下单", "x"), 1);
    EXPECT_EQ(parent.commands.back(), "下单=x@");
}

TEST_F(MirrelViewTest, BannerAndNoticeFlags)
{
    TStockMoneyRecord hkd;
    hkd.CurrencyNo = "HKD";
    hkd.Available = 1000;
    // Currencies without a record print as 0.00, as do figures the record leaves unset; 1000
    // prints as 1000.00.
    EXPECT_EQ(CMirrelView::FormatBanner("客户", {hkd}),
              "客户,您好! 您的购买力(港元1000.00 人民币0.00 美元0.00) 平仓盈亏(港元0.00 人民币0.00 美元0.00) "
              "持仓盈亏(港元0.00 人民币0.00 美元0.00)");

    Start();
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    int flags = 0;
    parent.commands.clear();
    view->OnNotify(flags);
    // The page hears even an empty notice, while the banner stays as it is.
    EXPECT_TRUE(PageGot("刷新通知@=0"));
    EXPECT_TRUE(parent.commands.empty());
    // Funds redraw the banner only while the view is shown.
    view->ShowWindow(SW_HIDE);
    flags = 1;
    view->OnNotify(flags);
    EXPECT_TRUE(parent.commands.empty());
    view->ShowWindow(SW_SHOW);
    view->OnNotify(flags);
    // Exactly one: the funds notice heard while hidden was dropped, not saved up for the moment
    // the view is shown.
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(parent.commands[0].rfind("标题=", 0), 0u);
}

TEST_F(MirrelViewTest, ADestroyedViewIsNeverNotified)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    // Taken before the view goes, because the cache outlives it and is used afterwards.
    CStockCache* cache = view->GetCache();
    ASSERT_NE(cache, nullptr);
    DestroyView();
    EXPECT_EQ(cache->Owner(), nullptr);
    // Gives the tick something to report, so it runs the path that would notify an owner.
    cache->QueuePush(2, "{\"OrderNo\":\"x\",\"StreamId\":\"1\"}");
    EXPECT_EQ(cache->OnTimer(), 1);
}

TEST_F(MirrelViewTest, ADealHeardBeforeTheHoldingsAnswerIsListedAndCountedOnce)
{
    // The server answers the holdings after the deal: they hold it.
    server.SetAnswer("Hold", "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[{\"Qty\":\"400\","
                             "\"QtyOnHold\":\"0\",\"Market\":\"hk\",\"Currency\":\"HKD\",\"StockCode\":\"00005\","
                             "\"StockName\":\"n\",\"AvgPrice\":\"62.500\"}]}}");
    // From here an answer waits until ReleaseAnswer, which lets the test place the push between
    // two answers.
    server.SetHoldAnswers(true);
    Start();
    // Answer everything up to the holdings query, which stays held.
    ASSERT_TRUE(RunUntil([&] {
        // A held answer implies a request was received, so Words() is not empty when back() is
        // read. Releasing one answer lets the chain send its next query.
        if (server.HeldCount() > 0 && Words().back() != "Hold")
            server.ReleaseAnswer();
        return !Words().empty() && Words().back() == "Hold" && server.HeldCount() == 1;
    }));
    CStockCache* cache = view->GetCache();
    ASSERT_NE(cache, nullptr);
    server.SendPush(3, "{\"MatchID\":\"901\",\"MatchQty\":\"400\",\"Market\":\"hk\",\"OrderSide\":\"Buy\","
                       "\"StockCode\":\"00005\",\"MatchPrice\":\"62.500\"}");
    // The push must be in the cache's queue before the holdings answer is released; otherwise the
    // order under test is not certain.
    ASSERT_TRUE(RunUntil([&] { return !cache->Queue().empty(); }));
    ASSERT_TRUE(server.ReleaseAnswer());
    // The deal answer (before the push) did not list it: it is kept.
    ASSERT_TRUE(RunUntil([&] {
        return PageGot("刷新通知@=15") &&
               std::any_of(cache->Deals().begin(), cache->Deals().end(), [](const TStockDealRecord& d) {
                   return d.matchId == "901";
               });
    }));
    // Leaves time for a late second count to show.
    RunUntil([] { return false; }, 400);
    std::vector<TStockHoldRecord> holds;
    cache->GetMergedHolds(holds);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].code, "00005");
    // The answer already holds the deal's 400 shares; adding the push again would give 800.
    EXPECT_EQ(holds[0].Qty, 400);
}

TEST_F(MirrelViewTest, ARefreshWhileTheChainRunsStartsNoSecondRun)
{
    server.SetHoldAnswers(true);
    Start();
    ASSERT_TRUE(RunUntil([&] {
        // Steps the chain as far as the orders query and stops with its answer held.
        if (server.HeldCount() > 0 && Words().back() != "Order")
            server.ReleaseAnswer();
        return !Words().empty() && Words().back() == "Order" && server.HeldCount() == 1;
    }));
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    view->OnCommandEx(&parent, &refresh);
    // Holding is switched off first so that answers to later queries pass straight through; the
    // loop then empties what is still held.
    server.SetHoldAnswers(false);
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    RunUntil([] { return false; }, 300);
    // A second run would have repeated Money and the queries after it.
    EXPECT_EQ(Words(), (Lines{"PushInsert", "Money", "Order", "Match", "Hold"}));
}

TEST_F(MirrelViewTest, RefreshRestartsTheChainAndShowRefreshesEverything)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    const size_t before = Words().size();
    CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
    view->OnCommandEx(&parent, &refresh);
    // Four more, not five: a refresh repeats the queries but not the PushInsert subscription.
    ASSERT_TRUE(RunUntil([&] { return Words().size() == before + 4; }));
    const Lines words = Words();
    EXPECT_EQ(Lines(words.begin() + std::ptrdiff_t(before), words.end()), (Lines{"Money", "Order", "Match", "Hold"}));

    auto* page = dynamic_cast<futures::CPlainPage*>(view->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    // No loop turn follows before the last check, so notices from the refresh cannot slip in and
    // the counts can be exact.
    const size_t got = page->Received().size();
    CCommand show("显示窗口", CCmdVal(), "");
    EXPECT_EQ(view->OnCommandEx(&parent, &show), 1);
    ASSERT_EQ(page->Received().size(), got + 1);
    EXPECT_EQ(page->Received().back(), "刷新通知@=15");
    CCommand hide("隐藏窗口", CCmdVal(), "");
    EXPECT_EQ(view->OnCommandEx(&parent, &hide), 1);
    EXPECT_EQ(page->Received().size(), got + 1);
}

TEST_F(MirrelViewTest, ThePasswordPageChangesTheStockPassword)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return PageGot("刷新通知@=15"); }));
    view->GetTree().SelectItem(Item(CMirrelView::ePagePassword));
    CTradeView* page = view->GetCurrentPage();
    ASSERT_NE(dynamic_cast<futures::CJyFuturesPasswordWnd*>(page), nullptr);
    CTestHooks::SetText(page->GetDlgItem(2004), kPassword);
    CTestHooks::SetText(page->GetDlgItem(2005), "newpass1");
    CTestHooks::SetText(page->GetDlgItem(2006), "newpass1");
    // Clears the recorded boxes, so the first one seen later belongs to this change.
    CTestHooks::Reset();
    // Keeps the answer back long enough to leave the page while the change is still under way.
    server.SetHoldAnswers(true);
    CTestHooks::Click(page->GetDlgItem(2010));
    ASSERT_TRUE(RunUntil([&] { return Words().back() == "ChangePassword" && server.HeldCount() == 1; }));
    peers::PeerJson body;
    ASSERT_TRUE(peers::PeerJson::Parse(server.ReceivedOf(peers::TestTradeServer::Kind::Request).back().body, body));
    // Both passwords go out as MD5 hex, not as typed.
    EXPECT_EQ(body.Str("new_password"), peers::FuturesBook::Md5Hex("newpass1"));
    EXPECT_EQ(body.Str("old_password"), peers::FuturesBook::Md5Hex(kPassword));

    // Another page before the answer: the page goes, the change does not.
    view->GetTree().SelectItem(Item(CMirrelView::ePageOrders));
    // Lets messages queued by the page switch run before the answer is released.
    core::MessageQueue::Instance().DispatchPending();
    server.SetHoldAnswers(false);
    server.ReleaseAnswer();
    ASSERT_TRUE(RunUntil([&] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "修改成功！");
    EXPECT_TRUE(CPasswordVerifier::Check(int(account.m_type), account.m_id, "newpass1"));
    // The verifier's knowledge is reached through static calls and would otherwise last into later
    // tests.
    CPasswordVerifier::Forget(int(account.m_type), account.m_id);
}

TEST_F(MirrelViewTest, TheListPagesFollowTheCache)
{
    Start();
    // Funds are an early answer in the chain, so the other lists may still be on their way at this
    // point.
    ASSERT_TRUE(RunUntil([&] { return view->GetCache() && !view->GetCache()->Money().empty(); }));
    RunUntil([] { return false; }, 300); // the chain's last answers and the rebuild
    CTreeCtrlEx& tree = view->GetTree();
    struct Case {
        int id;
        const char* item;
        bool isList;
    };
    for (const Case& c : {Case{CMirrelView::ePageOrders, "今日委托", true}, Case{CMirrelView::ePageDeals, "今日成交", true},
                          Case{CMirrelView::ePageCash, "币种信息", true}, Case{CMirrelView::ePageCancel, "撤单", true}}) {
        SCOPED_TRACE(c.item);
        tree.SelectItem(Item(c.id));
        // The cast succeeds for the real list pages alone; a recording page would give null.
        auto* page = dynamic_cast<CJyStockListPage*>(view->GetCurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), c.item);
        EXPECT_TRUE(page->IsWindowVisible());
    }
    // 币种信息 lists the cache's funds rows.
    tree.SelectItem(Item(CMirrelView::ePageCash));
    auto* cash = dynamic_cast<CJyStockQueryCashWnd*>(view->GetCurrentPage());
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->GetList().GetItemCount(), int(view->GetCache()->Money().size()));

    // 今日成交 takes a deal push on the next tick.
    tree.SelectItem(Item(CMirrelView::ePageDeals));
    auto* deals = dynamic_cast<CJyStockQueryDealWnd*>(view->GetCurrentPage());
    ASSERT_NE(deals, nullptr);
    const int rows = deals->GetList().GetItemCount();
    server.SendPush(3, "{\"MatchID\":\"901\",\"MatchQty\":\"100\",\"Market\":\"hk\",\"OrderSide\":\"Buy\","
                       "\"StockCode\":\"00700\",\"MatchPrice\":\"388.4\",\"MatchTime\":\"20991231235959\"}");
    ASSERT_TRUE(RunUntil([&] { return deals->GetList().GetItemCount() == rows + 1; }));
    // The deal's time lies at the end of 2099, so it is expected in the top row, newest first.
    EXPECT_EQ(deals->GetList().GetItemText(0, 1), "00700");
}

// The link drops while a box or dialog of the view is open, and whatever
// runs in that box's loop takes the view away: once the box ends, nothing
// of the view or its page is touched.
TEST_F(MirrelViewTest, TheLinkDropsWhileABoxOfTheViewIsOpen)
{
    // A working order to cancel.
    server.SetAnswer("Order", "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[{\"Market\":\"hk\","
                              "\"StockCode\":\"00700\",\"StockName\":\"n\",\"OSQty\":\"100\",\"OrderQty\":\"100\","
                              "\"MatchQty\":\"0\",\"StreamId\":\"1\",\"OrderNo\":\"7\",\"OrderSide\":\"Buy\","
                              "\"OrderStatus\":\"2\",\"OrderPrice\":\"10\",\"MatchPrice\":\"0\"}]}}");
    // Runs while the box is open. The status answer makes the view ask its parent for a new login,
    // the parent's takeAway destroys the view, and the wait ends when the pointer is null.
    auto dropTheLink = [this] {
        CTradeStatusRequest status;
        view->OnResponse(&status);
        EXPECT_TRUE(RunUntil([&] { return view == nullptr; }));
    };
    auto open = [this](int id) {
        view->GetTree().SelectItem(Item(id));
        return view->GetCurrentPage();
    };
    auto click = [](CWnd* page, UINT id) { CTestHooks::Click(CTestHooks::FindControl(page, id)); };
    const TAskCase cases[] = {
        {"交易解锁", EAsk::Dialog, [&] { PageCommand("解锁", ""); }},
        {"修改密码", EAsk::Box, [&] { click(open(CMirrelView::ePagePassword), 2010); }},
        {"全部撤单", EAsk::BoxYes, [&] { click(open(CMirrelView::ePageCancel), CJyStockCancelWnd::IDC_CANCEL_ALL); }},
        {"撤单询问", EAsk::Box, [&] {
             auto* orders = dynamic_cast<CJyStockListPage*>(open(CMirrelView::ePageOrders));
             ASSERT_NE(orders, nullptr);
             // The one row is the working order set as the server's answer above; the double click
             // needs it in the list.
             ASSERT_TRUE(RunUntil([&] { return orders->GetList().GetItemCount() == 1; }));
             CTestHooks::DoubleClickCell(&orders->GetList(), 0, 0);
         }},
        {"导出", EAsk::SaveAs, [&] { click(open(CMirrelView::ePageCash), CJyStockListPage::IDC_EXPORT); }},
        {"结算单日期", EAsk::Box, [&] {
             CWnd* settle = open(CMirrelView::ePageSettlement);
             // A year alone is not a full date, so the query brings up a box.
             CTestHooks::SetText(CTestHooks::FindControl(settle, CJyStockSettleWnd::IDC_DATE), "2019");
             click(settle, CJyStockSettleWnd::IDC_QUERY);
         }},
    };
    // Set once for all cases, since the parent stays while the views come and go.
    parent.takeAway = [this] { DestroyView(); };
    for (const TAskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the view from SetUp; the later ones find null, left by the case
        // before, and need a new one.
        if (!view) {
            view = new TestView;
            ASSERT_TRUE(view->CreateView(&parent));
            view->MoveWindow(0, 0, 900, 300, TRUE);
            view->ShowWindow(SW_SHOW);
        }
        Start();
        // The start-up queries must be over, so the box opens on a view at rest.
        ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));
        CTestHooks::Reset();
        // Must be armed before the action: opening the box blocks inside its own loop, and this is
        // what drops the link and ends it.
        AnswerNextAsk(c.how, dropTheLink, home.File("cash.xls"));
        c.open();
        // open() has returned, so the code behind the box has already run with its view and page
        // deleted.
        EXPECT_EQ(view, nullptr);
        // One ask per case: after the view is gone, no further box may follow.
        EXPECT_EQ(AsksShown(c.how), 1u);
    }
}
