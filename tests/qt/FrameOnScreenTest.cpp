#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/PrintRect.h"
#include "tests/support/Pump.h"
#include "tests/support/RealInput.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// A top-level window on a real X server (run by ctest through tests/on-x.sh,
// with and without a window manager; skipped off screen). A window that
// draws its own frame maximises, moves and sizes with a window manager
// and without one, and is laid out for the size and place it really has.
class FrameOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    }
};

// A window without a caption that draws its own, as the terminal's main
// frame does: a caption band at the top and a thin border around, where
// its own hit-test answers HTCAPTION and the sizing corner.
class OwnFrame : public CWnd {
public:
    static constexpr int kCaption = 24;
    static constexpr int kBorder = 4;
    CRect lastSize;
    int presses = 0;  // on its caption and edges

protected:
    void OnSize(UINT, int cx, int cy) override { lastSize = CRect(0, 0, cx, cy); }
    void OnNcLButtonDown(UINT, CPoint) override
    {
        ++presses;
        Default();
    }
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) override
    {
        RECT& r = params->rgrc[0];
        r.left += kBorder;
        r.top += kCaption;
        r.right -= kBorder;
        r.bottom -= kBorder;
    }
    LRESULT OnNcHitTest(CPoint point) override
    {
        CRect w;
        GetWindowRect(&w);
        if (!w.PtInRect(point))
            return HTNOWHERE;
        if (point.x >= w.right - kBorder && point.y >= w.bottom - kBorder)
            return HTBOTTOMRIGHT;
        if (point.y >= w.top + kBorder && point.y < w.top + kCaption)
            return HTCAPTION;
        return HTBORDER;
    }
};

constexpr DWORD kOwnFrameStyle = WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MAXIMIZEBOX;

QWidget* WidgetOf(HWND hwnd)
{
    return qtbridge::WidgetBackend::Of(hwnd)->Widget();
}

RECT NativeRect(HWND hwnd)
{
    const QRect g = WidgetOf(hwnd)->geometry();
    return RECT {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

bool Agreed(CWnd& wnd)
{
    CRect known;
    wnd.GetWindowRect(&known);
    return known == NativeRect(wnd.GetSafeHwnd());
}

// The work area of the screen the window is on.
CRect WorkAreaOf(HWND hwnd)
{
    const QRect g = WidgetOf(hwnd)->screen()->availableGeometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + ")";
}

bool Covers(const CRect& outer, const CRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right
        && outer.bottom >= inner.bottom;
}

TEST_F(FrameOnScreen, AMaximisedWindowFillsTheWorkAreaAndIsLaidOutForIt)
{
    OwnFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", kOwnFrameStyle, CRect(0, 0, 640, 480), nullptr, 0));
    frame.CenterWindow();
    CRect normal;
    frame.GetWindowRect(&normal);
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    const HWND hwnd = frame.GetSafeHwnd();
    // The desktop has had its say once the window is on the screen and a
    // little time has passed for a window manager to answer.
    ASSERT_TRUE(PumpUntil([&] { return WidgetOf(hwnd)->isVisible(); }, 2000));
    PumpUntil([] { return false; }, 300);
    const CRect work = WorkAreaOf(hwnd);
    auto maximised = [&] { return Agreed(frame) && Covers(CRect(NativeRect(hwnd)), work); };
    EXPECT_TRUE(PumpUntil(maximised, 2000)) << "at start";
    CRect known;
    frame.GetWindowRect(&known);
    const RECT native = NativeRect(hwnd);
    EXPECT_EQ(known, CRect(native)) << "the layer's idea of the window against the screen's";
    EXPECT_TRUE(Covers(known, work)) << "the work area is " << Text(work);
    CRect client;
    frame.GetClientRect(&client);
    EXPECT_EQ(frame.lastSize, client) << "the last layout was for the client area it has";

    // Restored to its place, and maximised again by its own command (the
    // maximise button and a double click on its caption send it).
    frame.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return Agreed(frame) && CRect(NativeRect(hwnd)).Size() == normal.Size(); }, 2000))
        << Text(NativeRect(hwnd));
    // A window manager answers the restore a moment later: a maximise
    // asked before it has would be undone by it.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(frame.IsZoomed());
    frame.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(PumpUntil(maximised, 2000)) << "again: " << Text(NativeRect(hwnd));
    EXPECT_TRUE(frame.IsZoomed());
    frame.DestroyWindow();
}

// How long a window may take to be where a drag left it.
constexpr int kFollowMs = 1000;

TEST_F(FrameOnScreen, ItsCaptionMovesItAndItsCornerSizesIt)
{
    if (!realinput::Available())
        GTEST_SKIP() << "needs xdotool";
    OwnFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", kOwnFrameStyle, CRect(200, 150, 840, 630), nullptr, 0));
    frame.ShowWindow(SW_SHOW);
    const HWND hwnd = frame.GetSafeHwnd();
    ASSERT_TRUE(PumpUntil([&] { return WidgetOf(hwnd)->windowHandle() && WidgetOf(hwnd)->windowHandle()->isExposed(); }, 2000));
    PumpUntil([&] { return false; }, 300);
    ASSERT_TRUE(PumpUntil([&] { return Agreed(frame); }, 2000));

    // Its caption, held and dragged: it moves with the pointer.
    const CRect before(NativeRect(hwnd));
    const CPoint move(120, 80);
    int pressed = frame.presses;
    auto hadPress = [&] { return frame.presses > pressed; };
    ASSERT_TRUE(realinput::Drag(CPoint(before.left + 100, before.top + OwnFrame::kCaption / 2), move, hadPress,
                                [&](CPoint step) { return CRect(NativeRect(hwnd)).TopLeft() == before.TopLeft() + step; }));
    PumpUntil([&] { return Agreed(frame) && CRect(NativeRect(hwnd)).TopLeft() == before.TopLeft() + move; }, kFollowMs);
    CRect moved(NativeRect(hwnd));
    EXPECT_EQ(moved, CRect(before.TopLeft() + move, before.Size())) << Text(moved) << " from " << Text(before);
    EXPECT_TRUE(Agreed(frame));

    // Its bottom right corner: it grows with the pointer.
    const CPoint grow(90, 60);
    auto grown = [&](CPoint by) { return CRect(moved.TopLeft(), moved.BottomRight() + by); };
    pressed = frame.presses;
    ASSERT_TRUE(realinput::Drag(CPoint(moved.right - 2, moved.bottom - 2), grow, hadPress,
                                [&](CPoint step) { return CRect(NativeRect(hwnd)) == grown(step); }));
    PumpUntil([&] { return Agreed(frame) && CRect(NativeRect(hwnd)) == grown(grow); }, kFollowMs);
    EXPECT_EQ(CRect(NativeRect(hwnd)), grown(grow)) << Text(NativeRect(hwnd)) << " from " << Text(moved);
    EXPECT_TRUE(Agreed(frame));
    CRect client;
    frame.GetClientRect(&client);
    EXPECT_EQ(frame.lastSize, client) << "laid out for the size it was given";
    frame.DestroyWindow();
}

} // namespace
