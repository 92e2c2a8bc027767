/*
 * Builds the deposit form from the caller's dialog template.
 */
#include "trade/futures/JyFuturesTranferInWnd.h"

namespace futures {

CJyFuturesTranferInWnd::CJyFuturesTranferInWnd(UINT dialog)
    : CTradeView(dialog)
{
}

} // namespace futures
