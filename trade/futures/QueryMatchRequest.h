#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// Today's deals ("期货成交查询", kept under "futures_match").
class CQueryMatchRequest : public CQueryRequest {
public:
    explicit CQueryMatchRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "成交查询", "Match", "match")
    {
    }
};

} // namespace futures
