#pragma once

#include "trade/hkstock/JyStockOrderPage.h"
#include "trade/hkstock/JyStockQueryHoldWnd.h"

namespace sablon {

// 卖出: the order entry selling, the quote panel, the holdings over today's
// orders. A double-clicked holding loads the entry, and the holdings list
// tells it the holding's sellable quantity.
class CJyStockSellWnd : public CJyStockOrderPage {
public:
    static constexpr UINT IDD = 3016;
    CJyStockSellWnd();
    ~CJyStockSellWnd() override;
    void StartUp() override;

    CJyStockQueryHoldWnd& HoldList() { return m_holds; }
    CTradeView* OrdersList() const { return m_orders.get(); }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    CJyStockQueryHoldWnd m_holds;
    std::unique_ptr<CTradeView> m_orders = MakeOrdersList(1);
};

} // namespace sablon
