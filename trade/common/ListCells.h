#pragma once

// Cell texts of the trade list pages: prices in a record's format, merged
// prices weighed by quantity, quantities summed over rows, and copying a
// text into the buffer a virtual list supplies.

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tradecommon {

// The text a summary's row shows under 证券代码 for the totals.
inline constexpr const char* kTotalRowText = "汇总";

// A price in a record's format: "%.3f" (Hong Kong) or "%.2f"; any other
// format text is taken as "%.2f", a format never comes from outside.
std::string FormatPrice(const std::string& format, double price);
// An amount with two decimals.
std::string FormatAmount(double amount);

// (p1 × q1 + p2 × q2) / (q1 + q2), taken in double so no quantities
// overflow; 0 when the quantities add up to 0, so such a cell reads "0.00"
// rather than "nan".
double WeightedPrice(double p1, long long q1, double p2, long long q2);

// A history cell's number as the history and movement pages read it: the
// number its text begins with ("12.5abc" is 12.5; a quantity "12.9" is 12),
// 0 when it begins with none.
long long LeadingQuantity(const std::string& text);
double LeadingAmount(const std::string& text);

// A cell or field holds a quantity above 0 ("100", "100.0"); a text that is
// no whole number holds none.
bool HasQuantity(const std::string& text);

// Adds a row's quantity to a merged or total one. A sum that would leave the
// range of the quantity's type stays at the bound it passed: no account
// holds such a quantity, and a summed cell must never wrap round into a
// negative one.
template <class Whole>
void AddQuantity(Whole& sum, std::type_identity_t<Whole> add)
{
    static_assert(std::is_integral_v<Whole> && std::is_signed_v<Whole>);
    using Limits = std::numeric_limits<Whole>;
    if (__builtin_add_overflow(sum, add, &sum))
        sum = add > 0 ? Limits::max() : Limits::min();
}
// a − b, kept at the bound of the type in the same way.
template <class Whole>
Whole QuantityDifference(Whole a, std::type_identity_t<Whole> b)
{
    static_assert(std::is_integral_v<Whole> && std::is_signed_v<Whole>);
    using Limits = std::numeric_limits<Whole>;
    Whole difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? Limits::max() : Limits::min();
    return difference;
}

// Copies `text` into `buffer` of `size` bytes, NUL-terminated, cut at the
// last whole GBK character that fits. Nothing with no buffer or no room.
void CopyCellText(std::string_view text, char* buffer, int size);

} // namespace tradecommon
