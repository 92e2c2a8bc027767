#pragma once

#include <string>

namespace tradecommon {

// The date and time texts the stock and Hong Kong lists show, cut from the
// servers' compact stamps ("20261217093015"). A cut that would split a
// double-byte character, or a part of another length than the stamp's, is
// kept as it is rather than guessed at.
class CStockTimeText {
public:
    // The first 8 characters; "YYYY-MM-DD" when they are exactly 8.
    static std::string Date(const std::string& stamp);
    // The 6 characters from `at`; "HH:MM:SS" when they are exactly 6.
    static std::string TimeAt(const std::string& stamp, size_t at);
    // The last 6 characters; "HH:MM:SS" when they are exactly 6.
    static std::string LastTime(const std::string& stamp);
};

} // namespace tradecommon
