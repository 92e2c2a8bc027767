/*
 * Reads number texts in two ways: strictly, where the whole trimmed text must be the number, and
 * leniently, where NumberLength measures the number at the start and that piece alone is
 * converted. Both give 0 for a text they cannot read, so a caller cannot tell it from a real zero.
 * SplitDateTime cuts an order row's stamp into date and time.
 */
#include "trade/hkstock/HkNumbers.h"

#include "trade/hkstock/HkRecords.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace sablon {

namespace {
std::string Trimmed(const std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    return text.substr(b, e - b);
}
} // namespace

int64_t ReadInteger(const std::string& text)
{
    const std::string t = Trimmed(text);
    size_t digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (digits >= t.size())
        return 0;
    // strtoll would stop at the first other character and read "12a" as 12; this check makes it 0.
    for (size_t i = digits; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9')
            return 0;
    // strtoll sets errno on overflow but does not reset it on success, so an older ERANGE would
    // spoil a good number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : int64_t(v);
}

double ReadDecimal(const std::string& text)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "1.5x" gives 0; strtod also accepts "inf" and "nan",
    // which isfinite turns into 0.
    return end && *end == '\0' && std::isfinite(v) ? v : 0;
}

namespace {
// The length of the number at `from`: an optional sign, digits, and a
// point with digits; 0 when no digit is met.
size_t NumberLength(const std::string& text, size_t from, bool fraction)
{
    size_t i = from;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        digits = true;
    }
    if (fraction && i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
            digits = true;
        }
        // A point counts when a digit stands on either side: "5." and ".5" have length 2, a lone
        // "." has 0.
        if (j > i + 1 || digits)
            i = j;
    }
    return digits ? i - from : 0;
}

size_t SkipBlanks(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}
} // namespace

double LeadingDecimal(const std::string& text)
{
    const size_t from = SkipBlanks(text);
    const size_t n = NumberLength(text, from, true);
    if (!n)
        return 0;
    // Exponents are not measured, so "1e3" gives 1 here but 1000 in ReadDecimal.
    const double v = std::strtod(text.substr(from, n).c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

int64_t LeadingInteger(const std::string& text)
{
    const size_t from = SkipBlanks(text);
    const size_t n = NumberLength(text, from, false);
    if (!n)
        return 0;
    errno = 0;
    const long long v = std::strtoll(text.substr(from, n).c_str(), nullptr, 10);
    if (errno == ERANGE)
        return v < 0 ? -kMaxWhole : kMaxWhole;
    return std::clamp<int64_t>(v, -kMaxWhole, kMaxWhole);
}

void SplitDateTime(TRow& row)
{
    // "20240305093015" becomes "2024-03-05" and "09:30:15". The row is indexed without a size
    // check, so it must reach at least to eOrderTime.
    const std::string& stamp = row[records::eOrderDateTime];
    std::string date, time;
    if (stamp.size() >= 8)
        date = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2);
    if (stamp.size() >= 6) {
        const std::string t = stamp.substr(stamp.size() - 6);
        time = t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
    }
    row[records::eOrderDate] = date;
    row[records::eOrderTime] = time;
}

} // namespace sablon
