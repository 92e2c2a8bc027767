/*
 * Lists the parts of one order by adding its id to the shared list request.
 */
#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

#include <string>

namespace sablon {

// The parts of one order (16 texts a row).
class CQueryOrderDetailRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询委托明细";
    CQueryOrderDetailRequest()
        : CHkListRequest(kName, "Details", records::kDetail, records::Count(records::kDetail))
    {
    }

    // Read when the body is built, so set it before sending.
    std::string m_orderId;

protected:
    void AddMembers(CJsonBody& body) const override { body.Text("order_id", m_orderId); }
};

} // namespace sablon
