/*
 * Passes each edit change on to the parent with SendMessage, so the parent has handled it before
 * this method returns.
 */
#include "outside/brennic/PriceComboEx.h"

#include "platform/core/WinApi.h"

BOOL CPriceComboEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT*)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITCHANGE) {
        if (HWND parent = ::GetParent(GetSafeHwnd()))
            ::SendMessage(parent, kPriceTypedMessage, WPARAM(GetDlgCtrlID()), LPARAM(GetSafeHwnd()));
    }
    return FALSE; // the parent hears of it as well
}
