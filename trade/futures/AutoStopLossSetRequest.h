#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <vector>

namespace futures {

// One commodity and side's automatic stop-loss setting as the server keeps it.
struct TAutoStopLossSetting {
    std::string commodity, side, loss1, loss2, loss3;
};

// The automatic stop-loss/take-profit settings per commodity and side
// ("设置自动止损止盈", "SetAutoLoss"): type "0" reads them into settings,
// "1" sets one commodity and side (distances as bare integers), "2" resets
// all. Any other type goes out with an empty body.
class CAutoStopLossSetRequest : public CFuturesRequest {
public:
    explicit CAutoStopLossSetRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::string commodity, type, side, loss1, loss2, loss3;
    std::vector<TAutoStopLossSetting> settings; // filled by a type "0" answer

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
