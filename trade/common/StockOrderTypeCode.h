#pragma once

// The trade-type code a stock order request carries, from the 交易类型 and
// 委托方向 texts of an order row: even for a buy, odd for a sell.

#include <string>

namespace tradecommon {

// 增强限价盘 (and any unknown type) 0/1, 竞价限价盘 2/3, 竞价盘 4/5, 限价盘 6/7,
// 特别限价盘 8/9 for 证券买入/证券卖出; -1 for any other side text.
int GetStockOrderTypeCode(const std::string& orderType, const std::string& side);

} // namespace tradecommon
