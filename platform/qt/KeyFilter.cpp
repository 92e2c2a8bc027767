#include "platform/qt/KeyFilter.h"

#include "platform/qt/GbkText.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/KeyboardState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QApplication>
#include <QKeyEvent>

namespace qtbridge {

namespace {

bool g_passedToNative = false;

// Delivers one message as the loop would: the pre-translate walk, then the
// window. Returns false when the walk ate it; `native` tells whether it
// reached a control's own default processing.
bool Deliver(MSG& msg, bool& native)
{
    native = false;
    if (core::MessageQueue::PreTranslate(msg))
        return false;
    g_passedToNative = false;
    ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    native = g_passedToNative;
    return true;
}

void SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    core::KeyboardState& keys = core::KeyboardState::Instance();
    keys.SetKeyDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
    keys.SetKeyDown(VK_CONTROL, modifiers & Qt::ControlModifier);
    keys.SetKeyDown(VK_MENU, modifiers & Qt::AltModifier);
}

// The characters a key press types, as the original's translation gives
// them: one WM_CHAR per GBK byte.
std::string CharactersOf(const QKeyEvent& event, UINT vk)
{
    switch (vk) {
    case VK_RETURN: return "\r";
    case VK_TAB: return "\t";
    case VK_ESCAPE: return "\x1b";
    case VK_BACK: return "\b";
    default: break;
    }
    QString text = event.text();
    if (text.isEmpty() || (text.size() == 1 && text[0].unicode() == 0x7F))
        return std::string();
    return GbkText::FromQString(text);
}

} // namespace

KeyFilter::KeyFilter(QObject* parent) : QObject(parent) {}

void KeyFilter::PassToNative()
{
    g_passedToNative = true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return Key(watched, static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool KeyFilter::Key(QObject* watched, QKeyEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    HWND widgetWindow = WidgetBackend::HwndOf(watched);
    if (!widgetWindow)
        return false;
    HWND focus = ::GetFocus();
    HWND target = focus ? focus : widgetWindow;

    const bool down = event->type() == QEvent::KeyPress;
    const UINT vk = KeyMap::VirtualKey(*event);
    SyncModifiers(event->modifiers());
    if (vk)
        core::KeyboardState::Instance().SetKeyDown(vk, down);
    const bool system = KeyMap::IsSystemKey(vk, event->modifiers());

    WidgetBackend* backend = WidgetBackend::Of(target);
    const bool native = backend && backend->IsNative();
    // Qt handles the key itself only when every message of it reached the
    // control's own processing unchanged.
    bool toQt = native;
    if (vk) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = vk;
        msg.lParam = KeyMap::KeyLParam(*event, vk);
        bool reached = false;
        if (!Deliver(msg, reached))
            return true;  // eaten on the walk: no characters either
        toQt = toQt && reached && msg.wParam == vk;
    }
    if (!down || !::IsWindow(target))
        return !toQt;

    // The characters the key types, as the original's translation posts them.
    for (char c : CharactersOf(*event, vk)) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = system ? WM_SYSCHAR : WM_CHAR;
        msg.wParam = WPARAM((unsigned char)c);
        msg.lParam = KeyMap::KeyLParam(*event, vk);
        bool reached = false;
        bool delivered = Deliver(msg, reached);
        toQt = toQt && delivered && reached;
        if (!::IsWindow(target))
            return true;
    }
    return !toQt;
}

} // namespace qtbridge
