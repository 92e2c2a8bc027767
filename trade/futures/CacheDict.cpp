#include "trade/futures/CacheDict.h"

namespace futures {

// Until the trade controls library's dictionary is in, codes show as
// themselves.
std::string CCacheDict::CurrencyName(const std::string& code) { return code; }
std::string CCacheDict::OrderStatus(const std::string& code) { return code; }
std::string CCacheDict::TimeOfDay(const std::string& dateTime) { return dateTime; }

} // namespace futures
