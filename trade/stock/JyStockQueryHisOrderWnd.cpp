/*
 * Defines the history orders page's defaulted constructor and destructor out of line.
 */
#include "trade/stock/JyStockQueryHisOrderWnd.h"

namespace mirrel {

CJyStockQueryHisOrderWnd::CJyStockQueryHisOrderWnd() = default;

CJyStockQueryHisOrderWnd::~CJyStockQueryHisOrderWnd() = default;

} // namespace mirrel
