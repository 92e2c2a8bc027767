#pragma once

#include "platform/qt/WidgetBackend.h"

#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"
#include "tests/support/RealInput.h"

#include <QWidget>

// An owner window the keyboard is with, as the terminal's frame is when a
// box opens over it: shown, active, the real pointer resting on it away
// from where a box over it opens (an X server without a window manager
// may send keys to the window under the pointer). For the tests on an X
// server of their own.
class KeyboardOwner {
public:
    KeyboardOwner()
    {
        m_wnd.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(40, 40, 1000, 760), nullptr, 0);
        m_wnd.SetFocus();
    }
    ~KeyboardOwner()
    {
        if (m_wnd.GetSafeHwnd())
            m_wnd.DestroyWindow();
    }
    // False when the owner never became the active window.
    bool Ready() { return Active() && realinput::MoveTo(60, 60); }
    // Whether it is (or soon becomes) the active window again.
    bool Active()
    {
        qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(m_wnd.GetSafeHwnd());
        return backend && PumpUntil([&] { return backend->Widget()->isActiveWindow(); }, kActiveMs);
    }

    CWnd m_wnd;

private:
    static constexpr int kActiveMs = 2000;
};
