#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// The funds of every currency of the account (15 texts a row; the total computed).
class CQueryMoneyExRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询多币种资金";
    CQueryMoneyExRequest() : CHkListRequest(kName, "MoneyEx", records::kMoneyEx, records::Count(records::kMoneyEx)) {}

protected:
    void Complete(TRow& row) const override;
};

} // namespace sablon
