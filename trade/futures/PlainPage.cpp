#include "trade/futures/PlainPage.h"

namespace futures {

CPlainPage::CPlainPage(UINT dialog)
    : CTradeView(dialog)
{
}

} // namespace futures
