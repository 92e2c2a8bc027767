#include "trade/common/HoldWorth.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tradecommon {

namespace {
// Decimals a price is ever shown with.
constexpr long kMostDecimals = 6;
// Room for the shortest text of any float.
constexpr size_t kFloatRoom = 32;
} // namespace

double ReceivedPrice(float price)
{
    // Both ways in the C locale's form, whatever locale the process runs in.
    char text[kFloatRoom];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, price);
    double received = double(price);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, received);
    return received;
}

THoldWorth WorthAt(double quantity, double cost, float price)
{
    const double received = ReceivedPrice(price);
    THoldWorth worth;
    worth.value = quantity * received;
    worth.profit = (received - cost) * quantity;
    worth.invested = quantity * cost;
    return worth;
}

std::string LivePriceText(float price, long precision)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", int(std::clamp(precision, 0L, kMostDecimals)), ReceivedPrice(price));
    return text;
}

} // namespace tradecommon
