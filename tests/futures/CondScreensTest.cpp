#include "tests/futures/CondWindowsFixture.h"
#include "trade/futures/condition/CondTemplates.h"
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
        const char* folder = std::getenv("ORVEL_SCREENS_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "pictures only for the screens label";
        dir = std::string(folder) + "/";
        CondWindowsFixture::SetUp();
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
        edit(0, CStopCheckSurplusDlg::eStop, "3800");
        edit(0, CStopCheckSurplusDlg::eProfit, "3900");
        edit(1, CStopCheckSurplusDlg::eStop, "3820");
        edit(1, CStopCheckSurplusDlg::eFloat, "5");
        ASSERT_TRUE(CTestHooks::Grab(&d, dir + "stoploss.png"));
    });
    dialog.DoModal();
}

} // namespace
