#pragma once

#include "trade/hkstock/JyStockOrderPage.h"
#include "trade/hkstock/JyStockQueryDealWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"

namespace sablon {

// 买入: the order entry buying, the quote panel, today's orders over today's
// deals.
class CJyStockBuyWnd : public CJyStockOrderPage {
public:
    static constexpr UINT IDD = 3014;
    CJyStockBuyWnd();
    ~CJyStockBuyWnd() override;
    void StartUp() override;

    CJyStockQueryOrderWnd& OrdersList() { return m_orders; }
    CJyStockQueryDealWnd& DealsList() { return m_deals; }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    CJyStockQueryOrderWnd m_orders;
    CJyStockQueryDealWnd m_deals;
};

} // namespace sablon
