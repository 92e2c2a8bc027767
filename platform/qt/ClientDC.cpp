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
    DCAccess::AttachSurface(*this, backend->Surface(), client.topLeft(), QRegion(client),
                            [widget](const QRect& r) {
                                if (widget)
                                    widget->update(r);
                            });
}
