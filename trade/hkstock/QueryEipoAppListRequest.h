#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// The account's IPO applications (14 texts a row).
class CQueryEipoAppListRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询应用申购列表";
    CQueryEipoAppListRequest() : CHkListRequest(kName, "EipoListEx", records::kEipoAppList, records::Count(records::kEipoAppList)) {}
};

} // namespace sablon
