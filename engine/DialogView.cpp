/*
 * Hands WM_VIEW_COMMAND to the virtual OnCommandEx and leaves other messages to the dialog base.
 */
#include "engine/DialogView.h"

#include "engine/Command.h"

CDialogView::CDialogView(UINT templateID, CWnd* parent)
    : CDialog(templateID, parent)
{
}

BOOL CDialogView::Create(UINT templateID, CWnd* parent)
{
    return CDialog::Create(templateID, parent);
}

// WindowProc does not come through here, so a command arriving as a message leaves m_sender
// unchanged.
void CDialogView::ProcessCommand(CWnd* sender, CCommand*)
{
    m_sender = sender;
}

int CDialogView::OnCommandEx(void*, CCommand*)
{
    // Zero tells the sender that the command was not taken.
    return 0;
}

LRESULT CDialogView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VIEW_COMMAND)
        return OnCommandEx(reinterpret_cast<void*>(wParam), reinterpret_cast<CCommand*>(lParam));
    return CDialog::WindowProc(message, wParam, lParam);
}
