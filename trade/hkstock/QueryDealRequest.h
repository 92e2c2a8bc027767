#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// Today's deals, in the order layout (33 texts a row).
class CQueryDealRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询当日成交";
    CQueryDealRequest() : CHkListRequest(kName, "Match", records::kOrder, records::Count(records::kOrder)) {}

protected:
    void Complete(TRow& row) const override;
};

} // namespace sablon
