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

// Reads the number that starts at `begin` (an optional sign, digits with an
// optional fraction, at least one digit); the index just past it, or npos
// when no number starts there.
size_t Scan(const std::string& text, size_t begin, size_t end, TNumberParts& parts)
{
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
    if (parts.whole.empty() && parts.fraction.empty())
        return std::string::npos;
    return i;
}

size_t SkipBlanks(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    return begin;
}

// The whole text is one number, blanks around it allowed.
bool Split(const std::string& text, TNumberParts& parts)
{
    const size_t begin = SkipBlanks(text);
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return Scan(text, begin, end, parts) == end;
}

// The text starts with a number, after blanks; what follows is not read.
bool SplitLeading(const std::string& text, TNumberParts& parts)
{
    return Scan(text, SkipBlanks(text), text.size(), parts) != std::string::npos;
}

// The whole part within [low, high], or false.
bool WholeOf(const TNumberParts& parts, INT64& value, INT64 low, INT64 high)
{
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

// The parts as a finite double, or false.
bool DecimalOf(const TNumberParts& parts, double& value)
{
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
    return WholeOf(parts, value, low, high);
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
    return Split(text, parts) && DecimalOf(parts, value);
}

bool LeadingWhole(const std::string& text, INT64& value)
{
    TNumberParts parts;
    return SplitLeading(text, parts) && WholeOf(parts, value, INT64_MIN, INT64_MAX);
}

bool LeadingDecimal(const std::string& text, double& value)
{
    TNumberParts parts;
    return SplitLeading(text, parts) && DecimalOf(parts, value);
}

bool AddWhole(INT64& sum, INT64 add)
{
    INT64 result = 0;
    if (__builtin_add_overflow(sum, add, &result))
        return false;
    sum = result;
    return true;
}
