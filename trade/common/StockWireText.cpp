#include "trade/common/StockWireText.h"

#include "engine/Stock.h"
#include "engine/TimeEx.h"

#include <cmath>
#include <cstdio>

namespace tradecommon {

namespace {
// Prices of precision 2 go with two decimals, every other with three.
constexpr long kTwoDecimals = 2;
// Room for a price or a date: a double's widest "%.3f" stays below it.
constexpr size_t kNumberRoom = 400;
} // namespace

std::string CStockWireText::PriceText(double price, long precision)
{
    char text[kNumberRoom];
    std::snprintf(text, sizeof text, precision == kTwoDecimals ? "%.2f" : "%.3f", price);
    return text;
}

bool CStockWireText::PriceText(const CStock& stock, double price, std::string& text)
{
    if (!std::isfinite(price))
        return false;
    text = PriceText(price, long(stock.GetPrecision()));
    return true;
}

std::string CStockWireText::OrderName(const CStock& stock, int tradeType, int quantity, double price,
                                      const std::string& action, const std::string& orderId)
{
    // An even trade-type code buys, an odd one sells.
    std::string name = stock.GetCode() + (tradeType % 2 == 0 ? " 买入 " : " 卖出 ") + std::to_string(quantity) + "股";
    std::string priceText;
    if (PriceText(stock, price, priceText))
        name += " " + priceText;
    if (!action.empty())
        name = action + " " + name + " 委托编号" + orderId;
    return name;
}

std::string CStockWireText::DateText(const CTimeEx& date)
{
    char text[kNumberRoom];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

} // namespace tradecommon
