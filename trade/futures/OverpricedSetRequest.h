#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <vector>

namespace futures {

// One commodity's over-price ticks as the server keeps them.
struct TOverpricedSetting {
    std::string commodity, loss1, loss2;
};

// The over-price settings ("设置超价参数", "SetPrice"): type "0" reads the base
// price choice and the per-commodity ticks, "1" sets the choice and, with a
// commodity, its buy and sell ticks (bare integers), "2" resets. Any other
// type goes out with an empty body.
class COverpricedSetRequest : public CFuturesRequest {
public:
    explicit COverpricedSetRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::string commodity, type, price_type, loss1, loss2;
    std::vector<TOverpricedSetting> settings; // filled by a type "0" answer

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
