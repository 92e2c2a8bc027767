/*
 * Creates the two lists of the buy page and passes a refresh on to the lists its flags name.
 */
#include "trade/stock/JyStockBuyWnd.h"

namespace mirrel {

namespace {
constexpr int kOrdersFlag = 2;
constexpr int kDealsFlag = 4;
} // namespace

CJyStockBuyWnd::CJyStockBuyWnd()
    : CJyStockTradePage(IDD, 0)
{
}

void CJyStockBuyWnd::CreateLists()
{
    CreateList(m_deals, CJyStockQueryDealWnd::IDD, true);
    CreateList(m_orders, CJyStockQueryOrderWnd::IDD, true);
}

void CJyStockBuyWnd::RouteRefresh(void* sender, CCommand* command, int flags)
{
    // The bits are tested separately, so flags of 6 refresh both lists.
    if (flags & kOrdersFlag)
        m_orders.OnCommandEx(sender, command);
    if (flags & kDealsFlag)
        m_deals.OnCommandEx(sender, command);
}

} // namespace mirrel
