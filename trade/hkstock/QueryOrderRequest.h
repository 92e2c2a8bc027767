#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// Today's orders (33 texts a row; date and time split from DateTime).
class CQueryOrderRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询当日委托";
    CQueryOrderRequest() : CHkListRequest(kName, "Order", records::kOrder, records::Count(records::kOrder)) {}

protected:
    void Complete(TRow& row) const override;
};

} // namespace sablon
