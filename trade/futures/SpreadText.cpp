/*
 * Reads a typed tick count, with blank text counting as 0, and words the message for text that is
 * refused.
 */
#include "trade/futures/SpreadText.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"

namespace futures {

bool CSpreadText::Read(const std::string& text, int& ticks)
{
    ticks = 0;
    return text.find_first_not_of(" \t") == std::string::npos || ReadWhole(text, ticks);
}

std::string CSpreadText::NotWhole(const char* field)
{
    return core::str::Format("%s必须是整数", field);
}

} // namespace futures
