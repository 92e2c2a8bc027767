#pragma once

// What the desktop under the program does for its windows: the screens it
// has, and whether a window manager places maximised windows. Asked each
// time a window is placed, never kept: screens come and go, panels change
// a work area, a window manager starts or ends.

#include "platform/core/WindowManager.h"

namespace qtbridge {

class Desktop {
public:
    // The screen most of the rectangle (screen coordinates) lies on, else
    // the nearest one; the primary screen for null. False without screens.
    static bool ScreenNear(const RECT* near, core::WindowManager::ScreenArea& area);
    // Whether a window asked to be maximised is sized and placed by the
    // desktop. An X server without a window manager, or with one that does
    // not maximise windows, leaves that to the program.
    static bool PlacesMaximisedWindows();
    // Whether a window manager frames top-level windows (a caption and a
    // border of its own around them). An X server without one leaves
    // them bare.
    static bool FramesWindows();
    // Whether the left button is down now, as the display itself knows it:
    // ahead of the events the program has still to read (a release that
    // followed a press at once).
    static bool LeftButtonDown();
};

} // namespace qtbridge
