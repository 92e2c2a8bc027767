#pragma once

// One queued cancel of a stock order, taken from an order row's texts as the
// list shows them.

#include "engine/Stock.h"

#include <string>

namespace tradecommon {

class CStockCancelItem {
public:
    // The row's texts: 交易市场 (market name), 证券代码, 委托价格, 委托数量 (the
    // order's quantity, not the outstanding one), 交易类型, 委托方向, 委托编号.
    static CStockCancelItem FromRow(const std::string& marketName, const std::string& code,
                                    const std::string& priceText, const std::string& qtyText,
                                    const std::string& typeText, const std::string& sideText,
                                    const std::string& orderNo);

    int tradeType = 0;
    int qty = 0;
    double price = 0;
    std::string orderId;
    CStock stock;
};

} // namespace tradecommon
