#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// A conditional order the server holds and fires on a price or a time of day
// ("增加服务器条件单"): "CondInsert", or "CondAmend" when cond_id is set; a
// time condition when cond_time is set. order_qty, cond1 and cond2 go out as
// bare integers (a text that is none sends nothing); the three distances go
// out in "stop_loss" as atoi of their texts. Futures build only.
class CAddConditionRequest : public CFuturesRequest {
public:
    explicit CAddConditionRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;
    // "条件单 CL2701 买多 2手 3861", "修改条件单 编号7 ..." for an amend.
    std::string Describe() const override;

    std::string contract_no, order_side, order_offset, order_price, order_qty;
    std::string cond_time, cond1, cond2, cond3;
    std::string stop_price, profit_price, float_price; // distances in ticks
    std::string cond_id, order_mode;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
