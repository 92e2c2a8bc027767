#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// The account's holdings (19 texts a row; the total and the sellable quantity computed).
class CQueryHoldRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询交易持仓";
    CQueryHoldRequest() : CHkListRequest(kName, "Hold", records::kHold, records::Count(records::kHold)) {}

protected:
    void Complete(TRow& row) const override;
};

} // namespace sablon
