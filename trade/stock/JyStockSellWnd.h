#pragma once

#include "trade/stock/JyStockQueryHoldWnd.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/JyStockTradePage.h"

namespace mirrel {

// The sell page ("卖出", template 2011): the order entry on the sell side,
// the quote panel, the holdings above today's orders. A double-clicked
// holding goes into the entry.
class CJyStockSellWnd : public CJyStockTradePage {
public:
    enum : UINT { IDD = 2011 };
    CJyStockSellWnd();

    CJyStockQueryHoldWnd& GetHolds() { return m_holds; }
    CJyStockQueryOrderWnd& GetOrders() { return m_orders; }

protected:
    CJyStockListPage& FirstList() override { return m_holds; }
    CJyStockListPage& SecondList() override { return m_orders; }
    void CreateLists() override;
    void RouteRefresh(void* sender, CCommand* command, int flags) override;
    bool TakesHolding() const override { return true; }

private:
    CJyStockQueryHoldWnd m_holds;
    CJyStockQueryOrderWnd m_orders;
};

} // namespace mirrel
