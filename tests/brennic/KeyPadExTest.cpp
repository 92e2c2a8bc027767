// The keypad that types into a password field.

#include "outside/brennic/KeyPadEx.h"

#include "BrennicScreens.h"

#include "platform/core/File.h"
#include "platform/qt/Edit.h"
#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

TEST(KeyPadEx, KeysTypeIntoTheEditGiven)
{
    CTestHooks::Reset();
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, RECT{10, 10, 200, 34}, &page, 12034));

    CKeyPadEx pad(&page);
    // The pad is given a window handle, so the edit has to stay created for as long as keys are
    // pressed.
    pad.SetEdit(edit.GetSafeHwnd());
    CTestHooks::QueueModalAnswer(IDOK, [](CDialog& dialog) {
        // The digit buttons have consecutive ids from IDC_DIGIT0. The keys build 19075, the back
        // key takes off the 5, and the 3 makes it 19073.
        for (int digit : {1, 9, 0, 7, 5})
            CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_DIGIT0 + digit));
        CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_BACK));
        CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_DIGIT0 + 3));
    });
    EXPECT_EQ(pad.DoModal(), IDOK);
    EXPECT_EQ(CTestHooks::GetText(&edit), "19073");

    // "清空" empties it; Cancel keeps what was typed.
    CKeyPadEx again(&page);
    again.SetEdit(edit.GetSafeHwnd());
    // The edit still holds 19073 from the first pad. Clearing and then pressing 8 leaves "8" even
    // though the pad is cancelled, because each key changes the edit directly and Cancel undoes
    // nothing.
    CTestHooks::QueueModalAnswer(IDCANCEL, [](CDialog& dialog) {
        CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_CLEAR));
        CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_DIGIT0 + 8));
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(CTestHooks::GetText(&edit), "8");

    // Without an edit the keys do nothing.
    CKeyPadEx loose(&page);
    // SetEdit was not called on this pad. A digit must be harmless, and the pad must still close
    // with IDOK.
    CTestHooks::QueueModalAnswer(IDOK, [](CDialog& dialog) { CTestHooks::Click(dialog.GetDlgItem(CKeyPadEx::IDC_DIGIT0)); });
    EXPECT_EQ(loose.DoModal(), IDOK);
    CTestHooks::Reset();
}

TEST(KeyPadEx, ScreenGrab)
{
    const std::string folder = ScreensFolder();
    if (folder.empty())
        GTEST_SKIP() << "ORVEL_SCREENS_DIR not set";
    CKeyPadEx pad;
    const std::string path = folder + "/keypad.png";
    // Taken from the callback, while the pad is still open.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) { EXPECT_TRUE(CTestHooks::Grab(&dialog, path)); });
    pad.DoModal();
    EXPECT_TRUE(core::file::Exists(path));
    CTestHooks::Reset();
}
