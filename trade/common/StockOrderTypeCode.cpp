#include "trade/common/StockOrderTypeCode.h"

#include "trade/common/StockEntryRules.h"

namespace tradecommon {

int GetStockOrderTypeCode(const std::string& orderType, const std::string& side)
{
    const int index = CStockEntryRules::OrderTypeIndex(orderType);
    // An unknown type counts as 增强限价盘, the list's first.
    return CStockEntryRules::TradeTypeCode(index < 0 ? 0 : index, CStockEntryRules::SideOfText(side));
}

} // namespace tradecommon
