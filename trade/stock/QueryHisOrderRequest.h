#pragma once

#include "trade/stock/QueryHisRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The account's orders of a date range ("查询历史委托", "HisOrder").
class CQueryHisOrderRequest : public CQueryHisRequest {
public:
    static const char* const kName;

    CQueryHisOrderRequest();

    std::vector<TStockHisOrderRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
