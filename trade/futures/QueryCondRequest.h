#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// The conditional orders held by the server ("期货条件单查询", kept under "futures_cond"); futures build only.
class CQueryCondRequest : public CQueryRequest {
public:
    explicit CQueryCondRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "条件单查询", "Cond", "cond")
    {
    }
};

} // namespace futures
