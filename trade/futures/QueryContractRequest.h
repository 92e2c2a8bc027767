#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// The account's tradable contracts ("期货商品查询", kept under "futures_contract").
class CQueryContractRequest : public CQueryRequest {
public:
    explicit CQueryContractRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "商品查询", "ContractList", "contract")
    {
    }
};

} // namespace futures
