// The trade parameters dialog: its tabs and hints, "全部复位" and "确定" per
// tab with the timers that wait for the server, on the virtual clock.

#include "tests/futures/ParamFixture.h"

#include "platform/qt/TabCtrl.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/ParamDlg.h"
#include "trade/futures/StopLossSetRequest.h"
#include "trade/futures/TradeConfig.h"

#include <gtest/gtest.h>

using namespace futures;

namespace {

// Drives the dialog against a fake server that holds each request until the test answers it, on a
// clock that moves only when told to. Run opens the dialog and hands it to the test's lambda,
// which selects tabs, presses buttons, answers requests and calls Tick to let the dialog's timers
// notice. The order matters: a request has to be answered before the Tick that is meant to see it.
// The value Run returns tells whether the dialog closed itself with IDOK or was still open at the
// end.
class ParamDlgTest : public ParamFixture {
protected:
    void SetUp() override
    {
        ParamFixture::SetUp();
        // Without automatic advance no timer fires between two steps, so a test can check the
        // waiting state before and after a Tick.
        scope.Loop().SetAutoAdvance(false);
        BuildMarket();
    }

    // Runs the dialog; `act` drives it once it is up; the result it ended with.
    INT_PTR Run(const std::function<void(CParamDlg&)>& act, const TFlavour& flavour = TFlavour::Futures())
    {
        CParamDlg dialog(nullptr, flavour);
        dialog.m_account = account;
        // Queued before DoModal because that call blocks. IDCANCEL applies only if `act` leaves
        // the dialog open, which is how the tests tell "still open" from "closed by 确定".
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) { act(dialog); });
        return dialog.DoModal();
    }
    static CWnd* Item(CParamDlg& d, UINT id) { return CTestHooks::FindControl(&d, id); }
    static void Select(CParamDlg& d, int index)
    {
        auto* tab = static_cast<CTabCtrl*>(Item(d, IDC_PARAM_TAB));
        // SetCurSel alone sends no TCN_SELCHANGE, so the notice is sent by hand below. Handling it
        // also starts the chosen page again, which puts a new reading request on the server for
        // pages that load from it.
        tab->SetCurSel(index);
        NMHDR header;
        header.hwndFrom = tab->GetSafeHwnd();
        header.idFrom = IDC_PARAM_TAB;
        header.code = TCN_SELCHANGE;
        d.SendMessage(WM_NOTIFY, IDC_PARAM_TAB, reinterpret_cast<LPARAM>(&header));
    }
    // A click on the dialog's button, as the user's (nothing while it is disabled).
    static void Press(CParamDlg& d, UINT id) { CTestHooks::Click(Item(d, id)); }
    static bool OkEnabled(CParamDlg& d) { return Item(d, IDC_PARAM_OK)->IsWindowEnabled() != FALSE; }
    // One look of the dialog's timers.
    void Tick() { scope.Advance(CParamDlg::kTimerPeriod); }
    // Answers every reading request the pages sent when the dialog opened.
    void AnswerLoads()
    {
        // "0" marks a reading request here, while "确定" sends "1" and "全部复位" sends "2". Each lookup
        // may find nothing, as when only one page was started again, and is then skipped.
        if (auto* r = server.Find<CStopLossSetRequest>("0"))
            server.Answer(r, FakeFuturesServer::Ok("{\"loss1\":\"2\",\"price1\":\"0\",\"order1\":\"3\","
                                                   "\"loss2\":\"2\",\"price2\":\"0\",\"order2\":\"3\"}"));
        // An empty list still leaves rows to pick: the tests below find HSI in row 0 after this
        // answer, so the rows do not depend on it.
        if (auto* r = server.Find<COverpricedSetRequest>("0"))
            server.Answer(r, FakeFuturesServer::Ok("{\"price_type\":\"0\",\"list\":[]}"));
        if (auto* r = server.Find<CAutoStopLossSetRequest>("0"))
            server.Answer(r, FakeFuturesServer::Ok("{\"list\":[]}"));
    }
};

} // namespace

TEST_F(ParamDlgTest, FourTabsWithTheirHintsAndEveryPageStarted)
{
    Run([&](CParamDlg& d) {
        std::string caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption, "交易参数设置");
        auto* tab = static_cast<CTabCtrl*>(Item(d, IDC_PARAM_TAB));
        EXPECT_EQ(tab->GetItemCount(), 4);
        EXPECT_EQ(d.GetCurrentTab(), 0);
        // Checked before any tab is chosen: opening the dialog alone has already made each of the
        // three server-backed pages ask once.
        EXPECT_EQ(server.Count<CStopLossSetRequest>(), 1u);
        EXPECT_EQ(server.Count<COverpricedSetRequest>(), 1u);
        EXPECT_EQ(server.Count<CAutoStopLossSetRequest>(), 1u);
        const char* hints[] = {"提示：以上设置仅对交易页面有效，快捷操作和止损止盈无效。", "提示：以上设置仅对止损止盈有效。",
                               "提示：“价位”设置是设置每个合约最小变动价位的跳动点数。", ""};
        // Going down from 3 makes the first choice a real change, as the dialog opens on tab 0. It
        // also ends on page 0, the one measured below.
        for (int i = 3; i >= 0; --i) {
            Select(d, i);
            EXPECT_EQ(CTestHooks::GetText(Item(d, IDC_PARAM_HINT)), hints[i]) << i;
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(d.GetPage(p)->IsWindowVisible() != 0, p == i) << i << " " << p;
        }
        // One request came from opening the dialog and one from choosing tab 1 in the loop, which
        // makes 2.
        EXPECT_EQ(server.Count<CStopLossSetRequest>(), 2u) << "choosing a tab starts its page again";
        EXPECT_STREQ(d.GetPage(0)->GetPageClassName(), "CJyHalvaneSettingWnd");
        // Laid out from the bottom: the buttons, the hint beside them, the
        // pages and the tab control above, nothing overlapping.
        CRect client, ok, reset, hintRect, page, tabRect;
        d.GetClientRect(&client);
        // GetWindowRect gives screen coordinates, so each rectangle is converted before it is
        // compared with the client area.
        auto place = [&](CWnd* wnd, CRect& rect) {
            wnd->GetWindowRect(&rect);
            d.ScreenToClient(&rect);
        };
        place(Item(d, IDC_PARAM_OK), ok);
        place(Item(d, IDC_PARAM_RESET), reset);
        place(Item(d, IDC_PARAM_HINT), hintRect);
        place(d.GetPage(0), page);
        place(Item(d, IDC_PARAM_TAB), tabRect);
        EXPECT_EQ(ok.right, client.right - 23);
        EXPECT_EQ(ok.bottom, client.bottom - 3);
        EXPECT_EQ(reset.right, ok.left - 10);
        EXPECT_EQ(hintRect.left, 10);
        EXPECT_LE(hintRect.right, reset.left);
        // A left edge of 8 together with a width of the client area less 16 leaves 8 pixels on
        // either side.
        EXPECT_EQ(page.TopLeft(), CPoint(8, 26));
        EXPECT_EQ(page.bottom, ok.top - 8);
        // The tab control ends 5 pixels above the button and the page 8 above it, so the control's
        // frame shows 3 pixels below the page.
        EXPECT_EQ(tabRect.bottom, ok.top - 5);
        EXPECT_EQ(page.Width(), client.Width() - 16);
        auto* hint = dynamic_cast<CStaticEx*>(Item(d, IDC_PARAM_HINT));
        ASSERT_NE(hint, nullptr);
        // A COLORREF keeps red in its lowest byte, so 255 is full red with no green or blue.
        EXPECT_EQ(hint->GetShownColor(), COLORREF(255)) << "red";
    });
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_EQ(CTestHooks::ModalDialogs()[0].templateId, 12056u);
}

TEST_F(ParamDlgTest, CfdBuildShowsOnlyTheTradeInterfaceTabButStartsAllFour)
{
    Run([&](CParamDlg& d) {
        // Only the tab is missing for the other three pages: they are still created and still send
        // their requests, as the counts below show.
        EXPECT_EQ(static_cast<CTabCtrl*>(Item(d, IDC_PARAM_TAB))->GetItemCount(), 1);
        EXPECT_EQ(server.Count<CStopLossSetRequest>(), 1u);
        EXPECT_EQ(server.Count<COverpricedSetRequest>(), 1u);
        EXPECT_EQ(server.Count<CAutoStopLossSetRequest>(), 1u);
        const char* names[] = {"CJyCFDTradeSettingWnd", "CJyCFDStopLossWnd", "CJyCFDAutoStopLossWnd",
                               "CJyCFDOverpricedWnd"};
        const UINT templates[] = {5074, 5075, 5061, 5076};
        for (int p = 0; p < 4; ++p) {
            EXPECT_STREQ(d.GetPage(p)->GetPageClassName(), names[p]);
            EXPECT_EQ(d.GetPage(p)->GetTemplateId(), templates[p]);
        }
        // Tab 0 is the current one, and its "确定" needs no server answer, so the dialog ends here
        // with IDOK.
        Press(d, IDC_PARAM_OK);
    }, TFlavour::Cfd());
    ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
    EXPECT_EQ(CTestHooks::ModalDialogs()[0].templateId, 5062u);
    EXPECT_EQ(CTestHooks::ModalDialogs()[0].result, IDOK);
    // DefaultPath takes no flavour, so finding content there shows that this build saves to the
    // same file as the futures one.
    EXPECT_FALSE(MarketFixture::Slurp(CTradeConfig::DefaultPath()).empty()) << "the shared TradeConfig.xml";
}

TEST_F(ParamDlgTest, ResetAsksPerTabAndCancelChangesNothing)
{
    const char* questions[] = {"恢复默认交易界面设置，是否确认", "恢复默认止损止盈设置，是否确认",
                               "删除所以品种的自动止损止盈设置，是否确认", "删除所以品种的超价设置，是否确认"};
    Run([&](CParamDlg& d) {
        // Settles the requests sent on opening, before the loop chooses tabs and causes new ones.
        AnswerLoads();
        for (int i = 0; i < 4; ++i) {
            Select(d, i);
            // Choosing the tab has started its page again, so the new reading request is answered
            // before the reset is tried.
            AnswerLoads();
            const int before = server.committed;
            // The answer has to be queued before the press, because the question box is modal and
            // opens inside the click.
            CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
            Press(d, IDC_PARAM_RESET);
            ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
            const auto& box = CTestHooks::MessageBoxes().back();
            EXPECT_EQ(box.text, questions[i]);
            EXPECT_EQ(box.caption, "确认");
            EXPECT_EQ(box.type, UINT(MB_OKCANCEL));
            // Refusing the question must leave the count of committed requests as it was, on each
            // tab.
            EXPECT_EQ(server.committed, before) << i;
        }
        EXPECT_TRUE(MarketFixture::Slurp(CTradeConfig::DefaultPath()).empty()) << "nothing saved";

        // The loop ended on tab 3, so this confirmed reset concerns the over-price settings and
        // sends their request "2".
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        Press(d, IDC_PARAM_RESET);
        EXPECT_NE(server.Find<COverpricedSetRequest>("2"), nullptr);
        Select(d, 1);
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        Press(d, IDC_PARAM_RESET);
        EXPECT_NE(server.Find<CStopLossSetRequest>("2"), nullptr);
    });
}

TEST_F(ParamDlgTest, OkOnTheTradeInterfaceTabSavesAndClosesAtOnce)
{
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  // No Select is needed, as the dialog opens on tab 0. Nor is a Tick: this tab
                  // saves locally and has no answer to wait for.
                  CTestHooks::ChooseItem(CTestHooks::FindControl(d.GetPage(0), IDC_SET_PRICE_TYPE), 1);
                  Press(d, IDC_PARAM_OK);
              }),
              IDOK);
    // Load is called after the dialog has gone, so the 1 is the saved choice and not the state of
    // a control.
    EXPECT_EQ(CTradeConfig::Load().priceType, 1);
}

TEST_F(ParamDlgTest, OkOnTheStopLossTabWaitsForASuccessfulAnswer)
{
    // A success within the next tick closes with IDOK, "确定" enabled again.
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 1);
                  AnswerLoads();
                  Press(d, IDC_PARAM_OK);
                  EXPECT_FALSE(OkEnabled(d));
                  // This tick finds no answer yet. It must neither close the dialog nor give the
                  // button back.
                  Tick();
                  EXPECT_FALSE(OkEnabled(d)) << "still waiting";
                  // The answer alone changes nothing in the dialog; the next Tick sees it, enables
                  // "确定" and ends with IDOK.
                  server.Answer(server.Find<CStopLossSetRequest>("1"), FakeFuturesServer::Ok());
                  Tick();
                  EXPECT_TRUE(OkEnabled(d));
              }),
              IDOK);

    // Enter is "确定": the rules go out first, and not again while waiting.
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 1);
                  AnswerLoads();
                  const int before = server.committed;
                  // Enter reaches a dialog as this WM_COMMAND. Sending it directly bypasses the
                  // disabled button, which a click would respect, so the second message shows that
                  // the handler itself refuses to send twice.
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  EXPECT_EQ(server.committed, before + 1);
                  server.Answer(server.Find<CStopLossSetRequest>("1"), FakeFuturesServer::Ok());
                  Tick();
              }),
              IDOK);

    // A refused input or a failed answer gives "确定" back; a later load's
    // success does not close the dialog.
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 1);
                  AnswerLoads();
                  // An empty count is refused by the page. The button has to come back after a
                  // tick, or the user could not correct the input and try again.
                  SetText(d.GetPage(1), IDC_LOSS_COUNT, "");
                  Press(d, IDC_PARAM_OK);
                  Tick();
                  EXPECT_TRUE(OkEnabled(d));
                  SetText(d.GetPage(1), IDC_LOSS_COUNT, "3");
                  Press(d, IDC_PARAM_OK);
                  // A failed answer ends the wait without closing the dialog, so the button is
                  // enabled and the input can be sent again.
                  server.Answer(server.Find<CStopLossSetRequest>("1"), FakeFuturesServer::Error(-1, "保存失败"));
                  Tick();
                  EXPECT_TRUE(OkEnabled(d));
                  // Choosing the tab again sends a new reading request, and its success must not
                  // be taken for that of the failed save. The dialog therefore stays open and the
                  // run ends with the queued IDCANCEL.
                  Select(d, 1);
                  AnswerLoads();
                  Tick();
              }),
              IDCANCEL);
}

TEST_F(ParamDlgTest, OkOnTheOverPriceTabSendsOnlyAChange)
{
    // Nothing changed since the settings came: closes at once, nothing sent.
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 3);
                  AnswerLoads();
                  // With no change there is no answer to wait for, so the dialog closes in the
                  // press itself, without a Tick.
                  Press(d, IDC_PARAM_OK);
                  EXPECT_EQ(server.Find<COverpricedSetRequest>("1"), nullptr);
              }),
              IDOK);

    // A spin: the change goes out; an error gives the button back, a success closes.
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 3);
                  AnswerLoads();
                  CParamTab* page = d.GetPage(3);
                  // A spin acts on the picked row, so HSI in row 0 is picked first.
                  CTestHooks::PickCell(CTestHooks::FindControl(page, IDC_OVER_LIST), 0);
                  // A delta of -1 raises the buy value by one, from 1 to the "2" expected in loss1
                  // below.
                  Spin(page, IDC_OVER_BUY_SPIN, -1);
                  Press(d, IDC_PARAM_OK);
                  auto* apply = server.Find<COverpricedSetRequest>("1");
                  // If no request went out, this leaves the lambda with the dialog still open, and
                  // the IDOK expected from Run fails as well.
                  ASSERT_NE(apply, nullptr);
                  EXPECT_EQ(apply->commodity, "HSI");
                  EXPECT_EQ(apply->loss1, "2");
                  EXPECT_FALSE(OkEnabled(d));
                  server.Answer(apply, FakeFuturesServer::Error(-1, "失败"));
                  Tick();
                  EXPECT_TRUE(OkEnabled(d));
                  // After the error the change is made again from the start, and a new request "1"
                  // has to go out. This time the success closes the dialog on the next tick.
                  CTestHooks::PickCell(CTestHooks::FindControl(page, IDC_OVER_LIST), 0);
                  Spin(page, IDC_OVER_BUY_SPIN, -1);
                  Press(d, IDC_PARAM_OK);
                  server.Answer(server.Find<COverpricedSetRequest>("1"), FakeFuturesServer::Ok());
                  Tick();
              }),
              IDOK);
}

TEST_F(ParamDlgTest, OkOnTheAutoStopLossTabSendsTypedValues)
{
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 2);
                  AnswerLoads();
                  CParamTab* page = d.GetPage(2);
                  CTestHooks::PickCell(CTestHooks::FindControl(page, IDC_AUTO_LIST), 0);
                  // The value is only typed, with no spin or other step to apply it, so "确定"
                  // itself has to collect it from the field.
                  SetText(page, IDC_AUTO_LOSS, "6");
                  Press(d, IDC_PARAM_OK);
                  auto* send = server.Find<CAutoStopLossSetRequest>("1");
                  ASSERT_NE(send, nullptr);
                  // Joining the three fields checks them at once: commodity "HSI", side "B" for
                  // the buy row 0, and the typed "6".
                  EXPECT_EQ(send->commodity + send->side + send->loss1, "HSIB6");
                  server.Answer(send, FakeFuturesServer::Ok());
                  Tick();
              }),
              IDOK);
}
