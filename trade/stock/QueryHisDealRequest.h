#pragma once

#include "trade/stock/QueryHisRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The account's deals of a date range ("查询历史成交", "HisMatch").
class CQueryHisDealRequest : public CQueryHisRequest {
public:
    static const char* const kName;

    CQueryHisDealRequest();

    std::vector<TStockHisDealRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
