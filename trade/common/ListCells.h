#pragma once

// Cell texts of the trade list pages: prices in a record's format, merged
// prices weighed by quantity, and copying a text into the buffer a virtual
// list supplies.

#include <string>
#include <string_view>

namespace tradecommon {

// The text a summary's row shows under 证券代码 for the totals.
inline constexpr const char* kTotalRowText = "汇总";

// A price in a record's format: "%.3f" (Hong Kong) or "%.2f"; any other
// format text is taken as "%.2f", a format never comes from outside.
std::string FormatPrice(const std::string& format, double price);
// An amount with two decimals.
std::string FormatAmount(double amount);

// (p1 × q1 + p2 × q2) / (q1 + q2); 0 when the quantities add up to 0, so
// such a cell reads "0.00" rather than "nan".
double WeightedPrice(double p1, long long q1, double p2, long long q2);

// Copies `text` into `buffer` of `size` bytes, NUL-terminated, cut at the
// last whole GBK character that fits. Nothing with no buffer or no room.
void CopyCellText(std::string_view text, char* buffer, int size);

} // namespace tradecommon
