/*
 * Keeps one solid brush and answers colour requests for the dialog and its static controls with
 * it.
 */
#include "platform/qt/DialogEx.h"

#include "platform/qt/DC.h"

void CDialogEx::SetBackgroundColor(COLORREF colour, BOOL repaint)
{
    m_background.DeleteObject();
    m_background.CreateSolidBrush(colour);
    if (repaint && GetSafeHwnd())
        Invalidate();
}

HBRUSH CDialogEx::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (m_background.GetSafeHandle() && (ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_STATIC)) {
        if (dc)
            dc->SetBkColor(m_background.GetColor());
        return m_background;
    }
    // Other control kinds, or no colour set yet: CDialog's colours apply.
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}
