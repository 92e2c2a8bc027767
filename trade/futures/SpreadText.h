#pragma once

#include <string>

namespace futures {

// A typed stop-loss, floating-stop or take-profit spread, as the order
// ticket and the condition order send it: whole ticks, none when the field
// is empty. Any other text ("5.5", "5abc", beyond int) is refused, naming
// its field, rather than sent as another spread than the one typed.
class CSpreadText {
public:
    // False, `ticks` 0, when the text is neither blank nor a whole number.
    static bool Read(const std::string& text, int& ticks);
    // What refuses such a text: "<field>必须是整数".
    static std::string NotWhole(const char* field);
};

} // namespace futures
