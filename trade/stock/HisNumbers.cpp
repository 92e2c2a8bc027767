/*
 * Converts the quantity and amount texts of history records to numbers and writes summed values
 * back with fixed decimals.
 */
#include "trade/stock/HisNumbers.h"

#include "platform/core/Str.h"
#include "trade/common/ListCells.h"

namespace mirrel {

namespace {
// Hong Kong prices carry three decimals.
const char* const kHongKong = "hk";
} // namespace

INT64 CHisNumbers::Qty(const std::string& text) { return tradecommon::LeadingQuantity(text); }

double CHisNumbers::Amount(const std::string& text) { return tradecommon::LeadingAmount(text); }

std::string CHisNumbers::QtyText(INT64 qty) { return core::str::Format("%I64d", qty); }

std::string CHisNumbers::AmountText(double amount) { return core::str::Format("%.2f", amount); }

std::string CHisNumbers::PriceText(const std::string& market, double amount, INT64 qty)
{
    // A zero quantity skips the division. 1000 over 300 prints as 3.33, or as 3.333 for "hk".
    const double price = qty != 0 ? amount / double(qty) : 0.0;
    return core::str::Format(market == kHongKong ? "%.3f" : "%.2f", price);
}

} // namespace mirrel
