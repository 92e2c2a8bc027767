#include "platform/qt/GbkText.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace qtbridge {

namespace {

// Bytes of the UTF-8 character that starts with `lead`.
size_t Utf8Length(unsigned char lead)
{
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Runs one iconv conversion over the whole input. A sequence that cannot be
// converted is replaced by `replacement` and skipped (one byte of GBK input,
// one character of UTF-8 input), so bad input never cuts the text short.
std::string Convert(const char* to, const char* from, const char* data, size_t length,
                    const char* replacement, bool utf8Input)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return out;
    out.reserve(length * 2);
    char* in = const_cast<char*>(data);
    size_t inLeft = length;
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (rc == size_t(-1) && errno != E2BIG) {
            out += replacement;
            size_t step = utf8Input ? Utf8Length((unsigned char)*in) : 1;
            step = std::min(step, inLeft);
            in += step;
            inLeft -= step;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

bool IsAscii(const char* data, size_t length)
{
    return std::all_of(data, data + length, [](char c) { return (unsigned char)c < 0x80; });
}

} // namespace

QString GbkText::ToQString(const std::string& gbk)
{
    return ToQString(gbk.data(), gbk.size());
}

QString GbkText::ToQString(const char* gbk, size_t length)
{
    if (IsAscii(gbk, length))
        return QString::fromLatin1(gbk, qsizetype(length));
    // GB18030 decodes every GBK sequence; an undecodable byte becomes U+FFFD.
    std::string utf8 = Convert("UTF-8", "GB18030", gbk, length, "\xEF\xBF\xBD", false);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string GbkText::FromQString(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (IsAscii(utf8.constData(), size_t(utf8.size())))
        return std::string(utf8.constData(), size_t(utf8.size()));
    return Convert("GBK", "UTF-8", utf8.constData(), size_t(utf8.size()), "?", true);
}

} // namespace qtbridge
