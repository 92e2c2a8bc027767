#pragma once

#include "trade/hkstock/JyStockOrderPage.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"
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
    CJyStockQueryOrderWnd& OrdersList() { return m_orders; }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    CJyStockQueryHoldWnd m_holds;
    CJyStockQueryOrderWnd m_orders;
};

} // namespace sablon
