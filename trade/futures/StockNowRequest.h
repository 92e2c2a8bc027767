#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <cstdint>

namespace futures {

// One contract's quote snapshot as the trade server gives it. Levels are in
// the order of the answer's arrays; the arrays no answer fills stay 0.
struct TQuoteSnapshot {
    static constexpr int kLevels = 10;
    int64_t reserved = 0;
    int64_t buyVolume[kLevels] = {};
    int64_t sellVolume[kLevels] = {};
    int64_t spareA[kLevels] = {};
    int64_t spareB[kLevels] = {};
    double buyPrice[kLevels] = {};
    double sellPrice[kLevels] = {};
    double lastPrice = 0, high = 0, low = 0, close = 0, prevClose = 0, open = 0;
    int64_t lotSize = 0;
};

// A contract's quote from the trade server ("个股行情信息", "Quote"). The
// "buy" and "sell" levels are taken only from arrays of exactly ten.
class CStockNowRequest : public CFuturesRequest {
public:
    explicit CStockNowRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::string stock_code;
    std::string market;
    TQuoteSnapshot snapshot;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
