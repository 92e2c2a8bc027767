#pragma once

#include <string>

namespace futures {

// The texts of the trade controls library's futures dictionary that the
// account cache shows: the one place the cache reaches the dictionary.
class CCacheDict {
public:
    // The currency's name ("USD" 美元); an unknown code as itself.
    static std::string CurrencyName(const std::string& code);
    // The order state's text; an unknown code as itself.
    static std::string OrderStatus(const std::string& code);
    // A wire date-time's time of day ("10:20:30"); empty when unreadable.
    static std::string TimeOfDay(const std::string& dateTime);
};

} // namespace futures
