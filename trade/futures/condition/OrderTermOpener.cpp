/*
 * Hands the order ticket a callback that runs the dialog modally and returns true only once the
 * server accepted the condition.
 */
#include "trade/futures/condition/OrderTermOpener.h"

#include "trade/futures/JyFuturesOrderTicket.h"
#include "trade/futures/condition/OrderTermDlg.h"

namespace futures {

void COrderTermOpener::Install()
{
    CJyFuturesOrderTicket::SetConditionOpener([](CWnd* parent, const CTradeAccount& account, const std::string& code) {
        COrderTermDlg dialog(parent);
        dialog.m_account = account;
        // m_condId is left unset, which makes this a new order, not an amend.
        dialog.m_contractCode = code;
        return dialog.DoModal() == IDOK;
    });
}

} // namespace futures
