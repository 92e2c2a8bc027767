#pragma once

#include "trade/stock/QueryStockSettRequest.h"
#include "trade/stock/StockRecords.h"

#include <vector>

namespace mirrel {

// The holding rows of a settlement statement ("查询结算单持仓明细", "SettPosition").
class CQuerySettPosDetailRequest : public CQueryStockSettRequest {
public:
    static const char* const kName;

    CQuerySettPosDetailRequest();

    std::vector<TStockSettPosRecord> rows;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
