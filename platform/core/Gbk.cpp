/*
 * Converts text between GBK and Unicode with iconv and walks GBK text by whole characters. The
 * four public conversions share Convert, which runs iconv until it refuses some input, writes a
 * substitute, lets a direction-specific skip function say how far to move on, and resumes. The
 * same skip functions put in the euro sign, so it depends on iconv refusing it. The searching,
 * splitting and cutting functions step with CharLength from the first byte of the text, so their
 * cost grows with the distance walked.
 */
#include "platform/core/Gbk.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace core::gbk {

namespace {

// Code set names as iconv knows them. GB18030 decodes everything GBK does and
// the four-byte characters that the compiler emits for non-GBK characters.
constexpr const char* kDecodeSet = "GB18030";
constexpr const char* kEncodeSet = "GBK";
// The byte order is named because plain "UTF-16" may make iconv write a byte order mark, which
// would end up as a character of the result.
constexpr const char* kUtf16Set = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kUtf8Set = "UTF-8";

// One conversion descriptor per direction and thread: opening one costs far
// more than a short conversion, and a descriptor is not safe to share.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != invalid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != invalid(); }
    iconv_t Get()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return m_cd;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

// The euro sign: one byte in the system's code page (936), which iconv's GBK
// and GB18030 tables lack.
constexpr unsigned char kEuroGbk = 0x80;
constexpr char16_t kEuro = u'\u20AC';
constexpr char kEuroUtf8[] = "\xE2\x82\xAC";

// How many source bytes to skip after an input the converter refused; it
// may set what to write instead (else the caller's replacement is used).
using SkipFn = size_t (*)(const char* p, size_t left, std::string_view& replacement);

size_t SkipGbkToUtf8(const char* p, size_t, std::string_view& replacement)
{
    if (static_cast<unsigned char>(p[0]) == kEuroGbk)
        replacement = kEuroUtf8;
    return 1; // resynchronise on the next byte
}

size_t SkipGbkToUtf16(const char* p, size_t, std::string_view& replacement)
{
    // Static because the view handed back points at it and is read after this function has
    // returned; EuroGbk keeps its byte the same way.
    static const char16_t euro = kEuro;
    if (static_cast<unsigned char>(p[0]) == kEuroGbk)
        replacement = std::string_view(reinterpret_cast<const char*>(&euro), sizeof euro);
    return 1;
}

std::string_view EuroGbk()
{
    static const char euro = static_cast<char>(kEuroGbk);
    return std::string_view(&euro, 1);
}

size_t SkipUtf8(const char* p, size_t left, std::string_view& replacement)
{
    const auto c = static_cast<unsigned char>(p[0]);
    size_t n = c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1;
    if (n > left)
        return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            return 1; // malformed: skip only the bad byte
    if (n == 3 && std::memcmp(p, kEuroUtf8, 3) == 0)
        replacement = EuroGbk();
    return n;
}

// Counts a surrogate pair as 4 bytes, so a character above U+FFFF becomes a single '?'. An
// unpaired surrogate takes 2 bytes and leaves the next unit to be converted normally.
size_t SkipUtf16(const char* p, size_t left, std::string_view& replacement)
{
    char16_t unit;
    if (left < 2)
        return left;
    std::memcpy(&unit, p, 2);
    if (unit == kEuro)
        replacement = EuroGbk();
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
        char16_t next;
        std::memcpy(&next, p + 2, 2);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 4;
    }
    return 2;
}

// Runs one whole conversion; refused input is replaced by `replacement`
// (already in the target code set) and skipped.
std::string Convert(Converter& conv, const char* in, size_t inLen, std::string_view replacement, SkipFn skip)
{
    std::string out;
    // Without a descriptor the result is empty whatever the input was, so a caller cannot tell
    // this from empty text.
    if (!conv.Valid())
        return out;
    iconv_t cd = conv.Get();
    out.resize(inLen * 2 + 8);
    char* src = const_cast<char*>(in); // iconv's signature; the input is not written
    size_t srcLeft = inLen;
    size_t used = 0;
    for (;;) {
        // Worked out anew on each pass, because a resize may have moved the buffer.
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        const size_t r = iconv(cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1)) {
            if (srcLeft == 0)
                break;
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ (not valid or not mappable) or EINVAL (cut short at the end).
        std::string_view instead = replacement;
        // EINVAL means the input ends inside a character: the whole remainder goes for one
        // replacement, so a lone lead byte at the end of GBK text gives one U+FFFD.
        const size_t n = errno == EINVAL ? srcLeft : skip(src, srcLeft, instead);
        // The first size is a guess that replacements can exceed. Ten bytes of 0x80 to UTF-8 start
        // with 28 bytes; nine euro signs fill 27, the tenth needs 3, and the buffer grows to 28 *
        // 2 + 3 = 59.
        if (out.size() - used < instead.size())
            out.resize(out.size() * 2 + instead.size());
        out.replace(used, instead.size(), instead);
        used += instead.size();
        src += n;
        srcLeft -= n;
        if (srcLeft == 0)
            break;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
}

Converter& GbkToUtf8()
{
    thread_local Converter c(kUtf8Set, kDecodeSet);
    return c;
}
Converter& GbkToUtf16()
{
    thread_local Converter c(kUtf16Set, kDecodeSet);
    return c;
}
Converter& Utf8ToGbk()
{
    thread_local Converter c(kEncodeSet, kUtf8Set);
    return c;
}
Converter& Utf16ToGbk()
{
    thread_local Converter c(kEncodeSet, kUtf16Set);
    return c;
}

// The two ranges do not overlap, so the second byte alone decides between the two-byte and the
// four-byte form.
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }
bool IsFourByteDigit(unsigned char c) { return c >= 0x30 && c <= 0x39; }

} // namespace

std::string ToUtf8(std::string_view gbk)
{
    static constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";
    return Convert(GbkToUtf8(), gbk.data(), gbk.size(), kReplacementUtf8, SkipGbkToUtf8);
}

std::u16string ToUtf16(std::string_view gbk)
{
    const char16_t rep = kReplacementChar;
    const std::string bytes = Convert(GbkToUtf16(), gbk.data(), gbk.size(),
                                      std::string_view(reinterpret_cast<const char*>(&rep), sizeof rep), SkipGbkToUtf16);
    // Iconv output and replacement are both whole 2-byte units, so the halved size loses nothing.
    // Copying avoids reading char storage as char16_t.
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    return Convert(Utf8ToGbk(), utf8.data(), utf8.size(), std::string_view(&kDefaultChar, 1), SkipUtf8);
}

std::string FromUtf16(std::u16string_view utf16)
{
    return Convert(Utf16ToGbk(), reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2,
                   std::string_view(&kDefaultChar, 1), SkipUtf16);
}

// Tests the two-byte form first, then the four-byte one: 81 30 81 30 gives 4, but 81 30 81 gives
// 1, after which the 30 counts as a plain digit. The result never reaches past the end of the
// text, which the loops below rely on.
size_t CharLength(std::string_view text, size_t pos)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!IsLeadByte(at(pos)) || pos + 1 >= text.size())
        return 1;
    const unsigned char second = at(pos + 1);
    if (IsTrailByte(second))
        return 2;
    if (IsFourByteDigit(second) && pos + 3 < text.size() && IsLeadByte(at(pos + 2)) && IsFourByteDigit(at(pos + 3)))
        return 4;
    return 1;
}

// A byte's value does not tell whether it starts a character, so the walk begins at 0. In C4 5C
// 41, position 1 gives FALSE because the walk goes from 0 to 2. A position beyond the end is no
// boundary either.
bool IsCharBoundary(std::string_view text, size_t pos)
{
    size_t i = 0;
    while (i < pos && i < text.size())
        i += CharLength(text, i);
    return i == pos;
}

// Walks from 0 even when start is larger, since start may fall inside a character: in C4 5C 5C
// with start 1, the backslash found is the one at 2.
size_t Find(std::string_view text, char c, size_t start)
{
    for (size_t i = 0; i < text.size(); i += CharLength(text, i))
        if (i >= start && text[i] == c)
            return i;
    return std::string_view::npos;
}

// Goes forward and keeps the latest match, because character starts cannot be told reliably when
// reading backwards.
size_t FindLast(std::string_view text, char c, size_t start)
{
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < text.size() && i <= start; i += CharLength(text, i))
        if (text[i] == c)
            found = i;
    return found;
}

size_t Find(std::string_view text, std::string_view needle, size_t start)
{
    // An empty needle matches at start itself, the end of the text included, with no boundary
    // check.
    if (needle.empty())
        return start <= text.size() ? start : std::string_view::npos;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i))
        if (i >= start && text.compare(i, needle.size(), needle) == 0)
            return i;
    return std::string_view::npos;
}

std::vector<std::string> Split(std::string_view text, char delimiter)
{
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        if (text[i] == delimiter) {
            fields.emplace_back(text.substr(from, i - from));
            // The delimiter is one byte, so the next field starts right behind it; a delimiter at
            // the very end therefore leaves an empty last field.
            from = i + 1;
        }
    }
    fields.emplace_back(text.substr(from));
    return fields;
}

std::string Truncate(std::string_view text, size_t maxBytes)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t n = CharLength(text, end);
        // Stops before a character that would not fit whole: "A" followed by C4 E3 with maxBytes 2
        // gives "A", as 1 + 2 exceeds 2.
        if (end + n > maxBytes)
            break;
        end += n;
    }
    return std::string(text.substr(0, end));
}

} // namespace core::gbk
