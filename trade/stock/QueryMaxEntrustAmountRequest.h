#pragma once

#include "engine/Stock.h"
#include "trade/stock/StockRequest.h"

#include <cstdint>
#include <string>

namespace mirrel {

// The most a security can be bought ("Buy", at a price) or sold ("Sell")
// for ("查询最大委托数量", "MaxQty"). The maximum is 0 unless the answer
// succeeded.
class CQueryMaxEntrustAmountRequest : public CStockRequest {
public:
    static const char* const kName;

    CQueryMaxEntrustAmountRequest();

    void OnRequest() override;

    CStock stock;
    double price = 0;
    std::string side; // "Buy" or "Sell"
    int64_t max_qty = 0;

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
