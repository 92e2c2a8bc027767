#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// A stop-loss/take-profit order attached to a position ("增加服务器止损止盈"):
// "LossInsert" without loss_id; with one, "LossAmend" when the stop or the
// take-profit price is above 0.0001, else "LossUpdate", which deletes it
// (whatever float_price holds). The prices go out as the texts typed;
// order_qty as a bare integer. Futures build only.
class CAddStopProfitRequest : public CFuturesRequest {
public:
    // At or below this a price counts as not set.
    static constexpr double kNoPrice = 0.0001;

    explicit CAddStopProfitRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;
    // The command the request goes out with.
    std::string Command() const;
    // "CL06 买 2手 止损价95 浮动止损 止盈价110", or "删除止损止盈 编号L7".
    std::string Describe() const override;

    std::string contract_no, order_side, order_qty, order_mode;
    std::string stop_price, profit_price, float_price; // prices as typed
    std::string loss_id;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
