#pragma once

#include "trade/stock/JyStockQueryDealWnd.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/JyStockTradePage.h"

namespace mirrel {

// The buy page ("买入", template 2010): the order entry on the buy side,
// the quote panel, today's orders above today's deals.
class CJyStockBuyWnd : public CJyStockTradePage {
public:
    enum : UINT { IDD = 2010 };
    CJyStockBuyWnd();

    CJyStockQueryOrderWnd& GetOrders() { return m_orders; }
    CJyStockQueryDealWnd& GetDeals() { return m_deals; }

protected:
    CJyStockListPage& FirstList() override { return m_orders; }
    CJyStockListPage& SecondList() override { return m_deals; }
    void CreateLists() override;
    void RouteRefresh(void* sender, CCommand* command, int flags) override;
    bool TakesHolding() const override { return false; }

private:
    CJyStockQueryDealWnd m_deals;
    CJyStockQueryOrderWnd m_orders;
};

} // namespace mirrel
