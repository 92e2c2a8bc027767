#pragma once

#include "trade/futures/CacheRecords.h"

#include <string>

namespace futures {

struct TFlavour;

// The account cache's log lines for applied pushes, without the time stamp
// in front and the line end: the header (" -->[TradeApi] 委托回报 " and the
// like) and the detail of the record just changed.
class CPushLog {
public:
    static std::string Money(const TMoneyRecord& row);
    // A market order (the flavour's code) shows "市价" for its price.
    static std::string Order(const TOrderRecord& row, const TFlavour& flavour);
    static std::string Match(const TMatchRecord& row);
    static std::string Condition(const TCondRecord& row);
    static std::string StopLoss(const TCondRecord& row);

    // "买" for "B", else "卖".
    static const char* DirectText(const std::string& direct);
    // "开" for "O", else "平".
    static const char* OffsetText(const std::string& offset);
};

} // namespace futures
