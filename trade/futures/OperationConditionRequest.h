#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// Changes the state of a held conditional order ("条件单状态操作",
// "CondUpdate"): cond_state "0" start, "3" pause, "2" delete, "4" fire now,
// sent as a bare integer. Futures build only.
class COperationConditionRequest : public CFuturesRequest {
public:
    explicit COperationConditionRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;
    // "条件单 编号7 删除".
    std::string Describe() const override;

    std::string cond_id;
    std::string cond_state;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
