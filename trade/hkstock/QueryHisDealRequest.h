#pragma once

#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/HkSpanRequest.h"

namespace sablon {

// History deals of a span of days (12 texts a row).
class CQueryHisDealRequest : public CHkSpanRequest {
public:
    static constexpr const char* kName = "查询历史成交";
    CQueryHisDealRequest(const CTimeEx& begin = CTimeEx(), const CTimeEx& end = CTimeEx())
        : CHkSpanRequest(kName, "HisMatch", records::kHisDeal, records::Count(records::kHisDeal), begin, end)
    {
    }
};

} // namespace sablon
