/*
 * Turns numbers into cell texts and cell texts back into numbers for list pages. The Leading
 * readers start from 0 and ignore whether the parse succeeded, while HasQuantity insists that it
 * did.
 */
#include "trade/common/ListCells.h"

#include "engine/NumberText.h"
#include "platform/core/Gbk.h"

#include <cstdio>
#include <cstring>

namespace tradecommon {

namespace {
// Room for any double in fixed notation with three decimals.
constexpr size_t kNumberBuffer = 400;
} // namespace

std::string FormatPrice(const std::string& format, double price)
{
    char text[kNumberBuffer];
    // Both formats are literals; the caller's string is compared and never handed to snprintf.
    std::snprintf(text, sizeof text, format == "%.3f" ? "%.3f" : "%.2f", price);
    return text;
}

std::string FormatAmount(double amount)
{
    char text[kNumberBuffer];
    std::snprintf(text, sizeof text, "%.2lf", amount);
    return text;
}

long long LeadingQuantity(const std::string& text)
{
    INT64 quantity = 0;
    LeadingWhole(text, quantity);
    return quantity;
}

double LeadingAmount(const std::string& text)
{
    double amount = 0;
    LeadingDecimal(text, amount);
    return amount;
}

bool HasQuantity(const std::string& text)
{
    INT64 quantity = 0;
    return ReadWhole(text, quantity) && quantity > 0;
}

double WeightedPrice(double p1, long long q1, double p2, long long q2)
{
    const double total = double(q1) + double(q2);
    if (total == 0)
        return 0;
    // 100 at 10.00 and 300 at 12.00 give 4600 / 400 = 11.50.
    return (p1 * double(q1) + p2 * double(q2)) / total;
}

void CopyCellText(std::string_view text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // One byte is kept for the NUL: a size of 8 leaves 7, which hold three two-byte characters.
    const std::string cut = core::gbk::Truncate(text, size_t(size) - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

} // namespace tradecommon
