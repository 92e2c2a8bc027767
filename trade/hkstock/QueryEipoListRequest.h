#pragma once

#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/HkSpanRequest.h"

namespace sablon {

// IPO offers of a span of days (18 texts a row).
class CQueryEipoListRequest : public CHkSpanRequest {
public:
    static constexpr const char* kName = "查询申购列表";
    CQueryEipoListRequest(const CTimeEx& begin = CTimeEx(), const CTimeEx& end = CTimeEx())
        : CHkSpanRequest(kName, "EipoList", records::kEipoList, records::Count(records::kEipoList), begin, end)
    {
    }
};

} // namespace sablon
