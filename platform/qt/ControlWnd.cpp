/*
 * Creates a standard control as a child window and routes its default processing: the control's
 * backend is offered the message first, and CWnd handles what it declines or what arrives without
 * a backend.
 */
#include "platform/qt/ControlWnd.h"

#include "platform/qt/WidgetBackend.h"

BOOL CControlWnd::CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                                CWnd* parent, UINT id, DWORD exStyle)
{
    return CreateEx(exStyle, className, text, style | WS_CHILD, rect, parent, id);
}

LRESULT CControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(m_hWnd)) {
        LRESULT result = 0;
        if (backend->HandleMessage(message, wParam, lParam, result))
            return result;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
