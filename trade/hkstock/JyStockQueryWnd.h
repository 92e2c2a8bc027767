#pragma once

#include "engine/Split.h"
#include "engine/TradeView.h"

#include <memory>

class CCommand;

namespace sablon {

class CJyStockQueryDetailWnd;
class CJyStockQueryOrderWnd;

// 今日委托: today's orders above (the orders list in its first mode) and
// the details of the order clicked there below, each half of the height.
// The page passes "查询委托明细" and "清除委托明细" from the upper list to
// the lower one.
class CJyStockQueryWnd : public CTradeView {
public:
    static constexpr UINT IDD = 3011;
    // The separator between the halves, in pixels, and the upper half's
    // share of the height.
    static constexpr int kSeparator = 5;
    static constexpr int kUpperPercent = 50;

    CJyStockQueryWnd();
    ~CJyStockQueryWnd() override;

    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    CJyStockQueryOrderWnd* Orders() const { return m_orders.get(); }
    CJyStockQueryDetailWnd* Details() const { return m_details.get(); }

private:
    CSplit m_split;
    std::unique_ptr<CJyStockQueryOrderWnd> m_orders;
    std::unique_ptr<CJyStockQueryDetailWnd> m_details;
};

} // namespace sablon
