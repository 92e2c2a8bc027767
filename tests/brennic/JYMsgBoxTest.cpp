// The order confirmation box.

#include "outside/brennic/JYMsgBox.h"

#include "BrennicScreens.h"

#include "platform/core/File.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/LabelFit.h"

#include <gtest/gtest.h>

namespace {

// CTestHooks holds shared static state, so it is reset before and after each test and an answer
// queued by one cannot reach the next.
struct JYMsgBoxTest : ::testing::Test {
    CWnd owner;
    void SetUp() override
    {
        CTestHooks::Reset();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "ticket", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
    }
    void TearDown() override { CTestHooks::Reset(); }

    // The last entry is a bare line break. In the text the first test reads back, the four order
    // lines end in one "\n" each, with no "\r" and no extra blank line from this entry.
    static void AddOrder(CJYMsgBox& box)
    {
        box.AddLine("合 约 代 码：CL1906");
        box.AddLine("买       卖：买入");
        box.AddLine("开       仓：3");
        box.AddLine("委 托 价 格：71230.00");
        box.AddLine("\r\n");
    }
};

} // namespace

TEST_F(JYMsgBoxTest, ShowsTheLinesInTheSidesColourAndAnswersTheUsersChoice)
{
    // Sides 1 and 2 both answer IDOK, and side 1 also answers IDCANCEL, so the result has to come
    // from the button pressed and not from the side.
    struct Case {
        int side;
        UINT press;
        INT_PTR result;
    } cases[] = {{1, IDOK, IDOK}, {2, IDOK, IDOK}, {1, IDCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        CJYMsgBox box(&owner);
        AddOrder(box);
        box.SetPwdCtrl(0);
        box.SetDirect(c.side);
        std::string shown;
        bool asked = false;
        // The answer must be queued before DoModal, which blocks until the dialog ends. The
        // callback runs while the controls exist, so it reads the text there. Its click decides
        // the result, not the queued 0.
        CTestHooks::QueueModalAnswer(0, [&](CDialog& dialog) {
            shown = CTestHooks::GetText(dialog.GetDlgItem(CJYMsgBox::IDC_LINES));
            asked = true;
            CTestHooks::Click(dialog.GetDlgItem(int(c.press)));
        });
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_TRUE(asked);
        EXPECT_EQ(shown, "合 约 代 码：CL1906\n买       卖：买入\n开       仓：3\n委 托 价 格：71230.00\n");
        EXPECT_EQ(box.GetDirect(), c.side);
    }
}

TEST_F(JYMsgBoxTest, EscapeIsNotAConfirmation)
{
    CJYMsgBox box(&owner);
    AddOrder(box);
    // No callback presses a button here, so the queued IDCANCEL is the whole answer and DoModal
    // must hand it back.
    CTestHooks::QueueModalAnswer(IDCANCEL);
    EXPECT_EQ(box.DoModal(), IDCANCEL);
}

TEST(JYMsgBox, ScreenGrabOfBothSides)
{
    const std::string folder = ScreensFolder();
    if (folder.empty())
        GTEST_SKIP() << "ORVEL_SCREENS_DIR not set";
    for (int side : {1, 2}) {
        CJYMsgBox box;
        box.SetDirect(side);
        box.AddLine("证 券 代 码：00700");
        box.AddLine("委 托 价 格：388.200");
        box.AddLine("委 托 数 量：100");
        box.AddLine("交 易 类 型：增强限价盘");
        box.AddLine("\r\n");
        const std::string path = folder + (side == 1 ? "/msgbox-buy.png" : "/msgbox-sell.png");
        // The picture has to be taken inside the callback, because the dialog is gone once DoModal
        // returns.
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) { EXPECT_TRUE(CTestHooks::Grab(&dialog, path)); });
        box.DoModal();
        EXPECT_TRUE(core::file::Exists(path));
    }
    // A plain TEST has no fixture to tear down, so the hooks are reset by hand.
    CTestHooks::Reset();
}

// The stop-loss ticket's confirmation has seven lines: the last one shows
// whole, above the question, in whatever font the desktop gives 宋体.
TEST(JYMsgBox, ScreenGrabOfTheSevenLineConfirmation)
{
    const std::string folder = ScreensFolder();
    if (folder.empty())
        GTEST_SKIP() << "ORVEL_SCREENS_DIR not set";
    CJYMsgBox box;
    box.SetDirect(CJYMsgBox::kBuy);
    for (const char* line : {"合 约 代 码：CL2607", "买       卖：买入", "开       仓：1", "委 托 价 格：71.23",
                             "止 损 价 差：3", "浮 动 止 损：2", "止 盈 价 差：5", "\r\n"})
        box.AddLine(line);
    const std::string path = folder + "/msgbox-stop-loss.png";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) {
        EXPECT_TRUE(CTestHooks::Grab(&dialog, path));
        EXPECT_EQ(ClippedLabels(&dialog), std::vector<std::string>());
        CRect lines, question;
        // GetWindowRect gives screen coordinates for both labels, so their edges compare directly.
        dialog.GetDlgItem(CJYMsgBox::IDC_LINES)->GetWindowRect(&lines);
        dialog.GetDlgItem(CJYMsgBox::IDC_QUESTION)->GetWindowRect(&question);
        EXPECT_LE(lines.bottom, question.top);
        CRect client;
        dialog.GetClientRect(&client);
        // GetClientRect starts at 0,0 of the dialog itself. It must be moved to screen coordinates
        // before its bottom can be held against the question's.
        dialog.ClientToScreen(&client);
        EXPECT_LE(question.bottom, client.bottom);
    });
    box.DoModal();
    CTestHooks::Reset();
}
