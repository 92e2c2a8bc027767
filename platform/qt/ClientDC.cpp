#include "platform/qt/ClientDC.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Wnd.h"

using qtbridge::DCAccess;
using qtbridge::WidgetBackend;

CClientDC::CClientDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    WidgetBackend* backend = WidgetBackend::Of(m_hWnd);
    if (!backend || !backend->Widget())
        return;
    QRect client = backend->ClientRect();
    QPointer<QWidget> widget = backend->Widget();
    QRegion area(client);
    std::function<void(const QRect&)> touched;
    if (backend->IsPainting()) {
        // Drawn inside the window's own paint: shown when the paint ends,
        // as with the paint context (another paint asked for here would
        // repaint the window without end).
        area &= backend->PaintRegion();
    } else {
        touched = [widget](const QRect& r) {
            if (widget)
                widget->update(r);
        };
    }
    DCAccess::AttachSurface(*this, backend->Surface(), client.topLeft(), area, touched);
}
