#pragma once

#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/HkSpanRequest.h"

namespace sablon {

// History orders of a span of days, in the order layout (33 texts a row).
class CQueryHisOrderRequest : public CHkSpanRequest {
public:
    static constexpr const char* kName = "查询历史委托";
    CQueryHisOrderRequest(const CTimeEx& begin = CTimeEx(), const CTimeEx& end = CTimeEx())
        : CHkSpanRequest(kName, "HisOrder", records::kOrder, records::Count(records::kOrder), begin, end)
    {
    }

protected:
    void Complete(TRow& row) const override;
};

} // namespace sablon
