/*
 * Defines the history deals page's defaulted constructor and destructor out of line.
 */
#include "trade/stock/JyStockQueryHisDealWnd.h"

namespace mirrel {

CJyStockQueryHisDealWnd::CJyStockQueryHisDealWnd() = default;

CJyStockQueryHisDealWnd::~CJyStockQueryHisDealWnd() = default;

} // namespace mirrel
