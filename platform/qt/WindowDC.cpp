/*
 * Attaches a context to the whole widget of a window, from the widget's corner instead of the
 * client area's, or to the screen overlay for a null window; without a widget it stays unattached.
 */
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
    // A frame drawn on WM_NCPAINT is drawn inside the window's own paint.
    DCAccess::AttachWindow(*this, *backend, QPoint(0, 0), QRegion(backend->Widget()->rect()));
}
