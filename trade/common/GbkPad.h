#pragma once

#include <string>
#include <string_view>

namespace tradecommon {

// Fixed-width text counts bytes of the GBK text: a Chinese character takes
// two bytes and, in the fixed-pitch 宋体 the reports are shown in, two
// columns. A text longer than its width is kept whole, as printf keeps it.
class CGbkPad {
public:
    // The text, then blanks up to `width` bytes.
    static std::string Left(std::string_view text, int width);
    // Blanks up to `width` bytes, then the text.
    static std::string Right(std::string_view text, int width);
    // What follows a label so that both take `width` bytes: blanks ending in
    // `last`; at least `last` itself, however long the label.
    static std::string LabelTail(std::string_view label, int width, char last);
};

} // namespace tradecommon
