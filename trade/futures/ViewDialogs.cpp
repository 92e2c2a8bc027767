#include "trade/futures/ViewDialogs.h"

#include "engine/TradeAccount.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/KeyPadEx.h"
#include "platform/qt/ControlMessages.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/ParamDlg.h"

namespace futures {

int CViewDialogs::RunUnlock(CWnd* parent, const CTradeAccount& account)
{
    CJyCheckPass prompt(parent, "交易解锁", "交易已锁定，请输入交易密码解锁。", "密码输入有误，必须重新确认。", account);
    return prompt.DoModal() == IDOK ? 1 : 0;
}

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
