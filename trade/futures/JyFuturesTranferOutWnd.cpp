/*
 * Builds the withdrawal form from the caller's dialog template.
 */
#include "trade/futures/JyFuturesTranferOutWnd.h"

namespace futures {

CJyFuturesTranferOutWnd::CJyFuturesTranferOutWnd(UINT dialog)
    : CTradeView(dialog)
{
}

} // namespace futures
