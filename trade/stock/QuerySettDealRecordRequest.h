#pragma once

#include "trade/stock/QueryStockSettRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The deal rows of a settlement statement ("查询结算单成交记录", "SettDeal").
class CQuerySettDealRecordRequest : public CQueryStockSettRequest {
public:
    static const char* const kName;

    CQuerySettDealRecordRequest();

    std::vector<TStockSettDealRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
