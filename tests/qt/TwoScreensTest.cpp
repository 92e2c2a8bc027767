// Windows on a desktop of two screens side by side: Qt's off-screen
// platform given tests/qt/two-screens.json (the ctest run qt_two_screens;
// skipped on one screen). A window that centres itself over its owner
// stays on the owner's screen, and a window maximises on its own screen.

#include "platform/qt/Button.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

enum : UINT { kBox = 12480 };

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

CRect RectOf(const QRect& r)
{
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

bool Covers(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right
        && outer.bottom >= inner.bottom;
}

class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::screens().size() < 2)
            GTEST_SKIP() << "needs two screens (QT_QPA_PLATFORM=offscreen:configfile=tests/qt/two-screens.json)";
        second = RectOf(QGuiApplication::screens().at(1)->availableGeometry());
        CDialogTemplate box(kBox, 200, 100, "宋体", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU, "委托确认");
        box.Add({UINT(IDOK), "Button", "确定", 40, 70, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP});
        CDialogTemplates::Register(AfxGetResourceHandle(), box);
        CTestHooks::Reset();
    }
    void TearDown() override { CTestHooks::Reset(); }

    CRect second;
};

TEST_F(TwoScreens, ADialogStaysOnTheScreenOfTheWindowItCentresOn)
{
    // Owners on the second screen: in its middle, against its right edge,
    // and against its left edge, where a box centred on them would reach
    // into the first screen.
    constexpr int kOwnerWidth = 200;
    constexpr int kOwnerHeight = 120;
    const struct {
        const char* where;
        int left;
    } cases[] = {
        {"in the middle", second.CenterPoint().x - kOwnerWidth / 2},
        {"at the right edge", second.right - kOwnerWidth},
        {"at the left edge", second.left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const int top = second.CenterPoint().y - kOwnerHeight / 2;
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(c.left, top, c.left + kOwnerWidth, top + kOwnerHeight), nullptr, 0));
        CRect placed;
        CRect native;
        CTestHooks::QueueModalAnswer(IDOK, [&](CDialog& dialog) {
            dialog.GetWindowRect(&placed);
            native = RectOf(qtbridge::WidgetBackend::Of(dialog.GetSafeHwnd())->Widget()->geometry());
        });
        CDialog dialog(kBox, &owner);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        owner.DestroyWindow();
        EXPECT_TRUE(Covers(second, placed)) << Text(placed) << " on " << Text(second);
        EXPECT_EQ(native, placed) << Text(native);
        // Centred on the owner where the screen leaves room.
        if (Covers(second, CRect(placed.left - 1, placed.top, placed.right + 1, placed.bottom))) {
            EXPECT_LE(std::abs(placed.CenterPoint().x - (c.left + kOwnerWidth / 2)), 1);
        }
        EXPECT_LE(std::abs(placed.CenterPoint().y - (top + kOwnerHeight / 2)), 1);
    }
}

TEST_F(TwoScreens, AWindowMaximisesOnItsOwnScreen)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MAXIMIZEBOX,
                               CRect(second.left + 100, second.top + 100, second.left + 740, second.top + 580),
                               nullptr, 0));
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    auto known = [&] {
        CRect r;
        frame.GetWindowRect(&r);
        return r;
    };
    EXPECT_TRUE(PumpUntil([&] { return known() == second; }, 2000)) << Text(known()) << " on " << Text(second);
    frame.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return known() == CRect(second.left + 100, second.top + 100, second.left + 740, second.top + 580); }, 2000))
        << Text(known());
    frame.DestroyWindow();
}

} // namespace
