/*
 * Opens the condition dialog, the stop-loss dialog and the condition list on sample data and saves
 * pictures of them as PNG files. Nothing compares the pictures: the assertions just check that the
 * windows get as far as the grab and that it succeeds. The dialogs are filled by a callback queued
 * before DoModal, which runs while the dialog is open; the list instead reads rows put into the
 * account's cache before StartUp.
 */
#include "tests/futures/CondWindowsFixture.h"
#include "trade/futures/condition/CondTemplates.h"
#include "trade/futures/condition/JyFuturesConditionWnd.h"
#include "trade/futures/condition/OrderTermDlg.h"
#include "trade/futures/condition/StopCheckSurplusDlg.h"

#include <cstdlib>

using namespace futures;

namespace {

// Pictures of the conditional and stop-loss windows for a person to look at
// (the screens label).
class CondScreensTest : public CondWindowsFixture {
protected:
    void SetUp() override
    {
        // Checked before the base SetUp: GTEST_SKIP returns from here, so without a folder neither
        // the fixture's setup nor the test body runs. An empty value counts as unset.
        const char* folder = std::getenv("ORVEL_SCREENS_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "pictures only for the screens label";
        // The tests append bare file names, so the slash has to be added here.
        dir = std::string(folder) + "/";
        CondWindowsFixture::SetUp();
        // Needs the market that the base SetUp has just put into the store.
        SetQuote("CL01", 3850, 3849, 3851, 1);
    }
    std::string dir;
};

TEST_F(CondScreensTest, ConditionDialogInItsLayouts)
{
    COrderTermDlg dialog;
    dialog.m_account = futuresAccount;
    dialog.m_contractCode = "CL2701";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        // The contract may be filled in after the dialog opens, so a picture taken at once could
        // show it blank. A failed ASSERT in here leaves just the callback, not the test.
        ASSERT_TRUE(RunUntil([&] { return !TextOf(d, IDC_TERM_CONTRACT).empty(); }));
        ASSERT_TRUE(CTestHooks::Grab(&d, dir + "condition-simple.png"));
        ClickOn(d, IDC_TERM_ADVANCED);
        SetTextOf(d, IDC_TERM_PRICE_EDIT, "3860");
        SetTextOf(d, IDC_TERM_STOP, "10");
        SetTextOf(d, IDC_TERM_PROFIT, "20");
        ASSERT_TRUE(CTestHooks::Grab(&d, dir + "condition-opening.png"));
        ClickOn(d, IDC_TERM_CLOSE);
        ASSERT_TRUE(CTestHooks::Grab(&d, dir + "condition-closing.png"));
    });
    dialog.DoModal();
}

TEST_F(CondScreensTest, StopLossDialogWithRows)
{
    CStopCheckSurplusDlg dialog;
    dialog.m_account = futuresAccount;
    dialog.m_contractCode = "CL2701";
    dialog.m_direction = "买";
    dialog.m_quantity = "3";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        ClickOn(d, IDC_STOP_ONE);
        auto edit = [&](int row, int column, const char* text) {
            CWnd* editor = dialog.List().EditCell(row, column, LvCellEditor::Spin);
            ASSERT_NE(editor, nullptr);
            editor->SetWindowText(text);
            dialog.List().EndCellEdit(TRUE);
        };
        // For a bought position quoted at 3850 the stops lie below and the profit above: row 0
        // gets 3800 and 3900, row 1 gets 3820 with a floating value of 5.
        edit(0, CStopCheckSurplusDlg::eStop, "3800");
        edit(0, CStopCheckSurplusDlg::eProfit, "3900");
        edit(1, CStopCheckSurplusDlg::eStop, "3820");
        edit(1, CStopCheckSurplusDlg::eFloat, "5");
        ASSERT_TRUE(CTestHooks::Grab(&d, dir + "stoploss.png"));
    });
    dialog.DoModal();
}

TEST_F(CondScreensTest, ConditionList)
{
    const char* const kRows[] = {
        "{\"CondId\":\"12\",\"Commodity\":\"CL\",\"Contract\":\"2701\",\"Direct\":\"B\",\"Offset\":\"O\","
        "\"OrderType\":\"对手价\",\"OrderVol\":\"2\",\"InsertTime\":\"2026-12-17 09:30:01\",\"TriggerTime\":\"\","
        "\"CondState\":\"0\",\"CondType\":\"0\",\"CondPriceType\":\"2\",\"CondCondition\":\"1\","
        "\"CondPrice\":\"3500\",\"StopPrice\":\"10\",\"ProfitPrice\":\"20\",\"FloatPrice\":\"5\","
        "\"TimeInForce\":\"0\"}",
        "{\"CondId\":\"13\",\"Commodity\":\"NG\",\"Contract\":\"2701\",\"Direct\":\"S\",\"Offset\":\"C\","
        "\"OrderType\":\"市价\",\"OrderVol\":\"1\",\"InsertTime\":\"2026-12-17 10:02:00\",\"TriggerTime\":\"\","
        "\"CondState\":\"3\",\"CondType\":\"1\",\"CondTime\":\"14:30:00\",\"StopPrice\":\"0\","
        "\"ProfitPrice\":\"0\",\"FloatPrice\":\"0\",\"TimeInForce\":\"1\"}",
        "{\"CondId\":\"11\",\"Commodity\":\"CL\",\"Contract\":\"2701\",\"Direct\":\"S\",\"Offset\":\"O\","
        "\"OrderType\":\"3900\",\"OrderVol\":\"1\",\"InsertTime\":\"2026-12-17 09:00:00\","
        "\"TriggerTime\":\"2026-12-17 09:12:03\",\"CondState\":\"1\",\"CondType\":\"0\",\"CondPriceType\":\"1\","
        "\"CondCondition\":\"2\",\"CondPrice\":\"3800\",\"Remark\":\"已触发\",\"StopPrice\":\"0\","
        "\"ProfitPrice\":\"0\",\"FloatPrice\":\"0\",\"TimeInForce\":\"0\"}"};
    // Loaded as 12, 13, 11 but listed by insert time, newest first, so row 0, picked below, is
    // condition 13 from 10:02:00, which is paused.
    ASSERT_TRUE(FreshCache()->LoadConditions(ListAnswer({kRows[0], kRows[1], kRows[2]})));
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 760, 170), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    CJyFuturesConditionWnd list;
    list.m_account = futuresAccount;
    ASSERT_TRUE(list.CreateView(&frame));
    list.SetWindowPos(nullptr, 0, 0, 760, 170, SWP_NOZORDER);
    list.ShowWindow(SW_SHOW);
    list.StartUp();
    CTestHooks::PickCell(&list.List(), 0);
    ASSERT_TRUE(CTestHooks::Grab(&frame, dir + "condition-list.png"));
    // The list sits inside the frame, so it is destroyed first.
    list.DestroyWindow();
    frame.DestroyWindow();
}

} // namespace
