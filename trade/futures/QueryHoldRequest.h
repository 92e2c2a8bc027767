#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// The positions ("期货持仓查询", kept under "futures_hold").
class CQueryHoldRequest : public CQueryRequest {
public:
    explicit CQueryHoldRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "持仓查询", "Hold", "hold")
    {
    }
};

} // namespace futures
