#pragma once

#include "trade/hkstock/JyStockOrderPage.h"

namespace sablon {

// 改单: the order entry in change mode, the quote panel and today's
// outstanding orders; a double-clicked order ("双击委托") loads the entry,
// which sends it back as OrderModify.
class CJyStockChgOrderWnd : public CJyStockOrderPage {
public:
    static constexpr UINT IDD = 3018;
    CJyStockChgOrderWnd();
    ~CJyStockChgOrderWnd() override;
    void StartUp() override;

    CTradeView* OrdersList() const { return m_orders.get(); }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    std::unique_ptr<CTradeView> m_orders = MakeOrdersList(2);
};

} // namespace sablon
