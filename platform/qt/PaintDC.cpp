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
    QRect client = backend->ClientRect();
    QRegion area(client);
    std::function<void(const QRect&)> touched;
    if (backend->IsPainting()) {
        area &= backend->PaintRegion();
    } else {
        // Painted outside Qt's paint event (WM_PAINT sent by hand): show it.
        QPointer<QWidget> widget = backend->Widget();
        touched = [widget](const QRect& r) {
            if (widget)
                widget->update(r);
        };
    }
    DCAccess::AttachSurface(*this, backend->Surface(), client.topLeft(), area, touched);
    QRect box = area.boundingRect().translated(-client.topLeft());
    m_ps.hdc = GetSafeHdc();
    m_ps.rcPaint = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    if (backend->TakeErase())
        m_ps.fErase = ::SendMessage(m_hWnd, WM_ERASEBKGND, WPARAM(m_ps.hdc), 0) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC() = default;
