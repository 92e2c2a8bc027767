#pragma once

#include "platform/core/Types.h"

#include <string>

// The one way to read a number out of a text that came from outside: a trade
// answer, a list cell, a typed field. One grammar for all of them: blanks
// (space, tab) around it, an optional sign, digits with an optional fraction
// ("12", "-3.50", ".5", "7."), and nothing else: no exponent, hex, "nan",
// "inf", thousands separators or trailing letters. A reader returns false
// and leaves the value untouched when the text is not such a number or the
// number is out of the value's range; the caller writes its fallback where
// it can be seen.
//
// A whole number may be written with a zero fraction: "100.0" is 100 shares,
// as a server that formats every number with decimals means it; "100.5" is
// not a whole number.
bool ReadWhole(const std::string& text, INT64& value);
bool ReadWhole(const std::string& text, int& value);
// Within [low, high] besides.
bool ReadWhole(const std::string& text, INT64& value, INT64 low, INT64 high);
bool ReadDecimal(const std::string& text, double& value);

// The number a text begins with, after blanks, in the same grammar; what
// follows it is not read ("12.5abc" begins with 12.5). Only for the few
// places whose texts are read that way on purpose, such as a history page's
// sort keys; everything else reads the whole text. LeadingWhole gives the
// whole part ("12.9" begins with the whole number 12). False, the value
// untouched, when the text begins with no number or it is out of range.
bool LeadingWhole(const std::string& text, INT64& value);
bool LeadingDecimal(const std::string& text, double& value);

// The number a text holds, or `fallback` when it holds none: for the places
// whose rule gives such a text a fixed value (a list's sums count it as 0),
// written at the call.
inline INT64 WholeOr(const std::string& text, INT64 fallback)
{
    INT64 value = fallback;
    ReadWhole(text, value);
    return value;
}
// The same within int: a number beyond it holds none here.
inline int IntOr(const std::string& text, int fallback)
{
    int value = fallback;
    ReadWhole(text, value);
    return value;
}
inline double DecimalOr(const std::string& text, double fallback)
{
    double value = fallback;
    ReadDecimal(text, value);
    return value;
}

// Adds to a running sum of row values; false, and the sum untouched, when it
// would leave the 64-bit range.
bool AddWhole(INT64& sum, INT64 add);
