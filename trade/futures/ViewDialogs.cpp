#include "trade/futures/ViewDialogs.h"

#include "engine/TradeAccount.h"
#include "outside/brennic/KeyPadEx.h"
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

} // namespace futures
