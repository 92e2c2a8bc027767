#pragma once

#include "trade/hkstock/HkRequest.h"

#include <cstdint>
#include <string>

namespace sablon {

// The number texts of the securities server read the one way every page
// needs them: a decimal integer (blanks around it allowed) within 64 bits,
// else 0; a decimal number, else 0.
int64_t ReadInteger(const std::string& text);
double ReadDecimal(const std::string& text);

// The number a text starts with (after leading blanks): sign, digits and a
// fraction, the rest ignored; 0 when it starts with none. Never "nan" or
// "inf", so such keys always order.
double LeadingDecimal(const std::string& text);
// The same for a whole number, within ±kMaxWhole so that sums of a long list
// stay within 64 bits.
int64_t LeadingInteger(const std::string& text);
inline constexpr int64_t kMaxWhole = 1000000000000000LL;

// An order row's date ("yyyy-mm-dd", the first eight characters of
// DateTime) and time ("hh:mm:ss", its last six); a DateTime too short for
// either leaves that field empty.
void SplitDateTime(TRow& row);

} // namespace sablon
