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
    DCAccess::AttachSurface(*this, backend->Surface(), QPoint(0, 0), QRegion(widget->rect()),
                            [widget](const QRect& r) {
                                if (widget)
                                    widget->update(r);
                            });
}
