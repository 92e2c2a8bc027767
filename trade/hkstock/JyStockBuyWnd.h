#pragma once

#include "trade/hkstock/JyStockOrderPage.h"

namespace sablon {

// 买入: the order entry buying, the quote panel, today's orders over today's
// deals.
class CJyStockBuyWnd : public CJyStockOrderPage {
public:
    static constexpr UINT IDD = 3014;
    CJyStockBuyWnd();
    ~CJyStockBuyWnd() override;
    void StartUp() override;

    CTradeView* OrdersList() const { return m_orders.get(); }
    CTradeView* DealsList() const { return m_deals.get(); }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    std::unique_ptr<CTradeView> m_orders = MakeOrdersList(1);
    std::unique_ptr<CTradeView> m_deals = MakeDealsList();
};

} // namespace sablon
