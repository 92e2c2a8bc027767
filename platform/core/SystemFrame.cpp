/*
 * Works out the geometry of the self-drawn frame from a window's rectangle and style, keeping no
 * state. Client cuts the border and caption off the rectangle, HitTest classifies a point against
 * the result, and CursorOf turns that code into a cursor. HitTest does not ask Drawn itself.
 */
#include "platform/core/SystemFrame.h"

#include "platform/core/Cursor.h"
#include "platform/core/WindowManager.h"

namespace core {

bool SystemFrame::Drawn(const WindowRecord& r)
{
    // WS_CAPTION combines two style bits, so the whole mask is compared; a window with only one of
    // them has no caption.
    return !r.IsChild() && (r.style & WS_CAPTION) == WS_CAPTION && (r.style & WS_THICKFRAME) && r.backend
        && !r.backend->FramedByDesktop();
}

RECT SystemFrame::Client(const RECT& window)
{
    // A 200 by 100 window at the origin gets the client area 4, 28, 196, 96. A window too small
    // for its frame gets an empty area, not an inverted one.
    RECT c {window.left + kBorder, window.top + kBorder + kCaption, window.right - kBorder, window.bottom - kBorder};
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

int SystemFrame::HitTest(const WindowRecord& r, POINT p)
{
    const RECT& w = r.rect;
    if (p.x < w.left || p.x >= w.right || p.y < w.top || p.y >= w.bottom)
        return HTNOWHERE;
    const RECT c = Client(w);
    if (!(r.style & WS_MAXIMIZE)) {
        // Near a corner along either edge the pointer sizes both ways.
        const int corner = kBorder + kCaption;
        const bool left = p.x < w.left + kBorder;
        const bool right = p.x >= w.right - kBorder;
        const bool top = p.y < w.top + kBorder;
        const bool bottom = p.y >= w.bottom - kBorder;
        const bool nearLeft = p.x < w.left + corner;
        const bool nearRight = p.x >= w.right - corner;
        const bool nearTop = p.y < w.top + corner;
        const bool nearBottom = p.y >= w.bottom - corner;
        // Corners go before edges, since a corner point also lies on an edge. With a corner of 28,
        // the point (10, 2) in a window at the origin is top-left.
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // On a maximised window the top border rows count as caption too.
    if (p.y < c.top)
        return HTCAPTION;
    if (p.x >= c.left && p.x < c.right && p.y < c.bottom)
        return HTCLIENT;
    return HTBORDER;
}

int SystemFrame::CursorOf(int hitTest)
{
    switch (hitTest) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return 0;
    }
}

} // namespace core
