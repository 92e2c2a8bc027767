#include "platform/qt/KeyboardReturn.h"

#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"

#include <QApplication>

namespace qtbridge {

KeyboardReturn::KeyboardReturn(HWND owner) : m_owner(owner)
{
    // Qt knows the active window whoever made it; the core knows only the
    // system's windows, and is asked where Qt knows none.
    m_qtWindow = QApplication::activeWindow();
    m_window = m_qtWindow ? WidgetBackend::HwndOf(m_qtWindow) : ::GetActiveWindow();
}

void KeyboardReturn::GiveBack() const
{
    const bool qtWindowShown = m_qtWindow && m_qtWindow->isVisible();
    if (qtWindowShown && !m_window) {
        // A box or dialog of Qt's own.
        m_qtWindow->activateWindow();
        return;
    }
    if (m_window && ::IsWindow(m_window) && ::IsWindowVisible(m_window)) {
        ::SetActiveWindow(m_window);
        return;
    }
    if (m_owner && ::IsWindow(m_owner))
        ::SetActiveWindow(m_owner);
}

} // namespace qtbridge
