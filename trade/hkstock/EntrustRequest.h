#pragma once

#include "engine/Stock.h"
#include "trade/hkstock/HkRequest.h"

#include <string>

namespace sablon {

// An order: placed (mode 0), changed (1) or cancelled (2). The trade-type
// code 0-9 carries the order type and the side (even buys, odd sells).
// Any other mode, a code outside 0-9, a price that is no finite number or a
// negative quantity sends nothing: the request is answered at once with a
// non-zero errno.
class CEntrustRequest : public CHkRequest {
public:
    static constexpr const char* kName = "股票委托下单";
    enum EMode { eNone = -1, eInsert = 0, eModify = 1, eDelete = 2 };
    static constexpr int kTradeTypes = 10;

    CEntrustRequest();

    void OnRequest() override;
    std::string Describe() const override;

    int m_mode = eNone;
    int m_tradeType = -1;
    CStock m_stock;
    std::string m_orderId;
    double m_price = 0;
    int m_qty = 0;

    // The new order's id from an accepted answer.
    std::string m_newOrderId;

protected:
    void OnAccepted(const CJsonNode& body) override;
    void OnRefused() override { m_newOrderId.clear(); }
};

} // namespace sablon
