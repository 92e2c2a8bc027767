#pragma once

#include "platform/core/Types.h"

#include <string>

namespace mirrel {

// The numbers of the history pages' summaries, read from and written back
// to the rows' texts: a quantity or an amount is the number at the start of
// its text (after blanks), 0 when there is none.
class CHisNumbers {
public:
    static INT64 Qty(const std::string& text);
    static double Amount(const std::string& text);
    static std::string QtyText(INT64 qty);
    static std::string AmountText(double amount);
    // amount / qty in three decimals for market "hk", else two; 0 for a zero
    // quantity (orders that never filled), never "nan".
    static std::string PriceText(const std::string& market, double amount, INT64 qty);
};

} // namespace mirrel
