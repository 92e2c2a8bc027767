#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// The account's funds ("期货资金查询", kept under "futures_money").
class CQueryMoneyRequest : public CQueryRequest {
public:
    explicit CQueryMoneyRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "资金查询", "Money", "money")
    {
    }
};

} // namespace futures
