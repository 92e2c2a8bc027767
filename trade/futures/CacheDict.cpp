#include "trade/futures/CacheDict.h"

#include "outside/brennic/JyDict.h"

namespace futures {

namespace {
// GetFFormatTime's format of the time of day alone ("10:20:30").
constexpr int kTimeOfDay = 0;
} // namespace

std::string CCacheDict::CurrencyName(const std::string& code) { return CJyDict::GetFCcyName(code); }
std::string CCacheDict::OrderStatus(const std::string& code) { return CJyDict::GetFOrderStatus(code); }
std::string CCacheDict::TimeOfDay(const std::string& dateTime) { return CJyDict::GetFFormatTime(dateTime, kTimeOfDay); }

} // namespace futures
