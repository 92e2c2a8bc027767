#pragma once

#include "trade/futures/QuerySettRequest.h"

#include <vector>

namespace futures {

// One position row of a settlement statement.
struct TSettPosRecord {
    std::string exchangeNo;
    std::string contract; // "commodity_no" followed by "contract_no"
    std::string side;     // 买/卖 in the futures build, the raw code in the CFD one
    std::string qty, openPrice, matchTime, prevSettPrice, settPrice, profit, deposit, turnover;
};

// The statement's position details ("查询结算单持仓明细", "SettPosition").
class CQuerySettPosDetailRequest : public CQuerySettRequest {
public:
    explicit CQuerySettPosDetailRequest(const TFlavour& flavour = TFlavour::Current());

    std::vector<TSettPosRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
