/*
 * Drives popup menus, the save dialog and message-filter hooks without a user, by scripting the
 * answer first and then checking what came of it. A test resets CTestHooks, queues an answer, and
 * makes the call that consumes it. A command picked from a menu is posted rather than sent, so the
 * queue has to be dispatched before the owner's list is read. The hook functions share a global
 * log and their own handles with the last test, which clears the log before each tracking whose
 * messages it counts.
 */
#include "platform/qt/FileDialog.h"
#include "platform/qt/Menu.h"
#include "platform/qt/TestHooks.h"

#include "NoticeHolder.h"

#include "platform/core/MessageHooks.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"

#include <gtest/gtest.h>

TEST(Menu, ThePickedCommandReachesTheOwner)
{
    CTestHooks::Reset();
    NoticeHolder owner;
    CMenu schemes;
    schemes.CreatePopupMenu();
    schemes.AppendMenu(MF_STRING | MF_CHECKED, 0x2000, "经典风格");
    schemes.AppendMenu(MF_STRING, 0x2001, "黑色风格");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1000, "退出\tAlt+Q");
    menu.AppendMenu(MF_SEPARATOR);
    // A popup entry carries the sub-menu's handle in the id argument, so schemes must already have
    // been created here.
    menu.AppendMenu(MF_POPUP, UINT_PTR(HMENU(schemes)), "外观");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 1000u);
    // A separator takes up a position in the count but reports id 0.
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    EXPECT_EQ(menu.GetSubMenu(2), &schemes);
    // 0x2000 sits in schemes, not in menu itself, so lookup by command has to descend into
    // sub-menus.
    EXPECT_TRUE(menu.GetMenuState(0x2000, MF_BYCOMMAND) & MF_CHECKED);
    menu.CheckMenuItem(0x2000, MF_BYCOMMAND | MF_UNCHECKED);
    EXPECT_FALSE(menu.GetMenuState(0x2000, MF_BYCOMMAND) & MF_CHECKED);

    CTestHooks::QueueMenuAnswer(0x2001);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
    core::MessageQueue::Instance().DispatchPending();  // the command is posted
    EXPECT_EQ(owner.commands, std::vector<UINT>{0x2001});
    CTestHooks::QueueMenuAnswer(1000);
    // With TPM_RETURNCMD the picked id is the return value itself; the call above only reports
    // success and leaves the id to the posted command.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 1000);
    ASSERT_EQ(CTestHooks::Menus().size(), 2u);
    // Each tracking adds one entry listing the top level only: a separator appears as "-" and a
    // sub-menu by its caption.
    EXPECT_EQ(CTestHooks::Menus()[0], (std::vector<std::string>{"退出\tAlt+Q", "-", "外观"}));
}

TEST(FileDialog, SaveAnswersGetTheDefaultExtension)
{
    CTestHooks::Reset();
    CFileDialog save(FALSE, "xls", "持仓", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Excel 文件(*.xls)|*.xls||");
    // The answer mixes both separators: the path keeps the backslash as given, yet the file name
    // starts after it.
    CTestHooks::QueueSaveFileAnswer("/tmp/导出\\持仓");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/导出\\持仓.xls");
    EXPECT_EQ(save.GetFileName(), "持仓.xls");
    EXPECT_EQ(save.GetFileExt(), "xls");
    EXPECT_EQ(save.GetFileTitle(), "持仓");

    CTestHooks::QueueSaveFileAnswer("");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.DoModal(), IDCANCEL);  // unscripted off screen: cancelled
}

namespace {

// What the message-filter hooks saw, newest hook first in the chain.
struct SeenMessage {
    int hook;
    int code;
    MSG msg;
};
std::vector<SeenMessage> g_seen;
// Each hook needs its own handle to pass a message on, so both are set before any menu is tracked.
HHOOK g_first = nullptr;
HHOOK g_second = nullptr;

LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam)
{
    // The message is copied because lParam is only a pointer to it, and the log is read after the
    // call has returned.
    g_seen.push_back({1, code, *reinterpret_cast<MSG*>(lParam)});
    return CallNextHookEx(g_first, code, wParam, lParam);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam)
{
    // Logging before passing on makes the log follow the chain: this hook, installed last, writes
    // first, and its CallNextHookEx is what lets FirstHook run.
    g_seen.push_back({2, code, *reinterpret_cast<MSG*>(lParam)});
    return CallNextHookEx(g_second, code, wParam, lParam);
}

CMenu* MakeMenu(CMenu& menu, CMenu& sub)
{
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING | MF_CHECKED, 11, "北京");
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "甲");
    menu.AppendMenu(MF_STRING | MF_MENUBARBREAK, 2, "乙");
    menu.AppendMenu(MF_POPUP, UINT_PTR(HMENU(sub)), "时区");
    return &menu;
}

} // namespace

// While a menu is tracked, the pointer outside it reaches the hooks as a
// message to the owner in screen coordinates; WM_CANCELMODE to the owner
// ends the menu without a choice, and to another window does not.
TEST(Menu, TrackedMenuShowsThePointerToTheHooksAndEndsOnCancelMode)
{
    CTestHooks::Reset();
    g_seen.clear();
    NoticeHolder owner;
    NoticeHolder other;
    CMenu menu;
    CMenu sub;
    MakeMenu(menu, sub);
    g_first = SetWindowsHookEx(WH_MSGFILTER, &FirstHook, nullptr, GetCurrentThreadId());
    g_second = SetWindowsHookEx(WH_MSGFILTER, &SecondHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_second, nullptr);
    EXPECT_EQ(SetWindowsHookEx(4, &FirstHook, nullptr, 0), nullptr) << "only message filters";

    EXPECT_FALSE(CMenu::TrackedMouse(WM_MOUSEMOVE, POINT{1, 1})) << "no menu tracked";
    owner.SetCapture();
    // The callback runs while the menu is being tracked, so the cancel inside it comes before
    // answer 2 can count as a choice.
    CTestHooks::QueueMenuAnswer(2, [&] {
        CTestHooks::MenuMouse(WM_MOUSEMOVE, POINT{120, -7});
        CTestHooks::MenuMouse(WM_LBUTTONDBLCLK, POINT{3, 4});
        other.SendMessage(WM_CANCELMODE);
        EXPECT_EQ(CWnd::GetCapture(), &owner);
        owner.SendMessage(WM_CANCELMODE);
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << "cancel mode also lets the capture go";
        CTestHooks::MenuMouse(WM_MOUSEMOVE, POINT{5, 5});
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner));
    core::MessageQueue::Instance().DispatchPending();
    EXPECT_TRUE(owner.commands.empty()) << "a cancelled menu chooses nothing";

    ASSERT_EQ(g_seen.size(), 4u) << "two messages, each through both hooks; none once the menu ended";
    EXPECT_EQ(g_seen[0].hook, 2) << "newest first";
    EXPECT_EQ(g_seen[1].hook, 1);
    EXPECT_EQ(g_seen[0].code, MSGF_MENU);
    EXPECT_EQ(g_seen[0].msg.hwnd, owner.GetSafeHwnd());
    EXPECT_EQ(g_seen[0].msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(g_seen[0].msg.lParam), 120);
    // The coordinates are signed 16-bit halves; read as unsigned, -7 would come back as 65529.
    EXPECT_EQ(GET_Y_LPARAM(g_seen[0].msg.lParam), -7);
    // Entries 0 and 1 are the move through hooks 2 and 1, so entry 2 is the double click.
    EXPECT_EQ(g_seen[2].msg.message, WM_LBUTTONDBLCLK);

    // Items are recorded with their flags and sub-menus.
    ASSERT_EQ(CTestHooks::MenuItems().size(), 1u);
    const auto& items = CTestHooks::MenuItems()[0];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[1].flags & MF_MENUBARBREAK);
    EXPECT_EQ(items[1].id, 2u);
    ASSERT_EQ(items[2].popup.size(), 1u);
    EXPECT_TRUE(items[2].popup[0].flags & MF_CHECKED);

    // Unhooked, a hook sees nothing more; the other still does.
    EXPECT_TRUE(UnhookWindowsHookEx(g_second));
    EXPECT_FALSE(UnhookWindowsHookEx(g_second));
    g_seen.clear();
    CTestHooks::QueueMenuAnswer(1, [] { CTestHooks::MenuMouse(WM_MOUSEMOVE, POINT{1, 2}); });
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner);
    core::MessageQueue::Instance().DispatchPending();
    // The cancelled tracking left the list empty, so exactly one command is expected.
    EXPECT_EQ(owner.commands, std::vector<UINT>{1});
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].hook, 1);
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_FALSE(EndMenu()) << "nothing tracked";
}
