/*
 * Pads text with blanks to a width in bytes, the shortfall coming from one helper that gives zero
 * when nothing is missing.
 */
#include "trade/common/GbkPad.h"

namespace tradecommon {

namespace {

size_t Missing(std::string_view text, int width)
{
    return width > 0 && text.size() < size_t(width) ? size_t(width) - text.size() : 0;
}

} // namespace

std::string CGbkPad::Left(std::string_view text, int width)
{
    std::string out(text);
    out.append(Missing(text, width), ' ');
    return out;
}

std::string CGbkPad::Right(std::string_view text, int width)
{
    std::string out(Missing(text, width), ' ');
    out.append(text);
    return out;
}

std::string CGbkPad::LabelTail(std::string_view label, int width, char last)
{
    const size_t room = Missing(label, width);
    // One byte is kept for `last`: a 4-byte label in width 10 gets five blanks before it.
    std::string out(room > 1 ? room - 1 : 0, ' ');
    out += last;
    return out;
}

} // namespace tradecommon
