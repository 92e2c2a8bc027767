#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/PrintRect.h"
#include "tests/support/Pump.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A top-level window on a real X server (run by ctest through tests/on-x.sh,
// with and without a window manager; skipped off screen). Whatever the
// desktop makes of a request to maximise (a window manager grants it, a
// bare X server or a tiling manager refuses it), the window is laid out
// for the size and place it really has.
class FrameOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    }
};

class Sized : public CWnd {
public:
    CRect lastSize;

protected:
    void OnSize(UINT, int cx, int cy) override { lastSize = CRect(0, 0, cx, cy); }
};

RECT NativeRect(HWND hwnd)
{
    const QRect g = qtbridge::WidgetBackend::Of(hwnd)->Widget()->geometry();
    return RECT {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

TEST_F(FrameOnScreen, AMaximisedWindowIsLaidOutForTheSizeItReallyHas)
{
    Sized frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MAXIMIZEBOX,
                               CRect(0, 0, 640, 480), nullptr, 0));
    frame.CenterWindow();
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    const HWND hwnd = frame.GetSafeHwnd();
    auto agreed = [&] {
        CRect known;
        frame.GetWindowRect(&known);
        return known == NativeRect(hwnd);
    };
    // The desktop has had its say once the window is on the screen and a
    // little time has passed for a window manager to answer.
    ASSERT_TRUE(PumpUntil([&] { return qtbridge::WidgetBackend::Of(hwnd)->Widget()->isVisible(); }, 2000));
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(PumpUntil(agreed, 2000));
    CRect known;
    frame.GetWindowRect(&known);
    const RECT native = NativeRect(hwnd);
    EXPECT_EQ(known, CRect(native)) << "the layer's idea of the window against the screen's";
    CRect client;
    frame.GetClientRect(&client);
    EXPECT_EQ(frame.lastSize, client) << "the last layout was for the client area it has";
    frame.DestroyWindow();
}

} // namespace
