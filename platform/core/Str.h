#pragma once

// A small string toolkit over std::string holding GBK bytes.
//
// Positions and lengths are byte counts, as the system's texts count them.
// Searching and case changes go character by character, so a trail byte of a
// double-byte character is never taken for an ASCII character, and only ASCII
// letters change case. Mutators work in place, like the string class the
// system was written against; queries return new strings. Positions are int
// and "not found" is -1, as callers compare them that way.

#include "platform/core/Types.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace core::str {

// One argument of Format, kept with its kind so that a conversion can take the
// width it asks for whatever the caller passed ("%d" with a 64-bit value takes
// its low 32 bits, "%I64d" with an int widens it); a mismatch never reads past
// the arguments.
class FormatArg {
public:
    enum class Kind { None, Signed, Unsigned, Double, Text, Pointer };

    FormatArg() = default;
    template <std::integral T>
    FormatArg(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            m_kind = Kind::Signed;
            m_signed = v;
        } else {
            m_kind = Kind::Unsigned;
            m_unsigned = v;
        }
    }
    template <typename E>
        requires std::is_enum_v<E>
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v))
    {
    }
    FormatArg(double v) : m_kind(Kind::Double), m_double(v) {}
    FormatArg(float v) : FormatArg(static_cast<double>(v)) {}
    FormatArg(long double v) : FormatArg(static_cast<double>(v)) {}
    FormatArg(const char* s) : m_kind(Kind::Text), m_text(s) {}
    FormatArg(const std::string& s) : m_kind(Kind::Text), m_text(s.c_str()) {}
    // Byte buffers are text to "%s", as they were on the original platform.
    FormatArg(const unsigned char* s) : m_kind(Kind::Text), m_text(reinterpret_cast<const char*>(s)) {}
    FormatArg(const void* p) : m_kind(Kind::Pointer), m_pointer(p) {}
    FormatArg(std::nullptr_t) : m_kind(Kind::Pointer), m_pointer(nullptr) {}

    Kind kind() const { return m_kind; }
    INT64 AsSigned() const;
    UINT64 AsUnsigned() const;
    double AsDouble() const;
    const char* AsText() const; // null when not text
    const void* AsPointer() const;

private:
    Kind m_kind = Kind::None;
    union {
        INT64 m_signed = 0;
        UINT64 m_unsigned;
        double m_double;
        const char* m_text;
        const void* m_pointer;
    };
};

// printf formatting with the original platform's meaning: "%I64d", "%I64u",
// "%I64x" are 64-bit; "%ld", "%lu" are 32-bit (its long); "%s" takes a C
// string or a std::string; "%p" prints 16 upper-case hex digits. Numbers use
// the C locale. "%n" is ignored; a missing argument prints as 0 or "".
std::string FormatArgs(const char* format, const FormatArg* args, size_t count);

template <typename... Args>
std::string Format(const char* format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatArgs(format, list, sizeof...(Args));
}

// Parts of a string by byte counts; out-of-range counts are clamped.
std::string Left(std::string_view s, int count);
std::string Mid(std::string_view s, int first);
std::string Mid(std::string_view s, int first, int count);
std::string Right(std::string_view s, int count);

// Character-wise search from byte position start; -1 when absent or when
// start is outside the string.
int Find(std::string_view s, char c, int start = 0);
int Find(std::string_view s, std::string_view sub, int start = 0);
int ReverseFind(std::string_view s, char c);

// Whitespace (space, \t, \n, \v, \f, \r) or the given ASCII characters are
// removed from the ends. Return the string.
std::string& Trim(std::string& s);
std::string& TrimLeft(std::string& s);
std::string& TrimRight(std::string& s);
std::string& Trim(std::string& s, std::string_view chars);
std::string& TrimLeft(std::string& s, std::string_view chars);
std::string& TrimRight(std::string& s, std::string_view chars);

// ASCII letters only; bytes of double-byte characters are never changed.
std::string& MakeUpper(std::string& s);
std::string& MakeLower(std::string& s);

// Replaces every non-overlapping occurrence (found character-wise, left to
// right); returns how many. An empty `from` replaces nothing.
int Replace(std::string& s, std::string_view from, std::string_view to);

// Compares ignoring the case of ASCII letters: <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);

// Number parsing with C-locale meaning, as atoi/_atoi64/atof/strtol read:
// leading white space, a sign, the longest valid prefix; no digits gives 0.
// Values beyond the type's range are clamped to its limits. A null pointer
// gives 0.
int Atoi(const char* s);
INT64 Atoi64(const char* s);
double Atof(const char* s);
// 32-bit long as the original platform's strtol; *end (when given) receives
// the first byte not used.
LONG Strtol(const char* s, const char** end, int base);

inline int Atoi(const std::string& s) { return Atoi(s.c_str()); }
inline INT64 Atoi64(const std::string& s) { return Atoi64(s.c_str()); }
inline double Atof(const std::string& s) { return Atof(s.c_str()); }

} // namespace core::str
