/*
 * Opens the modal dialogs of the trade view. A modal call runs its own message loop, during which
 * the window that opened it may be destroyed, so the functions that touch that window afterwards
 * first check that it still exists.
 */
#include "trade/futures/ViewDialogs.h"

#include "engine/TradeAccount.h"
#include "engine/TradeView.h"
#include "outside/brennic/JYMsgBox.h"
#include "outside/brennic/KeyPadEx.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/ParamDlg.h"

namespace futures {

void CViewDialogs::RunKeyPad(CWnd* parent, HWND edit)
{
    CKeyPadEx keypad(parent);
    keypad.SetEdit(edit);
    keypad.DoModal();
}

INT_PTR CViewDialogs::RunParameters(CWnd* parent, const CTradeAccount& account, const TFlavour& flavour)
{
    CParamDlg dialog(parent, flavour);
    dialog.m_account = account;
    return dialog.DoModal();
}

bool CViewDialogs::ConfirmOrder(CTradeView& ticket, const std::vector<std::string>& lines, int side)
{
    CJYMsgBox box(&ticket);
    for (const std::string& line : lines)
        box.AddLine(line);
    box.SetDirect(side);
    box.SetPwdCtrl(0);
    // The shared token is taken before the box opens and outlives the ticket, so it can be read
    // even when the ticket is gone.
    const std::shared_ptr<const bool> alive = ticket.AliveToken();
    const INT_PTR answer = box.DoModal();
    if (!*alive)
        return false;
    if (answer != IDOK)
        ticket.SetFocus();
    return answer == IDOK;
}

void CViewDialogs::Refuse(CTradeView& ticket, const char* text, CWnd* focus)
{
    const std::shared_ptr<const bool> alive = ticket.AliveToken();
    ticket.MessageBox(text, "", MB_OK);
    // The alive test must come first, since ticket may be a dangling reference by now.
    if (*alive && focus)
        ticket.SetCtrlFocus(*focus);
}

int CViewDialogs::Box(CDialog& dialog, const char* text, const char* caption, UINT type)
{
    // The handle is fetched beforehand because a destroyed window no longer gives one to test.
    const HWND window = dialog.GetSafeHwnd();
    const int answer = dialog.MessageBox(text, caption, type);
    return ::IsWindow(window) ? answer : 0;
}

} // namespace futures
