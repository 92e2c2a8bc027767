#include "engine/CmdVal.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cfloat>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// What a reader sees as a character when the text is not one character.
constexpr char NO_CHAR = static_cast<char>(0xFF);
// Floating values closer than this compare equal.
constexpr double DOUBLE_TOLERANCE = 0.000001;
constexpr float FLOAT_TOLERANCE = 0.000001f;

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

// atoi as on the original platform: the leading decimal number, saturated
// at the ends of the int range, 0 when there is none.
int ToInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// strtoul with a 32-bit unsigned long: a magnitude beyond 32 bits saturates,
// a minus sign negates modulo 2^32.
ULONG ToULong(const std::string& text)
{
    const char* p = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool negative = *p == '-';
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return ULONG(UINT32_MAX);
    // strtoull has already negated a negative number in 64 bits; undo that
    // to look at the magnitude.
    const unsigned long long magnitude = negative ? 0ULL - parsed : parsed;
    if (magnitude > UINT32_MAX)
        return ULONG(UINT32_MAX);
    const ULONG value = static_cast<ULONG>(magnitude);
    return negative ? ULONG(0U - value) : value;
}

double ToDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Narrows to float with the overflow to infinity spelled out; a plain cast of
// a value beyond the float range is undefined.
float ToFloat(double value)
{
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

INT64 ToInt64(const std::string& text)
{
    return static_cast<INT64>(std::strtoll(text.c_str(), nullptr, 10));
}

}

CCmdVal::CCmdVal(char value) { *this = value; }
CCmdVal::CCmdVal(int value) { *this = value; }
CCmdVal::CCmdVal(ULONG value) { *this = value; }
CCmdVal::CCmdVal(float value) { *this = value; }
CCmdVal::CCmdVal(double value) { *this = value; }
CCmdVal::CCmdVal(const std::string& value) : m_text(value) { }
CCmdVal::CCmdVal(const char* value) { *this = value; }
CCmdVal::CCmdVal(INT64 value) { *this = value; }

CCmdVal& CCmdVal::operator=(char value)
{
    // Always one character, a zero byte included.
    m_text.assign(1, value);
    return *this;
}

CCmdVal& CCmdVal::operator=(int value)
{
    m_text = Format("%d", value);
    return *this;
}

CCmdVal& CCmdVal::operator=(ULONG value)
{
    m_text = Format("%u", static_cast<unsigned>(value));
    return *this;
}

CCmdVal& CCmdVal::operator=(float value)
{
    m_text = Format("%0.6f", static_cast<double>(value));
    return *this;
}

CCmdVal& CCmdVal::operator=(double value)
{
    m_text = Format("%0.6f", value);
    return *this;
}

CCmdVal& CCmdVal::operator=(const std::string& value)
{
    m_text = value;
    return *this;
}

CCmdVal& CCmdVal::operator=(const char* value)
{
    if (value)
        m_text = value;
    else
        m_text.clear();
    return *this;
}

CCmdVal& CCmdVal::operator=(INT64 value)
{
    m_text = Format("%lld", static_cast<long long>(value));
    return *this;
}

CCmdVal::operator char() const
{
    return m_text.size() == 1 ? m_text[0] : NO_CHAR;
}

CCmdVal::operator int() const { return ToInt(m_text); }
CCmdVal::operator ULONG() const { return ToULong(m_text); }
CCmdVal::operator float() const { return ToFloat(ToDouble(m_text)); }
CCmdVal::operator double() const { return ToDouble(m_text); }
CCmdVal::operator INT64() const { return ToInt64(m_text); }

bool CCmdVal::operator==(char value) const
{
    return static_cast<char>(*this) == value;
}

bool CCmdVal::operator==(int value) const
{
    return value == ToInt(m_text);
}

bool CCmdVal::operator==(ULONG value) const
{
    return value == ToULong(m_text);
}

bool CCmdVal::operator==(float value) const
{
    const float held = ToFloat(ToDouble(m_text));
    const float difference = ToFloat(static_cast<double>(value) - static_cast<double>(held));
    return difference > -FLOAT_TOLERANCE && difference < FLOAT_TOLERANCE;
}

bool CCmdVal::operator==(double value) const
{
    const double difference = value - ToDouble(m_text);
    return difference > -DOUBLE_TOLERANCE && difference < DOUBLE_TOLERANCE;
}

bool CCmdVal::operator==(INT64 value) const
{
    return value == ToInt64(m_text);
}
