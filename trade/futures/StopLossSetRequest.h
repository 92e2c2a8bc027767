#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// The stop-loss trigger rules ("设置止损止盈", "SetLoss"): type "0" reads the
// six values, "1" sets them, "2" resets them. Any other type goes out with an
// empty body. The six values start at 0.
class CStopLossSetRequest : public CFuturesRequest {
public:
    explicit CStopLossSetRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::string type;
    int loss1 = 0;  // consecutive quotes that trigger a stop-loss
    int price1 = 0; // its trigger price choice
    int loss2 = 0;  // consecutive quotes that trigger a take-profit
    int price2 = 0; // its trigger price choice
    int order1 = 0; // order price choice of the stop-loss
    int order2 = 0; // order price choice of the take-profit

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
