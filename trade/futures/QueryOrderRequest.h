#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// Today's orders ("期货委托查询", kept under "futures_order").
class CQueryOrderRequest : public CQueryRequest {
public:
    explicit CQueryOrderRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "委托查询", "Order", "order")
    {
    }
};

} // namespace futures
