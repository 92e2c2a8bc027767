/*
 * Gives a window a thin frame drawn here and makes its edges work for resizing. OnNcCalcSize takes
 * the frame's width off the client area, and painting fills the band this leaves. The hit code
 * that OnNcHitTest finds for a point comes back to the cursor and button handlers, which look it
 * up in one table, so cursor and sizing direction agree. A maximised window offers no resize edges
 * and is instead placed over the work area. A result of -1 means the message was not dealt with
 * here.
 */
#include "engine/AXUI.h"

#include "engine/Style.h"

#include "platform/core/Cursor.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"
#include "platform/qt/DC.h"
#include "platform/qt/WindowDC.h"


#include <algorithm>

namespace {

constexpr COLORREF kOutlineColour = RGB(150, 150, 150);
constexpr COLORREF kInitialFrameColour = RGB(200, 200, 200);
constexpr int kMaximisedOverhang = 1; // the outline lies just outside the work area
const char kTaskbarClass[] = "Shell_TrayWnd";

struct Edge {
    int hitTest;
    UINT sizeCommand;
    int cursor;
};
// The low four bits of a sizing command carry the direction, numbered in the same order as the hit
// codes: HTLEFT is 10 and goes with 1, HTBOTTOMRIGHT is 17 and goes with 8.
const Edge kEdges[] = {
    {HTLEFT, SC_SIZE | 1, IDC_SIZEWE},         {HTRIGHT, SC_SIZE | 2, IDC_SIZEWE},
    {HTTOP, SC_SIZE | 3, IDC_SIZENS},          {HTTOPLEFT, SC_SIZE | 4, IDC_SIZENWSE},
    {HTTOPRIGHT, SC_SIZE | 5, IDC_SIZENESW},   {HTBOTTOM, SC_SIZE | 6, IDC_SIZENS},
    {HTBOTTOMLEFT, SC_SIZE | 7, IDC_SIZENESW}, {HTBOTTOMRIGHT, SC_SIZE | 8, IDC_SIZENWSE},
};

// Gives null for a hit code that isn't a resize edge, such as the caption or client area; callers
// take that as "not ours".
const Edge* FindEdge(UINT hitTest)
{
    for (const Edge& edge : kEdges) {
        if (UINT(edge.hitTest) == hitTest)
            return &edge;
    }
    return nullptr;
}

// The left and top sides count as inside, the right and bottom ones don't, so a square of size 5
// at 10 covers 10 to 14.
bool InSquare(CPoint p, int left, int top, int size)
{
    return p.x >= left && p.x < left + size && p.y >= top && p.y < top + size;
}

}

void CAXUI::Init()
{
    m_state = 0;
    m_frameColour = kInitialFrameColour;
}

void CAXUI::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params, int flag)
{
    if (flag != 0 || !params)
        return;
    // On entry the first rectangle is the proposed window, on return the client area, so what is
    // taken off here becomes the frame.
    RECT& r = params->rgrc[0];
    r.left += kFrameWidth;
    r.top += kFrameWidth;
    r.right -= kFrameWidth;
    r.bottom -= kFrameWidth;
}

// Both rectangles are relative to the window's top left corner, as a window DC draws from there.
// The frame is built in a bitmap and copied over in one step, so no half-drawn state shows.
void CAXUI::PaintFrame(CDC* dc, const CRect& window, const CRect& client)
{
    if (!dc || window.IsRectEmpty())
        return;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, window.Width(), window.Height()))
        return;
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    const COLORREF band = CStyle::GetColor("标题栏", "菜单背景");
    memory.FillSolidRect(0, 0, window.Width(), window.Height(), band);
    CPen outline(PS_SOLID, 1, kOutlineColour);
    CBrush fill(band);
    CPen* oldPen = memory.SelectObject(&outline);
    CBrush* oldBrush = memory.SelectObject(&fill);
    memory.Rectangle(0, 0, window.Width(), window.Height());
    // Pen, brush and bitmap are selected out again before their destructors run, since GDI objects
    // must not be deleted while a DC holds them.
    memory.SelectObject(oldPen);
    memory.SelectObject(oldBrush);

    // Only the frame shows: the client area is clipped out.
    const int saved = dc->SaveDC();
    // The exclusion stays on the DC until RestoreDC, which gives the caller its old clip region
    // back.
    dc->ExcludeClipRect(client);
    dc->BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
    dc->RestoreDC(saved);
    memory.SelectObject(oldBitmap);
}

int CAXUI::OnNcPaint()
{
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    if (!wnd)
        return 0;
    CRect window;
    wnd->GetWindowRect(&window);
    CRect client;
    wnd->GetClientRect(&client);
    wnd->ClientToScreen(&client);
    // The client area goes from screen to window coordinates: with the window at 300,200, a client
    // corner at 304,204 becomes 4,4. This must come before the next line, which sets the window's
    // own corner to 0,0.
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    CWindowDC dc(wnd);
    PaintFrame(&dc, window, client);
    return 0;
}

void CAXUI::OnSize()
{
    // A wParam of 1 asks for the whole frame to be painted, not just a region.
    if (m_hWnd)
        ::SendMessage(m_hWnd, WM_NCPAINT, 1, 0);
}

int CAXUI::OnNcHitTest(CPoint point)
{
    if (!m_hWnd || (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_MAXIMIZE) || ::IsZoomed(m_hWnd))
        return -1;
    CRect w;
    ::GetWindowRect(m_hWnd, &w);
    const int z = kResizeZone;
    // Corners are tested before the sides: the side strips look at one axis only and would
    // otherwise claim the corners too.
    if (InSquare(point, w.left, w.top, z))
        return HTTOPLEFT;
    if (InSquare(point, w.right - z, w.top, z))
        return HTTOPRIGHT;
    if (InSquare(point, w.left, w.bottom - z, z))
        return HTBOTTOMLEFT;
    if (InSquare(point, w.right - z, w.bottom - z, z))
        return HTBOTTOMRIGHT;
    if (point.x > w.right - z && point.x < w.right)
        return HTRIGHT;
    if (point.x > w.left && point.x < w.left + z)
        return HTLEFT;
    if (point.y > w.top && point.y < w.top + z)
        return HTTOP;
    if (point.y > w.bottom - z && point.y < w.bottom)
        return HTBOTTOM;
    return -1;
}

int CAXUI::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    const Edge* edge = FindEdge(hitTest);
    if (!edge || !m_hWnd)
        return -1;
    ::SendMessage(m_hWnd, WM_SYSCOMMAND, edge->sizeCommand, MAKELPARAM(point.x, point.y));
    return 0;
}

BOOL CAXUI::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    const Edge* edge = FindEdge(hitTest);
    if (!edge)
        return FALSE;
    ::SetCursor(::LoadCursor(nullptr, edge->cursor));
    return TRUE;
}

// Finds the area a maximised window may fill: the desktop less the taskbar if there is one, else
// what the window manager reports, for the window's own screen when its rectangle is known.
CRect CAXUI::WorkArea(HWND window)
{
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    HWND taskbar = ::FindWindow(kTaskbarClass, nullptr);
    if (!taskbar) {
        // Linux desktops keep their panels out of the window tree: the work
        // area is what the desktop reports for the window's screen now.
        core::WindowManager& windows = core::WindowManager::Instance();
        CRect at;
        if (window && ::GetWindowRect(window, &at))
            return CRect(windows.ScreenOf(at).work);
        return CRect(windows.WorkArea());
    }
    CRect bar;
    ::GetWindowRect(taskbar, &bar);
    // A taskbar may stick out past the screen, so it is cut to the desktop first: -2 to 1922 on a
    // width of 1920 becomes 0 to 1920.
    bar.left = std::max<LONG>(bar.left, 0);
    bar.top = std::max<LONG>(bar.top, 0);
    bar.right = std::min<LONG>(bar.right, desktop.Width());
    bar.bottom = std::min<LONG>(bar.bottom, desktop.Height());

    // The desktop shrinks only by a strip the taskbar covers end to end.
    CRect work = desktop;
    // With a desktop of 1920 by 1080 and a bar from 0,1040 to 1920,1080, the bottom becomes 1040.
    // A bar covering the whole desktop meets neither inner test and takes nothing off.
    if (bar.left <= desktop.left && bar.right >= desktop.right) {
        if (bar.top <= desktop.top && bar.bottom < desktop.bottom)
            work.top = bar.bottom;
        else if (bar.bottom >= desktop.bottom && bar.top > desktop.top)
            work.bottom = bar.top;
    } else if (bar.top <= desktop.top && bar.bottom >= desktop.bottom) {
        // The same for an upright bar: one 60 wide at the left edge moves the left side to 60.
        if (bar.left <= desktop.left && bar.right < desktop.right)
            work.left = bar.right;
        else if (bar.right >= desktop.right && bar.left > desktop.left)
            work.right = bar.left;
    }
    return work;
}

int CAXUI::OnWindowPosChanging(WINDOWPOS* pos)
{
    // Only a position change that also recalculates the frame is adjusted; plain moves pass
    // unchanged.
    if (!pos || !m_hWnd || !(pos->flags & SWP_FRAMECHANGED))
        return 0;
    if (!(::GetWindowLong(m_hWnd, GWL_STYLE) & WS_MAXIMIZE) && !::IsZoomed(m_hWnd))
        return 0;
    // The window manager may keep a window inside the work area all the
    // same; the request is what the frame asks for, the placement is its.
    const CRect work = WorkArea(m_hWnd);
    // The answer goes back through pos. A work area of 1920 by 1040 at 0,0 gives -1,-1 and 1922 by
    // 1042, one pixel over on each side.
    pos->x = work.left - kMaximisedOverhang;
    pos->y = work.top - kMaximisedOverhang;
    pos->cx = work.Width() + 2 * kMaximisedOverhang;
    pos->cy = work.Height() + 2 * kMaximisedOverhang;
    return 0;
}
