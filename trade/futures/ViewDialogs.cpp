#include "trade/futures/ViewDialogs.h"

#include "engine/TradeAccount.h"
#include "platform/qt/ControlMessages.h"
#include "trade/futures/Flavour.h"

namespace futures {

// The trade controls library's unlock prompt and keypad and the parameters
// dialog are not part of this build yet: nothing is unlocked, no keypad
// opens and the parameters dialog answers as cancelled.
int CViewDialogs::RunUnlock(CWnd*, const CTradeAccount&)
{
    return 0;
}

void CViewDialogs::RunKeyPad(CWnd*, HWND)
{
}

INT_PTR CViewDialogs::RunParameters(CWnd*, const CTradeAccount&, const TFlavour&)
{
    return IDCANCEL;
}

} // namespace futures
