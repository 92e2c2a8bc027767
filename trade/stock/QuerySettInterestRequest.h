#pragma once

#include "trade/stock/QueryStockSettRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The interest rows of a settlement statement ("查询结算单利息明细", "SettInterest").
class CQuerySettInterestRequest : public CQueryStockSettRequest {
public:
    static const char* const kName;

    CQuerySettInterestRequest();

    std::vector<TStockSettInterestRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
