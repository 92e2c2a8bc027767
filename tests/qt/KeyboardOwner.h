#pragma once

#include "platform/qt/WidgetBackend.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Rect.h"
#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"
#include "tests/support/Pump.h"
#include "tests/support/RealInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>
#include <functional>

// Whether the tests run on a real X server, where the keys are typed on
// its keyboard (xdotool); off screen they go in as Qt's key events.
inline bool OnX()
{
    return QGuiApplication::platformName() == "xcb";
}

// Types a key ("Return", "Escape") where the keyboard is: on X its real
// keyboard, off screen a press and a release at the widget Qt gives the
// keyboard to (the focus widget of the active window, else that window).
inline bool TypeKey(const char* key)
{
    if (OnX())
        return realinput::Key(key);
    const int code = std::strcmp(key, "Escape") == 0 ? Qt::Key_Escape : Qt::Key_Return;
    const QString text = code == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r");
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!at)
        return true;  // typed, and nothing has the keyboard
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(at, &press);
    at = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (at) {
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(at, &release);
    }
    return true;
}

// An owner window the keyboard is with, as the terminal's frame is when a
// box opens over it: shown, active, the real pointer resting on it away
// from where a box over it opens (an X server without a window manager
// may send keys to the window under the pointer). For the tests on an X
// server of their own, and off screen.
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
    bool Ready() { return Active() && (!OnX() || realinput::MoveTo(60, 60)); }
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

// Types a key (TypeKey) once a box is shown: looks from the
// event loop (which the box's modal loop runs) until `shown()` holds, and
// after a while gives up through `giveUp()`, which is to close the box.
class KeyWhenShown {
public:
    KeyWhenShown(const char* key, std::function<bool()> shown, std::function<void()> giveUp)
    {
        m_timer = core::EventLoop::Current().StartTimer(kLookMs, true, [this, key, shown, giveUp] {
            if (!typed && shown())
                typed = TypeKey(key);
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
