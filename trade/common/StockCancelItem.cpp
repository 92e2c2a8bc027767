/*
 * Turns the texts of an order row into a cancel: the market name becomes a market id through the
 * dictionary, price and quantity become numbers, and type and side together give one code.
 */
#include "trade/common/StockCancelItem.h"

#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "trade/common/StockOrderTypeCode.h"


namespace tradecommon {

CStockCancelItem CStockCancelItem::FromRow(const std::string& marketName, const std::string& code,
                                           const std::string& priceText, const std::string& qtyText,
                                           const std::string& typeText, const std::string& sideText,
                                           const std::string& orderNo)
{
    CStockCancelItem item;
    item.stock.SetCode(CJyDict::GetMarketId(CJyDict::GetMarketNameEx(marketName)), code);
    // A cell that is no number gives 0, which the server refuses.
    item.price = DecimalOr(priceText, 0);
    ReadWhole(qtyText, item.qty);
    item.tradeType = GetStockOrderTypeCode(typeText, sideText);
    // Stays text, the form in which the cancel page remembers orders whose cancel was accepted.
    item.orderId = orderNo;
    return item;
}

} // namespace tradecommon
