#pragma once

#include "engine/Stock.h"
#include "trade/hkstock/HkRequest.h"

#include <cstdint>

namespace sablon {

// The most of a security the account can order at a price.
class CQueryMaxEntrustAmountRequest : public CHkRequest {
public:
    static constexpr const char* kName = "查询最大委托数量";
    CQueryMaxEntrustAmountRequest(const CStock& stock = CStock(), double price = 0);

    void OnRequest() override;

    CStock m_stock;
    double m_price = 0;
    // 0 until an accepted answer, and after any other.
    int64_t m_maxQty = 0;

protected:
    void OnAccepted(const CJsonNode& body) override;
    void OnRefused() override { m_maxQty = 0; }
};

} // namespace sablon
