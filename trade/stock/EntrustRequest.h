#pragma once

#include "engine/Stock.h"
#include "trade/stock/StockRequest.h"

#include <string>

namespace mirrel {

// Places (action 0, "OrderInsert") or cancels (action 1, "OrderDelete") a
// stock order ("股票委托下单"). The trade-type code 0-9 carries side and order
// type (even a buy, odd a sell); the dictionary gives their wire texts. A
// cancel repeats the order's members and adds its id. Another action, a
// trade-type code outside 0-9 or a security of no known market sends nothing
// and is answered at once with an error.
class CEntrustRequest : public CStockRequest {
public:
    static const char* const kName;

    CEntrustRequest();

    void OnRequest() override;
    std::string Describe() const override;

    int action = 0;      // 0 insert, 1 delete
    int trade_type = -1; // 0-9
    int order_qty = 0;
    double order_price = 0;
    CStock stock;
    std::string order_id;        // the order a delete cancels
    std::string answer_order_id; // the new order's id, from a successful answer

protected:
    void OnAnswer(const CJsonAnswer& answer, bool parsed, std::string_view text) override;
};

} // namespace mirrel
