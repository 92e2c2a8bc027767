/*
 * Attaches the context to the window's client area and fills m_ps; without a backend widget, m_ps
 * keeps its defaults.
 */
#include "platform/qt/PaintDC.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"
#include "platform/core/Wnd.h"

using qtbridge::DCAccess;
using qtbridge::WidgetBackend;

CPaintDC::CPaintDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    WidgetBackend* backend = WidgetBackend::Of(m_hWnd);
    if (!backend || !backend->Widget())
        return;
    // Painted outside Qt's paint event (WM_PAINT sent by hand), it shows at once.
    const QRect client = backend->ClientRect();
    const QRegion area = DCAccess::AttachWindow(*this, *backend, client.topLeft(), QRegion(client));
    QRect box = area.boundingRect().translated(-client.topLeft());
    m_ps.hdc = GetSafeHdc();
    // Right and bottom are exclusive: left 10 and width 5 give 15, where QRect::right() would say
    // 14.
    m_ps.rcPaint = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    // fErase stays TRUE only if the handler answered 0, meaning not erased.
    if (backend->TakeErase())
        m_ps.fErase = ::SendMessage(m_hWnd, WM_ERASEBKGND, WPARAM(m_ps.hdc), 0) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() = default;
