#pragma once

#include "trade/futures/QueryRequest.h"

namespace futures {

// The stop-loss orders held by the server ("期货止损止盈查询", kept under
// "futures_loss"); its body adds "status":1. Futures build only.
class CQueryLossRequest : public CQueryRequest {
public:
    explicit CQueryLossRequest(const TRequestFamily& family = TFlavour::Current().family)
        : CQueryRequest(family, "止损止盈查询", "Loss", "loss")
    {
    }

    void OnRequest() override
    {
        CJsonBody body = BeginBody();
        body.Number("status", 1);
        Send(m_command, body);
    }
};

} // namespace futures
