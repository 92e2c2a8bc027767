#pragma once

#include "trade/futures/QuerySettRequest.h"

#include <vector>

namespace futures {

// One deal row of a settlement statement.
struct TSettDealRecord {
    std::string dealDate, dealTime; // cut from "deal_time" ("YYYY-MM-DD HH:MM:SS")
    std::string exchange, contract;
    std::string side;      // 买/卖 in the futures build, the raw code in the CFD one
    std::string openClose; // 开/平 likewise
    std::string price, qty, turnover, fee, closeProfit, no;
    std::string openDate, openTime; // cut from "open_time"
    std::string openPrice, prevSettPrice;
};

// The statement's deals ("查询结算单成交记录", "SettDeal"). A date-time text
// shorter than "YYYY-MM-DD HH:MM:SS" gives empty date and time parts.
class CQuerySettDealRecordRequest : public CQuerySettRequest {
public:
    explicit CQuerySettDealRecordRequest(const TFlavour& flavour = TFlavour::Current());

    std::vector<TSettDealRecord> rows;

    // "B" 买, "S" 卖; "O" 开, "C" 平; other codes unchanged.
    static std::string SideText(const std::string& code);
    static std::string OpenCloseText(const std::string& code);

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace futures
