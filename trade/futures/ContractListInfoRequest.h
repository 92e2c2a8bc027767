#pragma once

#include "outside/brennic/CommodityInfo.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/FuturesRequest.h"

#include <vector>

namespace futures {

// The tradable contract codes ("获取合约列表信息", "ContractListEx"): every
// member name of the answer's "body", in the order sent, split into the
// commodity (cut to 7 characters) and the last four characters (the whole name
// when it is shorter). Emptied by a failed or unreadable answer.
class CContractListInfoRequest : public CFuturesRequest {
public:
    static constexpr size_t kMonthLength = 4;
    static constexpr size_t kCommodityLength = 7; // what the contract picker holds

    explicit CContractListInfoRequest(const TRequestFamily& family = TFlavour::Current().family);

    void OnRequest() override;

    std::vector<tagCommodityInfo> contracts;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
