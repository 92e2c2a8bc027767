#include "engine/NumberText.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a number in the one grammar, or false.
struct TNumberParts {
    bool negative = false;
    std::string whole;      // digits before the point, maybe empty
    std::string fraction;   // digits after it, maybe empty
};

bool Split(const std::string& text, TNumberParts& parts)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    const size_t wholeBegin = i;
    while (i < end && IsDigit(text[i]))
        ++i;
    parts.whole.assign(text, wholeBegin, i - wholeBegin);
    if (i < end && text[i] == '.') {
        const size_t fractionBegin = ++i;
        while (i < end && IsDigit(text[i]))
            ++i;
        parts.fraction.assign(text, fractionBegin, i - fractionBegin);
    }
    return i == end && (!parts.whole.empty() || !parts.fraction.empty());
}

}

bool ReadWhole(const std::string& text, INT64& value, INT64 low, INT64 high)
{
    TNumberParts parts;
    if (!Split(text, parts))
        return false;
    for (char c : parts.fraction) {
        if (c != '0')
            return false;
    }
    // Accumulated towards the negative side, which holds INT64_MIN too.
    INT64 n = 0;
    for (char c : parts.whole) {
        const int digit = c - '0';
        if (n < (INT64_MIN + digit) / 10)
            return false;
        n = n * 10 - digit;
    }
    if (!parts.negative) {
        if (n == INT64_MIN)
            return false;
        n = -n;
    }
    if (n < low || n > high)
        return false;
    value = n;
    return true;
}

bool ReadWhole(const std::string& text, INT64& value)
{
    return ReadWhole(text, value, INT64_MIN, INT64_MAX);
}

bool ReadWhole(const std::string& text, int& value)
{
    INT64 wide = 0;
    if (!ReadWhole(text, wide, INT_MIN, INT_MAX))
        return false;
    value = int(wide);
    return true;
}

bool ReadDecimal(const std::string& text, double& value)
{
    TNumberParts parts;
    if (!Split(text, parts))
        return false;
    // strtod reads the checked text the same way in every locale: "C" digits
    // and a point only.
    std::string plain = parts.negative ? "-" : "";
    plain += parts.whole.empty() ? "0" : parts.whole;
    if (!parts.fraction.empty())
        plain += "." + parts.fraction;
    // Too many digits overflow to infinity; a tiny fraction that underflows
    // still reads as (nearly) 0.
    const double read = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool AddWhole(INT64& sum, INT64 add)
{
    INT64 result = 0;
    if (__builtin_add_overflow(sum, add, &result))
        return false;
    sum = result;
    return true;
}
