/*
 * Converts text between GBK bytes and QString, leaving anything beyond ASCII to core::gbk.
 */
#include "platform/qt/GbkText.h"

#include "platform/core/Gbk.h"

#include <algorithm>

namespace qtbridge {

namespace {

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
    // Bytes below 0x80 read the same in GBK and Latin-1, so such text, empty text included, needs
    // no UTF-16 intermediate.
    if (IsAscii(gbk, length))
        return QString::fromLatin1(gbk, qsizetype(length));
    std::u16string utf16 = core::gbk::ToUtf16(std::string_view(gbk, length));
    return QString::fromUtf16(utf16.data(), qsizetype(utf16.size()));
}

std::string GbkText::FromQString(const QString& text)
{
    // The view borrows the buffer of text, which outlives the conversion below.
    std::u16string_view utf16(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    return core::gbk::FromUtf16(utf16);
}

} // namespace qtbridge
