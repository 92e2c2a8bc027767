#pragma once

#include "platform/core/Messages.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"

class CDC;
class CWnd;

// The frame of a borderless window: a thin frame it paints itself, resizing
// from the edges and corners, and a maximised placement that keeps the
// window off the taskbar. The window keeps one of these, stores its handle
// in m_hWnd and calls it from its non-client message handlers.
class CAXUI {
public:
    static constexpr int kFrameWidth = 3;  // the client area is inset this much
    static constexpr int kResizeZone = 4;  // the outer band that resizes

    CAXUI() = default;
    virtual ~CAXUI() = default;
    CAXUI(const CAXUI&) = default;
    CAXUI& operator=(const CAXUI&) = default;

    void Init();

    // With flag 0 the proposed rectangle shrinks by the frame on every side.
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params, int flag);
    int OnNcPaint();
    // Repaints the frame after a size change.
    void OnSize();
    // A border hit-test code for a screen point, or -1 off the resize zone
    // and for a maximised window.
    int OnNcHitTest(CPoint point);
    // Starts a resize for a border code (0); -1 for any other code.
    int OnNcLButtonDown(UINT hitTest, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // A maximised window is placed on the work area grown by one pixel.
    int OnWindowPosChanging(WINDOWPOS* pos);

    // Paints the frame of a window of that size, whose client area lies at
    // `client` (window coordinates), into a context on the whole window.
    static void PaintFrame(CDC* dc, const CRect& window, const CRect& client);
    // The work area of the window's screen (null: the primary one): the
    // desktop less a taskbar that covers a whole side of it.
    static CRect WorkArea(HWND window = nullptr);

    HWND m_hWnd = nullptr;
    int m_state = 0;
    COLORREF m_frameColour = RGB(200, 200, 200);
};
