/*
 * Formats, slices, searches, trims and compares byte strings and parses numbers from them.
 * Formatting walks the format once, rebuilds each directive with a length prefix of its own,
 * converts the next argument to match and hands both to snprintf. Replacement, comparison and case
 * changes step by gbk::CharLength, which must return at least 1 for their loops to end. One shared
 * C locale serves both directions: formatting installs it for the thread during the call, while
 * parsing passes it to each library function.
 */
#include "platform/core/Str.h"

#include "platform/core/Gbk.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace core::str {

namespace {

// The C locale, so that numbers read and print the same whatever locale the
// toolkit above us has set.
locale_t CLocale()
{
    // Created on first use and never freed, since each scope and parsing call shares this one
    // object.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// uselocale affects the calling thread only, so other threads keep their locale. The destructor
// puts the old one back on every way out of the scope; a copy would restore it twice, hence no
// copying.
class CLocaleScope {
public:
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

// Width of an integer conversion after its size prefix.
enum class IntSize { Char, Short, Int, Wide };

// The second range is codes 9 to 13. Bytes from 0x80 up fail both tests whether char is signed or
// not.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The directive must agree with the type of value, because snprintf trusts it. Output is appended
// by the returned length, not up to a terminator, so a zero byte printed by "%c" is kept. A failed
// conversion appends nothing.
template <typename Fn>
void AppendPrintf(std::string& out, const std::string& directive, Fn value)
{
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, directive.c_str(), value);
    if (n < 0)
        return;
    // The returned length leaves out the terminator: 127 characters just fit in the 128 bytes,
    // while 128 would be cut and need the second pass with 129 bytes.
    if (size_t(n) < sizeof buf) {
        out.append(buf, size_t(n));
        return;
    }
    std::string big(size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    out.append(big.data(), size_t(n));
}

} // namespace

// An unsigned value keeps its bit pattern and a double loses its fraction. Text and a missing
// argument give 0, which the null test for "%s" relies on.
INT64 FormatArg::AsSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<INT64>(m_unsigned);
    case Kind::Double: return static_cast<INT64>(m_double);
    case Kind::Pointer: return static_cast<INT64>(reinterpret_cast<intptr_t>(m_pointer));
    default: return 0;
    }
}

// A negative value keeps its two's complement bits, so -1 becomes all ones and the caller then
// cuts it to the width asked for.
UINT64 FormatArg::AsUnsigned() const { return static_cast<UINT64>(AsSigned()); }

double FormatArg::AsDouble() const
{
    switch (m_kind) {
    case Kind::Double: return m_double;
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    default: return 0;
    }
}

const char* FormatArg::AsText() const { return m_kind == Kind::Text ? m_text : nullptr; }

// Text yields its address, and an integer is reinterpreted as one, so a missing argument ends up
// as null.
const void* FormatArg::AsPointer() const
{
    if (m_kind == Kind::Pointer)
        return m_pointer;
    if (m_kind == Kind::Text)
        return m_text;
    return reinterpret_cast<const void*>(static_cast<intptr_t>(AsSigned()));
}

// For example, "%05d" with 42 collects the flag "0" and the width "5", becomes "%05lld" and prints
// "00042". A null format gives an empty string.
std::string FormatArgs(const char* format, const FormatArg* args, size_t count)
{
    std::string out;
    if (!format)
        return out;
    CLocaleScope cLocale;
    // One index serves both '*' and the conversions, so arguments are used strictly in the order
    // the format asks for them. Past the end, the empty argument is returned and the index stays
    // put.
    size_t next = 0;
    const FormatArg none{};
    auto take = [&]() -> const FormatArg& { return next < count ? args[next++] : none; };

    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%')
                ++p;
            out.append(run, size_t(p - run));
            continue;
        }
        const char* specStart = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // Flags, width and precision are passed on as written, with '*'
        // replaced by the argument it stands for.
        std::string directive = "%";
        while (*p && std::string_view("-+ #0").find(*p) != std::string_view::npos)
            directive += *p++;
        // Reads a width or a precision. With "%*d" and the arguments 5 and 42, the 5 is written
        // into the directive as "%5", leaving 42 for the conversion. A negative width turns into
        // the '-' flag followed by its size, which aligns left as in C.
        auto number = [&]() {
            if (*p == '*') {
                ++p;
                directive += std::to_string(static_cast<int>(take().AsSigned()));
                return;
            }
            while (*p >= '0' && *p <= '9')
                directive += *p++;
        };
        number();
        if (*p == '.') {
            directive += *p++;
            number();
        }
        // Longer prefixes are tested before the shorter ones they begin with: 'h' tested first
        // would take half of "hh", and 'I' would match "I64" and leave its digits to be read as
        // the conversion. The prefix is not copied to the directive, only remembered here.
        IntSize size = IntSize::Int;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            size = IntSize::Wide;
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'h' && p[1] == 'h') {
            size = IntSize::Char;
            p += 2;
        } else if (p[0] == 'l' && p[1] == 'l') {
            size = IntSize::Wide;
            p += 2;
        } else if (*p == 'h') {
            size = IntSize::Short;
            ++p;
        } else if (*p == 'l' || *p == 'w') {
            ++p; // the platform's long is 32-bit
        } else if (*p && std::string_view("IjztqL").find(*p) != std::string_view::npos) {
            size = IntSize::Wide; // pointer-sized and 64-bit prefixes
            ++p;
        }
        const char conv = *p;
        if (!conv) {
            out.append(specStart); // a lone '%' at the end is kept as written
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            const INT64 v = take().AsSigned();
            // The value is cut to the requested width first and then widened again, so that "lld"
            // suits every size. "%hhd" with 200 keeps the low 8 bits and prints -56.
            long long value = size == IntSize::Wide    ? v
                              : size == IntSize::Int   ? static_cast<int32_t>(v)
                              : size == IntSize::Short ? static_cast<int16_t>(v)
                                                       : static_cast<int8_t>(v);
            AppendPrintf(out, directive + "lld", value);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            const UINT64 v = take().AsUnsigned();
            // Cutting to the width also drops the sign extension of a negative int: "%x" with -1
            // prints ffffffff, and "%hx" prints ffff.
            unsigned long long value = size == IntSize::Wide    ? v
                                       : size == IntSize::Int   ? static_cast<uint32_t>(v)
                                       : size == IntSize::Short ? static_cast<uint16_t>(v)
                                                                : static_cast<uint8_t>(v);
            AppendPrintf(out, directive + "ll" + conv, value);
            break;
        }
        case 'c':
        case 'C':
            // Only the low byte is printed, so a double-byte character needs two "%c" conversions.
            AppendPrintf(out, directive + "c", static_cast<int>(static_cast<unsigned char>(take().AsSigned())));
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // The size prefix is left out because the argument is passed as a double; an 'L' would
            // make snprintf expect a long double.
            AppendPrintf(out, directive + conv, take().AsDouble());
            break;
        case 's':
        case 'S': {
            const FormatArg& arg = take();
            const char* text = arg.AsText();
            // AsSigned is 0 for null text, a null pointer and an integer 0, so these print
            // "(null)". A missing argument, or a non-text one with another value, prints as an
            // empty string, still padded to the width.
            if (!text && arg.kind() != FormatArg::Kind::None && arg.AsSigned() == 0)
                text = "(null)"; // a null pointer, as the platform printed it
            AppendPrintf(out, directive + "s", text ? text : "");
            break;
        }
        case 'p':
            // The collected flags, width and precision are not used here; the output has a fixed
            // form.
            AppendPrintf(out, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(take().AsPointer())));
            break;
        case 'n':
            take(); // writing through an argument is never honoured
            break;
        default:
            out.append(specStart, size_t(p - specStart)); // unknown: kept as written
            break;
        }
    }
    return out;
}

std::string Left(std::string_view s, int count)
{
    // Must come before the cast, as a negative count would turn into a huge size_t and return the
    // whole string.
    if (count <= 0)
        return {};
    return std::string(s.substr(0, size_t(count)));
}

std::string Mid(std::string_view s, int first)
{
    // A negative start moves to 0 without shortening the count: Mid("abc", -1, 2) gives "ab".
    if (first < 0)
        first = 0;
    // substr throws when the start lies beyond the end, so that case returns early.
    if (size_t(first) >= s.size())
        return {};
    return std::string(s.substr(size_t(first)));
}

std::string Mid(std::string_view s, int first, int count)
{
    if (first < 0)
        first = 0;
    if (count <= 0 || size_t(first) >= s.size())
        return {};
    return std::string(s.substr(size_t(first), size_t(count)));
}

std::string Right(std::string_view s, int count)
{
    if (count <= 0)
        return {};
    // Keeps the subtraction below from wrapping around. Right("hello", 2) starts at byte 3 and
    // gives "lo".
    if (size_t(count) >= s.size())
        return std::string(s);
    return std::string(s.substr(s.size() - size_t(count)));
}

int Find(std::string_view s, char c, int start)
{
    // A start equal to the length is accepted; only positions beyond it are refused.
    if (start < 0 || size_t(start) > s.size())
        return -1;
    const size_t at = gbk::Find(s, c, size_t(start));
    return at == std::string_view::npos ? -1 : int(at);
}

int Find(std::string_view s, std::string_view sub, int start)
{
    if (start < 0 || size_t(start) > s.size())
        return -1;
    const size_t at = gbk::Find(s, sub, size_t(start));
    return at == std::string_view::npos ? -1 : int(at);
}

int ReverseFind(std::string_view s, char c)
{
    const size_t at = gbk::FindLast(s, c);
    return at == std::string_view::npos ? -1 : int(at);
}

std::string& TrimLeft(std::string& s, std::string_view chars)
{
    size_t i = 0;
    // Stopping at the first byte from 0x80 up means the scan never enters a double-byte character.
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80 && chars.find(s[i]) != std::string_view::npos)
        ++i;
    s.erase(0, i);
    return s;
}

std::string& TrimRight(std::string& s, std::string_view chars)
{
    // Walk forward so that a trail byte at the end is never taken for one of
    // the characters; remember where the trailing run of them began.
    size_t keep = 0;
    for (size_t i = 0; i < s.size(); i += gbk::CharLength(s, i)) {
        const bool trimmable = static_cast<unsigned char>(s[i]) < 0x80 && chars.find(s[i]) != std::string_view::npos;
        // Each character that stays moves the mark past itself. Trimming spaces from "a b  "
        // leaves the mark at 3, so the inner space survives; if all characters are trimmable it
        // stays 0 and the string is emptied.
        if (!trimmable)
            keep = i + gbk::CharLength(s, i);
    }
    s.erase(keep);
    return s;
}

std::string& Trim(std::string& s, std::string_view chars) { return TrimLeft(TrimRight(s, chars), chars); }

std::string& TrimLeft(std::string& s)
{
    s.erase(0, size_t(std::find_if_not(s.begin(), s.end(), IsWhite) - s.begin()));
    return s;
}

std::string& TrimRight(std::string& s)
{
    // White space bytes are below 0x40, so they are never trail bytes.
    while (!s.empty() && IsWhite(s.back()))
        s.pop_back();
    return s;
}

std::string& Trim(std::string& s) { return TrimLeft(TrimRight(s)); }

std::string& MakeUpper(std::string& s)
{
    // Only the first byte of each character is offered for folding. A lead byte is no ASCII letter
    // and stays as it is, and the step jumps over trail bytes that may look like letters.
    for (size_t i = 0; i < s.size(); i += gbk::CharLength(s, i))
        s[i] = ToUpperAscii(s[i]);
    return s;
}

std::string& MakeLower(std::string& s)
{
    for (size_t i = 0; i < s.size(); i += gbk::CharLength(s, i))
        s[i] = ToLowerAscii(s[i]);
    return s;
}

// The result is built apart from s, so the views may point into s while the loop runs. Replacing
// "aa" with "b" in "aaa" matches at 0, resumes at 2 and yields "ba" with a count of 1.
int Replace(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return 0;
    std::string out;
    int replaced = 0;
    size_t copied = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, from.size(), from) == 0) {
            out.append(s, copied, i - copied);
            out.append(to);
            i += from.size();
            copied = i;
            ++replaced;
        } else {
            i += gbk::CharLength(s, i);
        }
    }
    // Without a match s is not touched. Otherwise the text after the last match still has to be
    // added.
    if (replaced) {
        out.append(s, copied, std::string::npos);
        s = std::move(out);
    }
    return replaced;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        // Fold only where both sides have an ASCII character here.
        const size_t n = gbk::CharLength(a, i);
        const size_t m = gbk::CharLength(b, i);
        // Bytes are compared as unsigned, so double-byte characters sort after ASCII ones.
        const unsigned char x = static_cast<unsigned char>(n == 1 ? ToLowerAscii(a[i]) : a[i]);
        const unsigned char y = static_cast<unsigned char>(m == 1 ? ToLowerAscii(b[i]) : b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        // With equal lengths here, the loop below stays inside both characters and one index can
        // serve both strings.
        if (n != m)
            return n < m ? -1 : 1;
        for (size_t k = 1; k < n; ++k) {
            const auto u = static_cast<unsigned char>(a[i + k]);
            const auto v = static_cast<unsigned char>(b[i + k]);
            if (u != v)
                return u < v ? -1 : 1;
        }
        i += n;
    }
    // One string is a prefix of the other, and the shorter sorts first: "ABC" comes before "abcd".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int Atoi(const char* s)
{
    // Parsing in 64 bits lets an oversized value be clamped instead of wrapped: "3000000000" gives
    // 2147483647.
    const INT64 v = Atoi64(s);
    return int(std::clamp<INT64>(v, INT_MIN, INT_MAX));
}

INT64 Atoi64(const char* s)
{
    if (!s)
        return 0;
    return strtoll_l(s, nullptr, 10, CLocale()); // clamps to the 64-bit limits
}

double Atof(const char* s)
{
    if (!s)
        return 0;
    return strtod_l(s, nullptr, CLocale());
}

// "12ab" in base 10 gives 12 with *end at "ab"; without digits *end is s itself. The range is
// signed, so "FFFFFFFF" in base 16 is clamped to 2147483647.
LONG Strtol(const char* s, const char** end, int base)
{
    if (!s) {
        if (end)
            *end = s;
        return 0;
    }
    char* stop = nullptr;
    const long long v = strtoll_l(s, &stop, base, CLocale());
    if (end)
        *end = stop;
    return LONG(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace core::str
