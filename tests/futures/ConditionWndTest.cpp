/*
 * Tests the condition list window between the account's cache and the test trade server: the order
 * and wording of its rows, which buttons act in which state, how the selection survives a reload
 * and how pushes change it. All tests but the last put rows straight into the cache with Load and
 * then read the message boxes or the CondUpdate requests the server received. The last one saves a
 * condition through the dialog and lets the server's pushes travel through ViewStandIn and the
 * cache tick to the list.
 */
#include "engine/Command.h"
#include "platform/core/WinApi.h"
#include "tests/futures/CondWindowsFixture.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/OrderLog.h"
#include "trade/futures/PushInsertRequest.h"
#include "trade/futures/QueryPushRequest.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/JyFuturesConditionWnd.h"
#include "trade/futures/condition/OrderTermDlg.h"

#include <memory>

using namespace futures;

namespace {

// One condition as the server would list it. Tests brace-initialise the first three members by
// position, as in {"7", "0", "2026-12-17 09:00:03"}, so their order must stay. The defaults make a
// price condition (>= 3500) that buys one lot to open, with no spreads, good for the day.
struct Cond {
    std::string id, state, insert;
    std::string type = "0", priceType = "1", compare = "1", price = "3500", time = "";
    std::string direct = "B", offset = "O", vol = "1", orderType = "对手价";
    std::string stop = "0", profit = "0", floating = "0", tif = "0";

    // Values go in unescaped, so they must not contain quotes or backslashes.
    std::string Json() const
    {
        return "{\"CondId\":\"" + id + "\",\"Name\":\"美原油2701\",\"Commodity\":\"CL\",\"Contract\":\"2701\","
               "\"Direct\":\"" + direct + "\",\"Offset\":\"" + offset + "\",\"OrderType\":\"" + orderType +
               "\",\"OrderVol\":\"" + vol + "\",\"InsertTime\":\"" + insert + "\",\"TriggerTime\":\"\","
               "\"CondState\":\"" + state + "\",\"CondType\":\"" + type + "\",\"CondPriceType\":\"" + priceType +
               "\",\"CondCondition\":\"" + compare + "\",\"CondPrice\":\"" + price + "\",\"CondTime\":\"" + time +
               "\",\"Remark\":\"\",\"StopPrice\":\"" + stop + "\",\"ProfitPrice\":\"" + profit +
               "\",\"FloatPrice\":\"" + floating + "\",\"TimeInForce\":\"" + tif + "\"}";
    }
};

// Stands in for the futures view: listens to the account's pushes, queues
// them on the cache and tells the list of every change, as the view's page
// does with "刷新通知".
class ViewStandIn : public CRequestDelegate, public CCacheOwner {
public:
    explicit ViewStandIn(CJyFuturesConditionWnd& list) : m_list(list) {}
    // Copies by length, so the text need not end in a null. The push is just queued here; the list
    // sees it after a later cache tick has applied it and called OnNotify.
    void OnResponseEx(const int& kind, char* text, int length) override
    {
        if (cache && text)
            cache->QueuePush(kind, std::string(text, size_t(length)));
    }
    void OnNotify(int& flags) override
    {
        CCommand command("刷新通知", CCmdVal(std::to_string(flags)), "");
        m_list.OnCommandEx(this, &command);
    }
    // Set by the test after construction, because GetCache itself takes the view as its argument;
    // pushes before that are dropped.
    CHalvaneCache* cache = nullptr;

private:
    CJyFuturesConditionWnd& m_list;
};

class ConditionWndTest : public CondWindowsFixture {
protected:
    void SetUp() override
    {
        CondWindowsFixture::SetUp();
        SetQuote("CL01", 3850, 3849, 3851, 1);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 700, 200), nullptr, 0));
        frame.ShowWindow(SW_SHOW);
        list = std::make_unique<CJyFuturesConditionWnd>();
        list->m_account = futuresAccount;
        ASSERT_TRUE(list->CreateView(&frame));
        list->SetWindowPos(nullptr, 0, 0, 700, 200, SWP_NOZORDER);
        list->ShowWindow(SW_SHOW);
    }
    // Also runs when an ASSERT in SetUp failed, hence the checks for a missing list or frame. The
    // list goes before its parent frame, and both before the base class releases the quote store.
    void TearDown() override
    {
        if (list)
            list->DestroyWindow();
        list.reset();
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        CondWindowsFixture::TearDown();
    }

    // Replaces the cache's contents rather than adding to them, since FreshCache empties it first.
    // A second call therefore acts as a reload.
    void Load(const std::vector<Cond>& rows)
    {
        std::vector<std::string> json;
        for (const Cond& row : rows)
            json.push_back(row.Json());
        ASSERT_TRUE(FreshCache()->LoadConditions(ListAnswer(json)));
        list->StartUp();
    }

    CWnd* Button(UINT id) { return CTestHooks::FindControl(list.get(), id); }
    void Press(UINT id) { CTestHooks::Click(Button(id)); }
    void Pick(int row) { CTestHooks::PickCell(&list->List(), row, 0); }
    std::string LastBox() const
    {
        const auto& boxes = CTestHooks::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    // Waits for the server to receive one more state change; its body.
    std::string NextUpdate(size_t before)
    {
        // The caller must count before pressing the button; counted afterwards, the update could
        // already be included and the wait would fail. The empty string returned then makes the
        // caller's search for the expected text fail too.
        if (!RunUntil([&] { return Sent("CondUpdate").size() > before; }))
            return std::string();
        return Sent("CondUpdate").back().body;
    }

    CWnd frame;
    std::unique_ptr<CJyFuturesConditionWnd> list;
};

TEST_F(ConditionWndTest, ListsTheCacheNewestFirstWithoutDeletedConditions)
{
    Cond early{"1", "0", "2026-12-17 09:30:01"};
    early.priceType = "2";
    // A floating value without a stop or profit spread leaves the spread column empty.
    early.floating = "3";
    // Has the latest insert time, so it would be the top row if deleted conditions were listed.
    Cond deleted{"2", "2", "2026-12-17 11:00:00"};
    Cond late{"3", "3", "2026-12-17 10:02:00"};
    late.type = "1";
    late.time = "14:00:00";
    late.direct = "S";
    late.offset = "C";
    late.vol = "2";
    late.stop = "5";
    late.floating = "2";
    late.profit = "8";
    late.tif = "1";
    Load({early, deleted, late});

    ASSERT_EQ(list->List().GetItemCount(), 2);
    const std::vector<std::string> first = {"暂停", "(服务器)CL2701 时间到达 14:00:00", "对手价", "卖平 2手", "5 / 2 / 8", "",
                                            "", "永久", "2026-12-17 10:02:00", "", "3", ""};
    const std::vector<std::string> second = {"未触发", "(服务器)CL2701 买一价 >= 3500", "对手价", "买开 1手", "", "",
                                             "", "当日", "2026-12-17 09:30:01", "", "1", ""};
    // The expected rows hold 12 cells each, so kColumnCount must not grow past 12 without
    // extending them.
    for (int column = 0; column < CJyFuturesConditionWnd::kColumnCount; ++column) {
        EXPECT_EQ(list->List().GetItemText(0, column), first[size_t(column)]) << column;
        EXPECT_EQ(list->List().GetItemText(1, column), second[size_t(column)]) << column;
    }
    EXPECT_EQ(list->List().GetColumnText(4), "止损价差/浮动/止盈价差");
    EXPECT_EQ(list->CellText(5, 0), "") << "rows beyond the records are empty";
}

TEST_F(ConditionWndTest, ButtonsActOnlyOnASelectedConditionInAStateThatAllowsIt)
{
    Load({{"7", "0", "2026-12-17 09:00:03"}, {"8", "1", "2026-12-17 09:00:02"}, {"9", "3", "2026-12-17 09:00:01"}});
    const char* const kNone = "请先选中合约再操作";
    const char* const kState = "当前状态不允许操作";
    // Exactly one of box and state is set: a press is either refused with a box or sends a state.
    // Pause sends 3 for a waiting condition and 0 for a paused one.
    struct Case {
        int row; // -1: none selected
        UINT button;
        const char* box;   // the refusal, or null
        const char* state; // the state sent, or null
    } const cases[] = {
        {-1, IDC_COND_PAUSE, kNone, nullptr},   {-1, IDC_COND_MODIFY, kNone, nullptr},
        {-1, IDC_COND_DELETE, kNone, nullptr},  {-1, IDC_COND_TRIGGER, kNone, nullptr},
        {1, IDC_COND_PAUSE, kState, nullptr},   {1, IDC_COND_MODIFY, kState, nullptr},
        {1, IDC_COND_TRIGGER, kState, nullptr}, {1, IDC_COND_DELETE, nullptr, "2"},
        {0, IDC_COND_PAUSE, nullptr, "3"},      {2, IDC_COND_PAUSE, nullptr, "0"},
        {0, IDC_COND_TRIGGER, nullptr, "4"},    {0, IDC_COND_DELETE, nullptr, "2"},
    };
    // The cases rely on a press leaving the cached rows as they were: row 0 is paused, triggered
    // and deleted in turn, yet must still open as condition 7 at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.button));
        // Index -1 addresses all rows, which clears what the previous case left selected.
        list->List().SetItemState(-1, 0, LVIS_SELECTED);
        if (c.row >= 0) {
            Pick(c.row);
            ASSERT_EQ(list->SelectedRow(), c.row);
            EXPECT_EQ(CTestHooks::GetText(Button(IDC_COND_PAUSE)), c.row == 2 ? "启动" : "暂停");
        }
        const size_t boxes = CTestHooks::MessageBoxes().size();
        const size_t updates = Sent("CondUpdate").size();
        Press(c.button);
        if (c.box) {
            ASSERT_EQ(CTestHooks::MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(LastBox(), c.box);
        } else {
            // A refusal shows its box during the press, but a request has to reach the server
            // first, hence the wait.
            const std::string body = NextUpdate(updates);
            EXPECT_NE(body.find("\"cond_id\":\"" + list->CellText(c.row, 10) + "\",\"cond_state\":" + c.state),
                      std::string::npos)
                << body;
        }
        // A sent pause or resume drops the selection, so even the button that read 启动 for row 2
        // goes back to 暂停.
        if (c.button == IDC_COND_PAUSE && !c.box) {
            EXPECT_EQ(CTestHooks::GetText(Button(IDC_COND_PAUSE)), "暂停");
            EXPECT_EQ(list->SelectedRow(), -1);
        }
    }

    // 修改 opens the condition dialog on the selected condition.
    Pick(0);
    std::string opened;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) { opened = static_cast<COrderTermDlg&>(d).m_condId; });
    Press(IDC_COND_MODIFY);
    ASSERT_FALSE(CTestHooks::ModalDialogs().empty());
    EXPECT_EQ(CTestHooks::ModalDialogs().back().templateId, UINT(IDD_ORDER_TERM));
    EXPECT_EQ(opened, "7");
}

TEST_F(ConditionWndTest, ARefusedStateChangeShowsTheServersMessage)
{
    // Condition 77 is in the client's cache but not in the server's book, so the list allows the
    // trigger and the server refuses it.
    Load({{"77", "0", "2026-12-17 09:00:03"}});
    Pick(0);
    const size_t boxes = CTestHooks::MessageBoxes().size();
    Press(IDC_COND_TRIGGER);
    ASSERT_TRUE(RunUntil([&] { return CTestHooks::MessageBoxes().size() > boxes; }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, "条件单不存在：77");
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "提示");
    EXPECT_EQ(CTestHooks::MessageBoxes().back().type, 48u);
}

TEST_F(ConditionWndTest, TheSelectionFollowsTheConditionAcrossReloads)
{
    Load({{"1", "0", "2026-12-17 09:00:02"}, {"2", "0", "2026-12-17 09:00:01"}});
    Pick(1);
    ASSERT_EQ(list->CellText(list->SelectedRow(), 10), "2");
    // A newer condition comes in on top: the selection moves with "2".
    Load({{"1", "0", "2026-12-17 09:00:02"}, {"2", "0", "2026-12-17 09:00:01"}, {"3", "0", "2026-12-17 09:00:03"}});
    // Condition 3 is the newest and pushes 2 from row 1 to row 2; a selection kept by row number
    // would now point at condition 1.
    ASSERT_EQ(list->SelectedRow(), 2);
    EXPECT_EQ(list->CellText(list->SelectedRow(), 10), "2");
    const size_t before = Sent("CondUpdate").size();
    // Shows that the button acts on the condition that was followed, not on the row first picked.
    Press(IDC_COND_DELETE);
    EXPECT_NE(NextUpdate(before).find("\"cond_id\":\"2\""), std::string::npos);
    // The selected condition gone: nothing stays selected.
    Load({{"1", "0", "2026-12-17 09:00:02"}});
    EXPECT_EQ(list->SelectedRow(), -1);
}

TEST_F(ConditionWndTest, ASavedConditionAndItsPauseArriveThroughThePushes)
{
    ViewStandIn view(*list);
    view.cache = CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), futuresAccount, &view);
    view.cache->Reset();
    // The cache tick of this test's loop.
    SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
    list->Reload();
    ASSERT_EQ(list->List().GetItemCount(), 0);
    // The subscription must succeed and the listener be in place before the dialog saves, or the
    // push for the new condition could be missed. The listener is committed through the view so
    // that its answers reach OnResponseEx.
    auto* subscribe = new CPushInsertRequest;
    subscribe->m_account = futuresAccount;
    ASSERT_TRUE(Commit(subscribe));
    auto* listener = new CQueryPushRequest;
    listener->m_account = futuresAccount;
    view.CommitRequest(listener);

    // Opened over the list, as the order ticket does.
    COrderTermDlg dialog(&frame);
    dialog.m_account = futuresAccount;
    dialog.m_contractCode = "CL2701";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ASSERT_TRUE(RunUntil([&] { return !TextOf(d, IDC_TERM_CONTRACT).empty(); }));
        ClickOn(d, IDC_TERM_ADVANCED);
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3860");
        // Counted before the click, so that the wait below ends on the answer to this order and
        // not on an earlier one.
        const size_t answers = COrderLog::Answers().size();
        ClickOn(d, IDOK);
        ASSERT_TRUE(RunUntil([&] { return COrderLog::Answers().size() > answers; }));
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The kind-8 push reaches the list with the next cache tick.
    ASSERT_TRUE(RunUntil([&] { return list->List().GetItemCount() == 1; }));
    EXPECT_EQ(list->List().GetItemText(0, 0), "未触发");
    EXPECT_EQ(list->List().GetItemText(0, 1), "(服务器)CL2701 最新价 >= 3860");

    Pick(0);
    Press(IDC_COND_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return list->List().GetItemText(0, 0) == "暂停"; }));
    // Pausing cleared the selection, so the row is picked again before the button's text is read.
    Pick(0);
    EXPECT_EQ(CTestHooks::GetText(Button(IDC_COND_PAUSE)), "启动");
    // The view is a local of this test, so its requests are cancelled before it goes out of scope.
    view.CancelAllRequest();
}

} // namespace
