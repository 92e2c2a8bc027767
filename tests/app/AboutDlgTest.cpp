/*
 * Checks the build stamp's text and the About box. Show queues a callback and an answer, then runs
 * the box modally; the callback reads the controls into the test's locals while they exist, and
 * the checks follow once the box has closed. The disclaimer file is written or deleted before Show
 * is called.
 */
#include "app/AboutDlg.h"
#include "app/FormatBuildStamp.h"
#include "app/ProgramIcon.h"

#include "tests/app/AppFixture.h"

#include "platform/core/File.h"
#include "platform/qt/Dialog.h"

namespace {

TEST(FormatBuildStampTest, BuildDateAndTimeBecomeTenDigits)
{
    // A day below ten is padded with a blank, as in __DATE__. "Jan  5 2021" at 23:59:59 gives 21
    // 01 05 23 59: the seconds are dropped, not rounded.
    const struct {
        const char* date;
        const char* time;
        const char* stamp;
    } cases[] = {
        {"Oct 14 2019", "09:33:15", "1910140933"},
        {"Jan  5 2021", "23:59:59", "2101052359"},
        {"Dec 31 2099", "00:00:00", "9912310000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBuildStamp(c.date, c.time), c.stamp) << c.date << " " << c.time;
    EXPECT_EQ(FormatBuildStamp().size(), 10u);
}

class AboutDlgTest : public AppFixture {
protected:
    // Shows the box over the frame; `look` runs while it is up.
    INT_PTR Show(std::function<void(CDialog&)> look, int answer = IDOK)
    {
        CTestHooks::QueueModalAnswer(answer, std::move(look));
        CAboutDlg about(&frame);
        return about.DoModal();
    }
    // Returns void because ASSERT_TRUE needs it; a failure leaves this helper but not the calling
    // test.
    static void WriteDisclaimer(const std::string& text)
    {
        ASSERT_TRUE(core::file::WriteFile(CSystem::GetConfigDir() + "免责声明.txt", text));
    }
};

TEST_F(AboutDlgTest, ShowsVersionBuildAndTheDisclaimerAsWritten)
{
    // GBK text with a trail byte that looks like a backslash, and CR LF.
    const std::string disclaimer = "誠信\r\n第二行";
    WriteDisclaimer(disclaimer);
    std::string build;
    std::string shown;
    bool iconSet = false;
    CRect buildRect;
    Show([&](CDialog& dialog) {
        build = CTestHooks::GetText(dialog.GetDlgItem(CAboutDlg::IDC_BUILD));
        shown = CTestHooks::GetText(dialog.GetDlgItem(CAboutDlg::IDC_DISCLAIMER));
        iconSet = dialog.SendMessage(WM_GETICON, ICON_BIG, 0) != 0;
        // Client coordinates make the expected top 8 * 17 / 8 - 15 = 2 wherever the box stands.
        dialog.GetDlgItem(CAboutDlg::IDC_BUILD)->GetWindowRect(&buildRect);
        dialog.ScreenToClient(&buildRect);
    });
    EXPECT_EQ(build, "版本号：v1.0.0.8\r\nBuild：" + FormatBuildStamp() + "\r\nQelvar交易端");
    EXPECT_EQ(shown, disclaimer);
    EXPECT_TRUE(iconSet);
    EXPECT_NE(LoadProgramIcon(), nullptr);
    // 微软雅黑 10: a vertical unit is 17/8 pixels; 8 units down, raised by 15.
    EXPECT_EQ(buildRect.top, 17 - 15);
    ASSERT_FALSE(CTestHooks::ModalDialogs().empty());
    EXPECT_EQ(CTestHooks::ModalDialogs().back().templateId, CAboutDlg::IDD);
    EXPECT_EQ(CTestHooks::ModalDialogs().back().caption, "关于");
}

TEST_F(AboutDlgTest, DisclaimerIsCutAtItsLimitAndMayBeMissing)
{
    std::string longText(CAboutDlg::MAX_DISCLAIMER, 'a');
    // The Z sits one past the limit, so a cut one byte late would show it.
    longText += 'Z';
    WriteDisclaimer(longText);
    std::string shown;
    Show([&](CDialog& dialog) { shown = CTestHooks::GetText(dialog.GetDlgItem(CAboutDlg::IDC_DISCLAIMER)); });
    EXPECT_EQ(shown, longText.substr(0, CAboutDlg::MAX_DISCLAIMER));

    ASSERT_TRUE(core::file::DeleteFile(CSystem::GetConfigDir() + "免责声明.txt"));
    // Tells an empty text that was read from a callback that never ran.
    shown = "not read";
    Show([&](CDialog& dialog) { shown = CTestHooks::GetText(dialog.GetDlgItem(CAboutDlg::IDC_DISCLAIMER)); });
    EXPECT_EQ(shown, "");
}

TEST_F(AboutDlgTest, EscCloses)
{
    // The queued answer is IDOK, so IDCANCEL can only come from the key.
    const INT_PTR result = Show(
        [](CDialog& dialog) {
            dialog.GetDlgItem(IDOK)->SetFocus();
            CTestHooks::TypeKey(VK_ESCAPE);
        },
        IDOK);
    EXPECT_EQ(result, IDCANCEL);
}

} // namespace
