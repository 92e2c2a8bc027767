/*
 * Answers a window message from the window's record: its styles, rectangles, text, font, icons and
 * backend. Many cases only turn one message into another through WindowManager::Call, so the
 * window's own handler gets a say at each step: a press on the caption becomes WM_SYSCOMMAND, and
 * SC_CLOSE becomes WM_CLOSE, whose default destroys the window. Child windows pass cursor,
 * activation and wheel messages to their parent, and windows whose frame SystemFrame draws leave
 * frame geometry and hit tests to it.
 */
#include "platform/core/DefaultProcessing.h"

#include "platform/core/Cursor.h"
#include "platform/core/MessageHooks.h"
#include "platform/core/SystemFrame.h"
#include "platform/core/WindowManager.h"
#include "platform/core/WindowStyles.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace core {

namespace {
// Non-client band of child windows, by style, in pixels.
constexpr int kThickFrame = 4;
constexpr int kDialogFrame = 3;
constexpr int kThinBorder = 1;
constexpr int kClientEdge = 2;
constexpr int kStaticEdge = 1;
}  // namespace

LRESULT DefaultProcessing::Run(WindowManager& wm, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* r = wm.Find(hwnd);
    if (!r)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        if (!lParam)
            return 0;
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (!r->IsChild()) {
            // A top-level window's frame belongs to the window manager, or,
            // with none, to the system.
            if (SystemFrame::Drawn(*r))
                p->rgrc[0] = SystemFrame::Client(p->rgrc[0]);
            return 0;
        }
        // The styles are tested from the widest band down and only the first match counts, so a
        // captioned child (WS_DLGFRAME and WS_BORDER together) gets 3, not 4. The extended edges
        // then add to it: WS_THICKFRAME with WS_EX_CLIENTEDGE gives 4 + 2 = 6.
        int edge = 0;
        if (r->style & WS_THICKFRAME)
            edge = kThickFrame;
        else if (r->style & WS_DLGFRAME)
            edge = kDialogFrame;
        else if (r->style & WS_BORDER)
            edge = kThinBorder;
        if (r->exStyle & WS_EX_CLIENTEDGE)
            edge += kClientEdge;
        if (r->exStyle & WS_EX_STATICEDGE)
            edge += kStaticEdge;
        RECT& rc = p->rgrc[0];
        rc.left += edge;
        rc.top += edge;
        // A window smaller than its two edges gets an empty client area, never a negative one: 0
        // to 10 with an edge of 6 has left 6, and right becomes max(6, 4) = 6.
        rc.right = std::max(rc.left, rc.right - edge);
        rc.bottom = std::max(rc.top, rc.bottom - edge);
        return 0;
    }
    case WM_SETTEXT:
        r->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (r->backend)
            r->backend->SetText(r->text);
        return TRUE;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        // A copy, so that what the backend puts in its place answers this query without changing
        // the stored text.
        std::string text = r->text;
        if (r->backend)
            r->backend->GetText(text);
        if (message == WM_GETTEXTLENGTH)
            return LRESULT(text.size());
        if (wParam == 0 || !lParam)
            return 0;
        // wParam is the buffer size with the closing zero included: for "hello" and a buffer of 4,
        // three bytes and a zero are written and 3 is returned. The zero size turned away above
        // would wrap around in this subtraction.
        const size_t n = std::min(text.size(), size_t(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return LRESULT(n);
    }
    case WM_CLOSE:
        wm.Destroy(hwnd);
        return 0;
    case WM_PAINT:
        r->invalid = false;
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        const UINT flags = pos->flags;
        if (!(flags & SWP_NOCLIENTMOVE))
            wm.Call(hwnd, WM_MOVE, 0, MAKELPARAM(r->rect.left + r->client.left, r->rect.top + r->client.top));
        // The WM_MOVE handler may have destroyed the window, so the record is looked up again
        // before it is used for WM_SIZE.
        if (!(flags & SWP_NOCLIENTSIZE) && (r = wm.Find(hwnd))) {
            const UINT type = (r->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                              : (r->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                         : SIZE_RESTORED;
            wm.Call(hwnd, WM_SIZE, type,
                 MAKELPARAM(r->client.right - r->client.left, r->client.bottom - r->client.top));
        }
        return 0;
    }
    case WM_SETCURSOR:
        // A child lets its parent choose first.
        if (r->IsChild() && r->parent && wm.Call(r->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The sizing code first: the pointer over a client area, on every
        // move, asks the desktop nothing.
        if (const int cursor = SystemFrame::CursorOf(short(LOWORD(lParam))); cursor && SystemFrame::Drawn(*r)) {
            ::SetCursor(::LoadCursor(nullptr, cursor));
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        if (r->IsChild() && r->parent) {
            // Only a non-zero answer from the parent settles it; zero falls through to
            // MA_ACTIVATE.
            if (LRESULT answer = wm.Call(r->parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // Wheel messages climb until a window takes them.
        if (r->IsChild() && r->parent)
            return wm.Call(r->parent, message, wParam, lParam);
        return 0;
    case WM_NCHITTEST: {
        POINT pt;
        pt.x = GET_X_LPARAM(lParam);
        pt.y = GET_Y_LPARAM(lParam);
        if (SystemFrame::Drawn(*r))
            return SystemFrame::HitTest(*r, pt);
        RECT w;
        wm.GetWindowRect(hwnd, &w);
        if (!(pt.x >= w.left && pt.x < w.right && pt.y >= w.top && pt.y < w.bottom))
            return HTNOWHERE;
        // The point and the origin are both in screen coordinates, while the client rectangle is
        // used only for its width and height. What lies inside the window but outside the client
        // area counts as border.
        const POINT o = wm.ClientOrigin(hwnd);
        const RECT& c = r->client;
        if (pt.x >= o.x && pt.x < o.x + (c.right - c.left) && pt.y >= o.y && pt.y < o.y + (c.bottom - c.top))
            return HTCLIENT;
        return HTBORDER;
    }
    case WM_NCLBUTTONDOWN: {
        // The sizing hit codes run from HTLEFT (10) to HTBOTTOMRIGHT (17) and map to 1 to 8 in the
        // low bits of SC_SIZE, so the bottom right corner sends 0xF000 + 8 = 0xF008.
        const int hit = int(wParam);
        if (hit == HTCAPTION)
            wm.Call(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            wm.Call(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        // A double click on a caption maximises the window, or restores it.
        if (int(wParam) == HTCAPTION && (r->style & WS_MAXIMIZEBOX))
            wm.Call(hwnd, WM_SYSCOMMAND, (r->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_NCPAINT:
        if (SystemFrame::Drawn(*r))
            r->backend->PaintSystemFrame();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits carry the edge or hit code, so they are masked off to find the
        // command: 0xF008 is still SC_SIZE. The move and size case hands the backend the unmasked
        // value, which tells it the edge.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent as a message rather than destroying here, so the window's own WM_CLOSE handler
            // can decide otherwise.
            wm.Call(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            wm.ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            wm.ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            wm.ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_SIZE:
        case SC_MOVE:
            // A maximised window stays where it is.
            if (r->backend && !(r->style & WS_MAXIMIZE))
                r->backend->BeginSystemMoveSize(UINT(wParam), POINT {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            break;
        default:
            break;
        }
        return 0;
    case WM_SETFONT:
        r->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam asks for a redraw; without it the new font shows at the next
        // paint.
        if (LOWORD(uintptr_t(lParam)))
            wm.Invalidate(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(r->font);
    case WM_SETICON: {
        const bool big = wParam == ICON_BIG;
        HICON& slot = r->icons[big ? 1 : 0];
        // The previous handle is saved before the slot is overwritten, as the sender gets it back.
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        if (r->backend)
            r->backend->SetIcon(slot, big);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_CANCELMODE:
        // Whatever the window was tracking ends: its pop-up menu and the
        // mouse capture.
        core::menu::EndMenuOf(hwnd);
        // Capture held by another window is left alone.
        if (wm.GetCapture() == hwnd)
            wm.ReleaseCapture();
        return 0;
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(r->icons[wParam == ICON_BIG ? 1 : 0]);
    default:
        return 0;
    }
}

}  // namespace core
