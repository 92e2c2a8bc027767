#pragma once

#include "trade/hkstock/JyStockOrderPage.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"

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

    CJyStockQueryOrderWnd& OrdersList() { return m_orders; }

protected:
    void Build() override;
    int Route(void* sender, CCommand* command) override;

private:
    CJyStockQueryOrderWnd m_orders;
};

} // namespace sablon
