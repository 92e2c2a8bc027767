#pragma once

// The native side of one window. The core keeps the window tree, geometry,
// text and state itself and tells the back-end what changed; the Qt layer's
// back-end mirrors it on a widget. A window without a back-end (tests, tools)
// lives only in memory. Every call comes after the core's own state changed,
// on the user-interface thread; none may call back into the core
// synchronously with the same change (no echo loops).
//
// What the native side learns from the user (a window manager resize, a
// click on minimise, focus moving between widgets) it reports back through
// WindowManager's Native... functions.

#include "platform/core/Messages.h"

#include <string>

namespace core {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual void SetVisible(bool visible) {}
    // SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or SW_RESTORE of a top-level window.
    virtual void SetShowState(int showCommand) {}
    // windowRect: in the parent's client coordinates for a child window, in
    // screen coordinates for a top-level or pop-up window. clientRect: the
    // client area relative to the window's top-left corner.
    virtual void SetGeometry(const RECT& windowRect, const RECT& clientRect) {}
    // The desktop moved or sized the window itself: it stands where it is,
    // and only its client area (relative, as above) is new to the backend.
    virtual void SetClientArea(const RECT& clientRect) {}
    virtual void SetParent(HWND newParent) {}
    // GBK text of a caption or control.
    virtual void SetText(const std::string& text) {}
    // Controls that own the text the user edits answer with it; false lets
    // the core answer with the text it holds.
    virtual bool GetText(std::string& text) { return false; }
    virtual void SetEnabled(bool enabled) {}
    virtual void SetStyle(DWORD style, DWORD exStyle) {}
    virtual void SetFocus() {}
    virtual void SetCapture(bool captured) {}
    virtual void SetZOrder(HWND insertAfter) {}
    // WM_SETICON: the window's big or small icon (null: none).
    virtual void SetIcon(HICON icon, bool big) {}
    // rect null: the whole client area.
    virtual void Invalidate(const RECT* rect, bool erase) {}
    // Paint now what is invalid.
    virtual void Update() {}
    // SC_MOVE, or SC_SIZE plus the edge (1 left ... 8 bottom-right), from a
    // press at `from` (screen coordinates): the window follows the pointer
    // until the button is released, moved by the desktop where it can.
    virtual void BeginSystemMoveSize(UINT command, POINT from) {}
    // The top-level window becomes the active one: what the user types
    // goes to it.
    virtual void Activate() {}
    // Whether a window manager frames the top-level window (a caption and
    // border of its own, outside the window); false leaves the caption and
    // sizing border of a captioned, sizeable window to the system
    // (SystemFrame), which this back-end then paints.
    virtual bool FramedByDesktop() const { return true; }
    virtual void PaintSystemFrame() {}
    // The window is gone from the tree; the back-end is deleted right after.
    virtual void Destroyed() {}
};

}  // namespace core
