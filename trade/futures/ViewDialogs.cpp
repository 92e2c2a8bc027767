#include "trade/futures/ViewDialogs.h"

#include "engine/TradeAccount.h"
#include "platform/qt/ControlMessages.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/ParamDlg.h"

namespace futures {

// The trade controls library's unlock prompt and keypad are not part of this
// build yet: nothing is unlocked and no keypad opens.
int CViewDialogs::RunUnlock(CWnd*, const CTradeAccount&)
{
    return 0;
}

void CViewDialogs::RunKeyPad(CWnd*, HWND)
{
}

INT_PTR CViewDialogs::RunParameters(CWnd* parent, const CTradeAccount& account, const TFlavour& flavour)
{
    CParamDlg dialog(parent, flavour);
    dialog.m_account = account;
    return dialog.DoModal();
}

} // namespace futures
