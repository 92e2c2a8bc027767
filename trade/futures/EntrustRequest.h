#pragma once

#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <string>

namespace futures {

// Places (action 0, "OrderInsert") or cancels (action 1, "OrderDelete") an
// order ("港股委托下单"). Logs the request and its answer in the order log and
// the account's log file. The flavour picks the body: the futures form with
// mode and the three distances, or the CFD form with the commodity, a tab run
// and no distances (the CFD cancel adds the order number). An action other
// than 0 or 1 sends nothing and is answered at once.
class CEntrustRequest : public CFuturesRequest {
public:
    static const char* const kName;

    explicit CEntrustRequest(const TFlavour& flavour = TFlavour::Current());

    void OnRequest() override;

    // "限价"/"市价" by the flavour's order type codes, else empty.
    std::string PriceText() const;
    // "CL2701 买多 2手 71.50" (a market order's price "市价"), or
    // "撤单 委托号1001".
    std::string Describe() const override;

    int action = -1; // 0 insert, 1 cancel
    std::string commodity_no; // CFD only
    std::string contract_no;
    std::string order_mode;   // futures only
    std::string order_type;
    std::string order_side;
    std::string order_price;
    std::string order_offset;
    int order_qty = 0;
    std::string order_id;
    std::string order_no;     // CFD only
    int stop_price = 0;       // distances attached to an opening order
    int profit_price = 0;
    int float_price = 0;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;

private:
    const TFlavour* m_flavour;
};

} // namespace futures
