/*
 * Binds the context to the window's widget and passes the client area's corner and rectangle; with
 * a null window or no widget it stays unattached.
 */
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
    const QRect client = backend->ClientRect();
    DCAccess::AttachWindow(*this, *backend, client.topLeft(), QRegion(client));
}
