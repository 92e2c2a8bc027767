/*
 * Turns a compiler date and time into a ten-digit stamp. The date is split at blanks, so a day
 * padded with a space also parses.
 */
#include "app/FormatBuildStamp.h"

#include "platform/core/Str.h"

#include <sstream>

namespace {

const char* const MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr size_t MONTH_NAME = 3;

} // namespace

std::string FormatBuildStamp(const std::string& date, const std::string& time)
{
    std::istringstream parts(date);
    std::string month;
    int day = 0;
    std::string year;
    parts >> month >> day >> year;
    const size_t position = month.size() == MONTH_NAME ? std::string(MONTHS).find(month) : std::string::npos;
    // "Mar" is found at 6, and 6 / 3 + 1 = 3. An unknown month becomes 0.
    const int monthNumber = position == std::string::npos ? 0 : int(position / MONTH_NAME) + 1;
    const std::string shortYear = year.size() > 2 ? year.substr(2) : year;
    // yyMMddhh:mm:ss, then the seconds and both colons go.
    std::string stamp = core::str::Format("%s%02d%02d%2s", shortYear.c_str(), monthNumber, day, time.c_str());
    // "24010512:34:56" becomes "24010512:34" and then "2401051234"; cutting from the back keeps
    // position 8 valid.
    if (stamp.size() > 11)
        stamp.erase(11, 3);
    if (stamp.size() > 8 && stamp[8] == ':')
        stamp.erase(8, 1);
    return stamp;
}

std::string FormatBuildStamp()
{
    return FormatBuildStamp(__DATE__, __TIME__);
}
