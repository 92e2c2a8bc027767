#pragma once

#include "trade/stock/QueryStockSettRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The funds rows of a settlement statement ("查询结算单资金记录", "SettMoney").
class CQuerySettMoneyRecordRequest : public CQueryStockSettRequest {
public:
    static const char* const kName;

    CQuerySettMoneyRecordRequest();

    std::vector<TStockSettMoneyRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
