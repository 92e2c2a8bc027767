#include "platform/qt/WindowDC.h"

#include "platform/qt/DCAccess.h"
#include "platform/qt/ScreenOverlay.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Wnd.h"

using qtbridge::DCAccess;
using qtbridge::WidgetBackend;

CWindowDC::CWindowDC(CWnd* wnd)
{
    m_hWnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!wnd) {
        qtbridge::ScreenOverlay::Attach(*this);
        return;
    }
    WidgetBackend* backend = WidgetBackend::Of(m_hWnd);
    if (!backend || !backend->Widget())
        return;
    QPointer<QWidget> widget = backend->Widget();
    QRegion area(widget->rect());
    std::function<void(const QRect&)> touched;
    if (backend->IsPainting()) {
        // Drawn inside the window's own paint (a frame drawn on WM_NCPAINT):
        // the surface goes to the screen when the paint ends. Asking for
        // another paint here would paint the window again and again.
        area &= backend->PaintRegion();
    } else {
        touched = [widget](const QRect& r) {
            if (widget)
                widget->update(r);
        };
    }
    DCAccess::AttachSurface(*this, backend->Surface(), QPoint(0, 0), area, touched);
}
