/*
 * Exercises hot key registration, accelerator translation and window size limits with windows
 * created inside a virtual loop. The hot key test works on a registry shared by its windows, so it
 * counts from the size it finds and removes what it adds. The accelerator test sets the shared
 * keyboard state for each case and reads the resulting command back from the window. The last test
 * lets windows answer WM_GETMINMAXINFO and checks the rectangles they end up with.
 */
#include "platform/core/Accelerator.h"
#include "platform/core/HotKey.h"
#include "platform/core/KeyboardState.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes the commands it gets and answers WM_GETMINMAXINFO with limits of
// the test's choosing (none while zero).
class Window : public CWnd {
public:
    std::vector<WPARAM> commands;
    POINT minTrack {0, 0};
    int maxHeight = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(wParam);
        return TRUE;
    }
    // Fields the test left at zero keep what the caller put in. One nonzero coordinate in minTrack
    // is enough to replace both of them.
    void OnGetMinMaxInfo(MINMAXINFO* info) override
    {
        if (minTrack.x || minTrack.y)
            info->ptMinTrackSize = minTrack;
        if (maxHeight)
            info->ptMaxSize.y = maxHeight;
    }
};

// Makes the given virtual keys the ones held down for as long as the object lives. It does not
// remember the earlier table, so these objects must not be nested.
class Held {
public:
    explicit Held(std::initializer_list<UINT> keys)
    {
        BYTE table[256] = {};
        // The key code is the index into the table, so it has to be below 256.
        for (UINT vk : keys)
            table[vk] = core::KeyboardState::kDown;
        core::KeyboardState::Instance().Set(table);
    }
    ~Held() { core::KeyboardState::Instance().Reset(); }
};

TEST(HotKeyTest, ChordsAreRecordedOnceAndReleasedById)
{
    VirtualLoopScope time;
    Window a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Other registrations may exist already, so the checks are relative to this size and the first
    // new entry is expected at this index.
    const size_t before = core::RegisteredHotKeys().size();

    EXPECT_TRUE(RegisterHotKey(a.GetSafeHwnd(), 7, MOD_ALT | MOD_NOREPEAT, 'Q'));
    EXPECT_FALSE(RegisterHotKey(b.GetSafeHwnd(), 1, MOD_ALT, 'Q'));       // the chord is taken
    EXPECT_FALSE(RegisterHotKey(a.GetSafeHwnd(), 7, MOD_CONTROL, 'Q'));   // the id is taken
    EXPECT_TRUE(RegisterHotKey(b.GetSafeHwnd(), 7, MOD_CONTROL, 'Q'));    // another window's id
    EXPECT_FALSE(RegisterHotKey(nullptr, 2, MOD_ALT, 'W'));
    ASSERT_EQ(core::RegisteredHotKeys().size(), before + 2);
    // MOD_NOREPEAT was passed too but is not part of the stored chord, which is why plain MOD_ALT
    // from the other window collided with it.
    EXPECT_EQ(core::RegisteredHotKeys()[before].modifiers, MOD_ALT);

    EXPECT_TRUE(UnregisterHotKey(a.GetSafeHwnd(), 7));
    EXPECT_FALSE(UnregisterHotKey(a.GetSafeHwnd(), 7));
    EXPECT_TRUE(RegisterHotKey(b.GetSafeHwnd(), 8, MOD_ALT, 'Q'));        // free again
    // Ids are kept per window: removing id 7 of a left id 7 of b in place.
    EXPECT_TRUE(UnregisterHotKey(b.GetSafeHwnd(), 7));
    EXPECT_TRUE(UnregisterHotKey(b.GetSafeHwnd(), 8));
    EXPECT_EQ(core::RegisteredHotKeys().size(), before);
}

TEST(AcceleratorTest, OnlyTheExactChordIsTranslated)
{
    VirtualLoopScope time;
    Window window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const ACCEL entries[] = {{FVIRTKEY | FALT, VK_RETURN, 40001}, {FVIRTKEY | FCONTROL | FALT, 'C', 40006}};
    HACCEL table = CreateAcceleratorTable(entries, 2);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);

    struct Case {
        std::initializer_list<UINT> held;
        UINT message;
        UINT key;
        WORD command;   // 0: not translated
    };
    // The first two rows match. The others each spoil a chord in one way: Shift held as well, Alt
    // not held, no modifier at all, a key-up or a character message.
    const Case cases[] = {
        {{VK_MENU}, WM_SYSKEYDOWN, VK_RETURN, 40001},
        {{VK_CONTROL, VK_MENU}, WM_KEYDOWN, 'C', 40006},
        {{VK_CONTROL, VK_MENU, VK_SHIFT}, WM_KEYDOWN, 'C', 0},
        {{VK_CONTROL}, WM_KEYDOWN, 'C', 0},
        {{}, WM_KEYDOWN, VK_RETURN, 0},
        {{VK_MENU}, WM_SYSKEYUP, VK_RETURN, 0},
        {{VK_MENU}, WM_SYSCHAR, VK_RETURN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        window.commands.clear();
        Held held(c.held);
        MSG msg {};
        msg.hwnd = window.GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(TranslateAccelerator(window.GetSafeHwnd(), table, &msg) != 0, c.command != 0);
        if (c.command) {
            ASSERT_EQ(window.commands.size(), 1u);
            // The high word 1 says that the command came from an accelerator. For 40001 (0x9C41)
            // the whole value is 0x19C41.
            EXPECT_EQ(window.commands[0], MAKEWPARAM(c.command, 1));
        } else {
            EXPECT_TRUE(window.commands.empty());
        }
    }
    EXPECT_EQ(TranslateAccelerator(window.GetSafeHwnd(), nullptr, nullptr), 0);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

TEST(MinMaxInfoTest, TopLevelSizesKeepWithinTheWindowsLimits)
{
    VirtualLoopScope time;
    Window top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, CRect(0, 0, 600, 500), nullptr, 0));
    Window child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
    top.minTrack = {400, 300};
    // The child gets a limit as well, so that its width of 20 further down shows the limit was
    // ignored, not that there was none.
    child.minTrack = {100, 100};

    // 200 by 800 is asked for with a minimum of 400 by 300: the width is raised to 400, while 800
    // is already high enough and stays.
    top.MoveWindow(0, 0, 200, 800);
    CRect rect;
    top.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 400);
    EXPECT_EQ(rect.Height(), 800);
    // A child is laid out by its parent: no limits.
    child.MoveWindow(0, 0, 20, 20);
    child.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 20);

    // Maximised, the height stops at the maximised size the window gives.
    const RECT work = core::WindowManager::Instance().WorkArea();
    // Half the work area, so the cap is lower than the height maximising would otherwise give. The
    // width is not capped.
    top.maxHeight = (work.bottom - work.top) / 2;
    top.ShowWindow(SW_SHOWMAXIMIZED);
    top.GetWindowRect(&rect);
    EXPECT_EQ(rect.Height(), top.maxHeight);
    EXPECT_EQ(rect.Width(), work.right - work.left);
}

}
