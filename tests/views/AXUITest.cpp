/*
 * Runs the window frame logic of CAXUI against a real borderless window: where its edges can be
 * gripped, what a press there sends, the client inset, the placement when maximised and the
 * painting. The fixture creates the window first, then gives its handle to the frame and calls
 * Init. The window keeps the system commands and frame paints it receives in a list, and the tests
 * read from it what the frame asked for. Screen and work area belong to the shared window manager,
 * so they are saved before each test and put back after it.
 */
#include "engine/AXUI.h"

#include "engine/Style.h"

#include "platform/core/Cursor.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"
#include "platform/qt/DC.h"
#include "tests/support/PrintRect.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// A borderless top-level window that records what the frame sends it.
class Framed : public CWnd {
public:
    struct Sent {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Tests assert the exact length of this list, so one that triggers messages in a loop has to
    // clear it before each round.
    std::vector<Sent> sent;

    BOOL CreateFramed(CRect rect, DWORD style = WS_POPUP)
    {
        return CreateEx(0, "Framed", "", style, rect, nullptr, 0);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Both messages end here with 0 and don't reach the base class, so a recorded resize
        // command isn't carried out as well.
        if (message == WM_SYSCOMMAND || message == WM_NCPAINT) {
            sent.push_back({message, wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first assertion, because gtest calls TearDown even when SetUp fails,
        // and it would then restore rectangles that were never filled.
        screen = core::WindowManager::Instance().ScreenRect();
        work = core::WindowManager::Instance().WorkArea();
        ASSERT_TRUE(window.CreateFramed(CRect(100, 100, 300, 250)));
        frame.m_hWnd = window.GetSafeHwnd();
        frame.Init();
    }
    void TearDown() override { core::WindowManager::Instance().SetScreen(screen, work); }

    // Members are destroyed in reverse order: the frame goes before the window whose handle it
    // holds, and the loop goes last.
    VirtualLoopScope loop;
    RECT screen, work;
    Framed window;
    CAXUI frame;
};

}

TEST_F(FrameTest, HitTestsTheResizeZone)
{
    struct Case {
        int x, y;
        int hit;
    };
    // The window covers x 100 to 299 and y 100 to 249. Corners reach 4 pixels in, so 103,103 is a
    // corner and 104,100 is not. Edges are narrower: x 296 hits in the corner rows but not at y
    // 110. On the left and top the outermost pixel gives -1 outside the corners, while on the
    // right and bottom it counts.
    const Case cases[] = {
        {100, 100, HTTOPLEFT},     {103, 103, HTTOPLEFT},    {296, 100, HTTOPRIGHT},  {299, 103, HTTOPRIGHT},
        {100, 249, HTBOTTOMLEFT},  {296, 246, HTBOTTOMRIGHT}, {101, 110, HTLEFT},     {100, 110, -1},
        {103, 110, HTLEFT},        {104, 110, -1},            {299, 110, HTRIGHT},    {296, 110, -1},
        {150, 101, HTTOP},         {150, 100, -1},            {150, 249, HTBOTTOM},   {150, 246, -1},
        {150, 150, -1},            {104, 100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.OnNcHitTest(CPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;

    // A maximised window has no resize zone and no resize cursor.
    window.ModifyStyle(0, WS_MAXIMIZE);
    for (const Case& c : cases)
        EXPECT_EQ(frame.OnNcHitTest(CPoint(c.x, c.y)), -1) << c.x << "," << c.y;
}

TEST_F(FrameTest, ResizeEdgesAndCursors)
{
    struct Case {
        UINT hit;
        WPARAM command;
        int cursor;
    };
    // Each command is SC_SIZE, 0xF000, plus the number of the edge, which is the hit code less 9:
    // HTBOTTOMRIGHT is 17, so it sends 0xF008.
    const Case cases[] = {
        {HTLEFT, 0xF001, IDC_SIZEWE},         {HTRIGHT, 0xF002, IDC_SIZEWE},      {HTTOP, 0xF003, IDC_SIZENS},
        {HTTOPLEFT, 0xF004, IDC_SIZENWSE},    {HTTOPRIGHT, 0xF005, IDC_SIZENESW}, {HTBOTTOM, 0xF006, IDC_SIZENS},
        {HTBOTTOMLEFT, 0xF007, IDC_SIZENESW}, {HTBOTTOMRIGHT, 0xF008, IDC_SIZENWSE},
    };
    for (const Case& c : cases) {
        window.sent.clear();
        EXPECT_EQ(frame.OnNcLButtonDown(c.hit, CPoint(120, 130)), 0);
        ASSERT_EQ(window.sent.size(), 1u);
        EXPECT_EQ(window.sent[0].message, WM_SYSCOMMAND);
        EXPECT_EQ(window.sent[0].wParam, c.command);
        EXPECT_EQ(window.sent[0].lParam, LPARAM(MAKELPARAM(120, 130)));
        // Cleared because neighbouring cases share a cursor, as HTLEFT and HTRIGHT do; one left
        // over from the last round would otherwise pass.
        SetCursor(nullptr);
        EXPECT_TRUE(frame.OnSetCursor(&window, c.hit, WM_MOUSEMOVE));
        EXPECT_EQ(core::cursor::CursorId(GetCursor()), c.cursor) << c.hit;
    }
    window.sent.clear();
    // Elsewhere the frame answers -1 or FALSE, leaving the message to others, and sends nothing.
    for (UINT other : {UINT(HTCLIENT), UINT(HTCAPTION), UINT(HTNOWHERE)}) {
        EXPECT_EQ(frame.OnNcLButtonDown(other, CPoint(120, 130)), -1);
        EXPECT_FALSE(frame.OnSetCursor(&window, other, WM_MOUSEMOVE));
    }
    EXPECT_TRUE(window.sent.empty());
}

TEST_F(FrameTest, ClientInsetAndRepaint)
{
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = CRect(10, 20, 110, 100);
    frame.OnNcCalcSize(TRUE, &params, 0);
    EXPECT_EQ(CRect(params.rgrc[0]), CRect(13, 23, 107, 97));
    // With 1 as the last argument the rectangle stays as the first call left it and isn't inset by
    // 3 again.
    frame.OnNcCalcSize(TRUE, &params, 1);
    EXPECT_EQ(CRect(params.rgrc[0]), CRect(13, 23, 107, 97));

    frame.OnSize();
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0].message, WM_NCPAINT);
    // A wParam of 1 asks for the whole frame to be painted, not a region of it.
    EXPECT_EQ(window.sent[0].wParam, WPARAM(1));
    EXPECT_EQ(frame.m_frameColour, RGB(200, 200, 200));
}

TEST_F(FrameTest, MaximisedPlacement)
{
    core::WindowManager::Instance().SetScreen(CRect(0, 0, 1920, 1080), CRect(0, 30, 1920, 1080));
    WINDOWPOS untouched{};
    untouched.flags = SWP_FRAMECHANGED;
    untouched.x = 5;
    frame.OnWindowPosChanging(&untouched);
    EXPECT_EQ(untouched.x, 5); // not maximised
    window.ModifyStyle(0, WS_MAXIMIZE);
    WINDOWPOS other{};
    other.flags = SWP_NOMOVE;
    other.x = 5;
    frame.OnWindowPosChanging(&other);
    EXPECT_EQ(other.x, 5); // not a frame change

    struct Case {
        CRect taskbar; // empty: none
        CRect placed;
    };
    // The result is the free area widened by one pixel on each side, so the work area from y 30
    // gives 29 at the top. Once a taskbar window is found, the area is the full screen less that
    // bar, not the work area: a bar from y 1040 leaves 0 to 1040, placed as -1 to 1041.
    const Case cases[] = {
        // No taskbar window: the window manager's work area.
        {CRect(), CRect(-1, 29, 1921, 1081)},
        {CRect(0, 1040, 1920, 1080), CRect(-1, -1, 1921, 1041)},  // bottom
        {CRect(0, 0, 60, 1080), CRect(59, -1, 1921, 1081)},       // left
        {CRect(0, 0, 1920, 40), CRect(-1, 39, 1921, 1081)},       // top
        {CRect(1880, -10, 2000, 1200), CRect(-1, -1, 1881, 1081)}, // right, clamped to the desktop
        {CRect(200, 1040, 900, 1080), CRect(-1, -1, 1921, 1081)}, // not a whole side: nothing taken
    };
    for (const Case& c : cases) {
        CWnd taskbar;
        if (!c.taskbar.IsRectEmpty()) {
            ASSERT_TRUE(taskbar.CreateEx(0, "Shell_TrayWnd", "", WS_POPUP, c.taskbar, nullptr, 0));
        }
        WINDOWPOS pos{};
        pos.flags = SWP_FRAMECHANGED;
        frame.OnWindowPosChanging(&pos);
        EXPECT_EQ(CRect(pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy), c.placed)
            << c.taskbar.left << "," << c.taskbar.top;
        // The frame would find this bar again in the next case, so it is destroyed before the next
        // one is created.
        if (taskbar.GetSafeHwnd())
            taskbar.DestroyWindow();
    }
}

TEST_F(FrameTest, PaintsOnlyTheFrame)
{
    constexpr COLORREF kClient = RGB(255, 255, 255);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateBitmap(50, 40));
    dc.SelectObject(&bitmap);
    // Filled with a known colour first, so that a pixel the frame painter must leave alone can be
    // told from a painted one.
    dc.FillSolidRect(0, 0, 50, 40, kClient);
    CAXUI::PaintFrame(&dc, CRect(0, 0, 50, 40), CRect(3, 3, 47, 37));
    const COLORREF band = CStyle::GetColor("标题栏", "菜单背景");
    // From the outside in there is one pixel of grey line, then two of band, then the client from
    // pixel 3. Right and bottom are exclusive, so 49,39 is the last pixel of the line and 46,36
    // the last of the client.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(150, 150, 150));
    EXPECT_EQ(dc.GetPixel(49, 39), RGB(150, 150, 150));
    EXPECT_EQ(dc.GetPixel(1, 20), band);
    EXPECT_EQ(dc.GetPixel(2, 2), band);
    EXPECT_EQ(dc.GetPixel(3, 3), kClient);
    EXPECT_EQ(dc.GetPixel(46, 36), kClient);
}
