#include "trade/common/StockCancelItem.h"

#include "outside/brennic/JyDict.h"
#include "trade/common/StockOrderTypeCode.h"

#include <cstdlib>

namespace tradecommon {

CStockCancelItem CStockCancelItem::FromRow(const std::string& marketName, const std::string& code,
                                           const std::string& priceText, const std::string& qtyText,
                                           const std::string& typeText, const std::string& sideText,
                                           const std::string& orderNo)
{
    CStockCancelItem item;
    item.stock.SetCode(CJyDict::GetMarketId(CJyDict::GetMarketNameEx(marketName)), code);
    item.price = std::strtod(priceText.c_str(), nullptr);
    item.qty = std::atoi(qtyText.c_str());
    item.tradeType = GetStockOrderTypeCode(typeText, sideText);
    item.orderId = orderNo;
    return item;
}

} // namespace tradecommon
