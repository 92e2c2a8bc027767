#pragma once

#include "platform/qt/WidgetBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"
#include "tests/support/RealInput.h"

#include <QWidget>

#include <functional>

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

// The keys a box answers without a click, and the answer each gives.
struct BoxKey {
    const char* key;
    int answer;
};
inline constexpr BoxKey kBoxKeys[] = {{"Return", IDOK}, {"Escape", IDCANCEL}};

// Types a key with the real keyboard once a box is shown: looks from the
// event loop (which the box's modal loop runs) until `shown()` holds, and
// after a while gives up through `giveUp()`, which is to close the box.
class KeyWhenShown {
public:
    KeyWhenShown(const char* key, std::function<bool()> shown, std::function<void()> giveUp)
    {
        m_timer = core::EventLoop::Current().StartTimer(kLookMs, true, [this, key, shown, giveUp] {
            if (!typed && shown())
                typed = realinput::Key(key);
            if (++m_looks == kMaxLooks) {
                gaveUp = true;
                giveUp();
            }
        });
    }
    ~KeyWhenShown() { core::EventLoop::Current().StopTimer(m_timer); }
    KeyWhenShown(const KeyWhenShown&) = delete;
    KeyWhenShown& operator=(const KeyWhenShown&) = delete;

    bool typed = false;
    bool gaveUp = false;

private:
    // How often the box is looked at, and how many looks it gets.
    static constexpr uint32_t kLookMs = 50;
    static constexpr int kMaxLooks = 100;
    core::EventLoop::TimerId m_timer;
    int m_looks = 0;
};
