#pragma once

// The caption and sizing border the system gives a captioned, sizeable
// top-level window that no window manager frames (an X server without
// one). The desktop the system was made for always draws them, and the
// floating trade area counts on them to be moved, sized and maximised;
// where a window manager frames the window, its frame lies outside the
// window and the window has none of this. The core answers the window's
// non-client messages for it (its client area, hit-test, cursor, a double
// click on the caption); the back-end paints it.

#include "platform/core/Types.h"

namespace core {

struct WindowRecord;

class SystemFrame {
public:
    // The sizing border around the window, and the caption band below its
    // top border, in pixels.
    static constexpr int kBorder = 4;
    static constexpr int kCaption = 24;

    // Whether the window has the frame now: top-level, captioned, with a
    // sizing border, and not framed by a window manager.
    static bool Drawn(const WindowRecord& r);
    // The client area of a window of that rectangle (any coordinates):
    // inside the border and below the caption.
    static RECT Client(const RECT& window);
    // HTCAPTION on the caption band, the sizing codes on the border
    // (corners a caption high along each edge), HTCLIENT inside; HTNOWHERE
    // outside the window. A maximised window has no sizing border to hold.
    static int HitTest(const WindowRecord& r, POINT screen);
    // The standard cursor a sizing code shows; 0 for other codes.
    static int CursorOf(int hitTest);
};

} // namespace core
