/*
 * Supplies the sell side of the trade page with its two lists and forwards refresh commands to
 * them by flag bit.
 */
#include "trade/stock/JyStockSellWnd.h"

namespace mirrel {

namespace {
constexpr int kOrdersFlag = 2;
constexpr int kHoldsFlag = 8;
} // namespace

CJyStockSellWnd::CJyStockSellWnd()
    : CJyStockTradePage(IDD, 1)
{
}

void CJyStockSellWnd::CreateLists()
{
    // The flag is false because the holdings list already sets m_embedded in its constructor.
    CreateList(m_holds, CJyStockQueryHoldWnd::IDD, false);
    CreateList(m_orders, CJyStockQueryOrderWnd::IDD, true);
}

void CJyStockSellWnd::RouteRefresh(void* sender, CCommand* command, int flags)
{
    // The bits are tested independently: flags 10 (8 + 2) reach both lists.
    if (flags & kHoldsFlag)
        m_holds.OnCommandEx(sender, command);
    if (flags & kOrdersFlag)
        m_orders.OnCommandEx(sender, command);
}

} // namespace mirrel
