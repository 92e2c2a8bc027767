/*
 * Cuts date and time parts out of compact stamps and adds separators only when a part has full
 * length and is all digits, so "20261217093015" gives "2026-12-17" and "09:30:15".
 */
#include "trade/common/StockTimeText.h"

#include "platform/core/Gbk.h"

namespace tradecommon {

namespace {

// YYYYMMDD and HHMMSS.
constexpr size_t kDateLength = 8;
constexpr size_t kTimeLength = 6;

// Up to `length` bytes from `at`, widened or narrowed to whole characters.
std::string Cut(const std::string& text, size_t at, size_t length)
{
    if (at >= text.size())
        return {};
    size_t end = at + length < text.size() ? at + length : text.size();
    // Backing up drops a double-byte character cut in half at the end; the shorter result then
    // fails the callers' length check and stays unformatted.
    while (end > at && !core::gbk::IsCharBoundary(text, end))
        --end;
    return text.substr(at, end - at);
}

bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::string CStockTimeText::Date(const std::string& stamp)
{
    std::string date = Cut(stamp, 0, kDateLength);
    if (date.size() == kDateLength && AllDigits(date))
        date = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
    return date;
}

std::string CStockTimeText::TimeAt(const std::string& stamp, size_t at)
{
    // A start inside a double-byte character gives an empty text.
    if (at > 0 && at < stamp.size() && !core::gbk::IsCharBoundary(stamp, at))
        return {};
    std::string time = Cut(stamp, at, kTimeLength);
    if (time.size() == kTimeLength && AllDigits(time))
        time = time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2);
    return time;
}

std::string CStockTimeText::LastTime(const std::string& stamp)
{
    size_t at = stamp.size() > kTimeLength ? stamp.size() - kTimeLength : 0;
    // Moving forward, not back, keeps the tail at 6 bytes or fewer.
    while (at > 0 && !core::gbk::IsCharBoundary(stamp, at))
        ++at;
    return TimeAt(stamp, at);
}

} // namespace tradecommon
