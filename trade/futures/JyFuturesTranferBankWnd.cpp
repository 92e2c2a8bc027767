/*
 * Builds the bank card form from the caller's dialog template.
 */
#include "trade/futures/JyFuturesTranferBankWnd.h"

namespace futures {

CJyFuturesTranferBankWnd::CJyFuturesTranferBankWnd(UINT dialog)
    : CTradeView(dialog)
{
}

} // namespace futures
