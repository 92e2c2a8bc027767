/*
 * Shows two arrow buttons as an up-down control and keeps its range and position. A click runs
 * Step, which lets the parent refuse or alter the change before the position moves and, if the
 * style asks for it, is written into the buddy window. The UDM_ messages read and set the same
 * fields in 16-bit and 32-bit forms.
 */
#include "platform/qt/UpDownBackend.h"

#include "platform/core/WinApi.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace qtbridge {

UpDownBackend::UpDownBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_upDownStyle = DWORD(cs.style);
    auto* host = new QWidget(ParentWidgetFor(cs.hwndParent));
    // Up is added first, so it lies on top, or on the right when horizontal.
    auto* layout = new QBoxLayout((m_upDownStyle & UDS_HORZ) ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(host);
    auto* down = new QToolButton(host);
    up->setArrowType((m_upDownStyle & UDS_HORZ) ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType((m_upDownStyle & UDS_HORZ) ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        // Holding a button down repeats its clicked signal, and so Step. Without focus of their
        // own, the buttons leave the keyboard where it was, such as in the buddy edit.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    m_watch = std::make_unique<QObject>();
    QObject::connect(up, &QToolButton::clicked, m_watch.get(), [this] { Step(true); });
    QObject::connect(down, &QToolButton::clicked, m_watch.get(), [this] { Step(false); });
    host->setFocusPolicy(Qt::NoFocus);
    AdoptControl(host, cs);
    // The buddy is the sibling just before this window, so the order in which the controls are
    // created matters.
    if ((m_upDownStyle & UDS_AUTOBUDDY))
        m_buddy = ::GetWindow(hwnd, GW_HWNDPREV);
}

// With lower 0 and upper 100, up gives +1; with lower 100 and upper 0 it gives -1.
void UpDownBackend::Step(bool up)
{
    // Up moves towards the upper end of the range, whichever way it runs.
    int delta = (m_upper >= m_lower) == up ? 1 : -1;
    NMUPDOWN info;
    info.iPos = m_pos;
    info.iDelta = delta;
    HWND hwnd = Hwnd();
    if (Notify(info.hdr, UDN_DELTAPOS) != 0 || !::IsWindow(hwnd))
        return;
    int low = std::min(m_lower, m_upper), high = std::max(m_lower, m_upper);
    // iDelta is read back from the structure because the parent may have changed it.
    int pos = m_pos + info.iDelta;
    if (pos < low || pos > high)
        pos = (m_upDownStyle & UDS_WRAP) ? (pos < low ? high : low) : std::clamp(pos, low, high);
    m_pos = pos;
    if (m_buddy && (m_upDownStyle & UDS_SETBUDDYINT) && ::IsWindow(m_buddy))
        ::SetWindowText(m_buddy, std::to_string(m_pos).c_str());
}

bool UpDownBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case UDM_SETRANGE:
        // The upper end is in the low word and the lower end in the high word, both signed:
        // 0x00010064 means 1 to 100.
        m_upper = SHORT(LOWORD(uintptr_t(lParam)));
        m_lower = SHORT(HIWORD(uintptr_t(lParam)));
        result = 0;
        return true;
    case UDM_GETRANGE:
        result = LRESULT(MAKELONG(WORD(m_upper), WORD(m_lower)));
        return true;
    case UDM_SETRANGE32:
        m_lower = int(wParam);
        m_upper = int(lParam);
        result = 0;
        return true;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_upper;
        result = 0;
        return true;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = m_pos;
        m_pos = message == UDM_SETPOS ? SHORT(LOWORD(uintptr_t(lParam))) : int(lParam);
        result = old;
        return true;
    }
    case UDM_GETPOS:
        // The zero high word means success. A position of -1 comes back as 0x0000FFFF, so the
        // caller has to cast the low word to SHORT.
        result = LRESULT(MAKELONG(WORD(m_pos), 0));
        return true;
    case UDM_GETPOS32:
        result = m_pos;
        return true;
    case UDM_SETBUDDY: {
        HWND old = m_buddy;
        m_buddy = reinterpret_cast<HWND>(wParam);
        result = LRESULT(old);
        return true;
    }
    case UDM_GETBUDDY:
        result = LRESULT(m_buddy);
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
