#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

namespace futures {

// The quantities of a contract that can be opened and closed ("查询可开平",
// "MaxQty"); all four stay 0 unless the answer succeeds.
class CQueryMaxQtyRequest : public CFuturesRequest {
public:
    explicit CQueryMaxQtyRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::string code;
    int openBuy = 0;   // "open_buy_qty"
    int openSell = 0;  // "open_sell_qty"
    int closeBuy = 0;  // "buy_qty"
    int closeSell = 0; // "sell_qty"

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
