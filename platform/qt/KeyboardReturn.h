#pragma once

// Where the keyboard goes back to once a modal window (a message box, a
// dialog) closes: the window that had it when the modal window opened, be
// it a window of the system or a box of Qt's own still waiting for the
// user (an order's confirmation box that a result box opened over). Only
// when that window is gone or hidden does it go to the modal window's
// owner. No window manager hands the keyboard back on a bare X server, and
// one that does picks the owner's top-level window, which a modal window
// under the closing one keeps disabled.

#include "platform/core/Types.h"

#include <QPointer>
#include <QWidget>

namespace qtbridge {

class KeyboardReturn {
public:
    // Notes the window that has the keyboard now; `owner` is where it goes
    // when that one is gone.
    explicit KeyboardReturn(HWND owner);

    // Gives the keyboard back.
    void GiveBack() const;

private:
    QPointer<QWidget> m_qtWindow;
    HWND m_window = nullptr;
    HWND m_owner = nullptr;
};

} // namespace qtbridge
