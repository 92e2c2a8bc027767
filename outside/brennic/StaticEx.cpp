/*
 * Answers the label's colour request by letting the parent supply the brush and then replacing
 * just the text colour with the normal or marked one.
 */
#include "outside/brennic/StaticEx.h"

#include "platform/core/WinApi.h"
#include "platform/qt/DC.h"

void CStaticEx::SetTextColor(COLORREF normal, COLORREF marked)
{
    m_normalColor = normal;
    m_markedColor = marked;
    if (GetSafeHwnd())
        Invalidate();
}

void CStaticEx::SetWindowTextA(const std::string& text, bool marked)
{
    m_marked = marked;
    SetWindowText(text);
    if (GetSafeHwnd())
        Invalidate();
}

BOOL CStaticEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CTLCOLORSTATIC || m_askingParent)
        return FALSE;
    // The parent chooses the brush and background as for any label; only
    // the text colour is this label's own.
    HWND parent = ::GetParent(GetSafeHwnd());
    if (!parent)
        return FALSE;
    // If the parent reflects the message back to this label, the flag makes the inner call return
    // FALSE and so stops endless recursion.
    m_askingParent = true;
    LRESULT brush = ::SendMessage(parent, message, wParam, lParam);
    m_askingParent = false;
    // This must follow the SendMessage, because the parent may set a text colour on the same DC.
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)))
        dc->SetTextColor(GetShownColor());
    *result = brush;
    return TRUE;
}
