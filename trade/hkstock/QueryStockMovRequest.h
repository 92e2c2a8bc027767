/*
 * Fetches "StockMov" rows through the shared list request, overriding neither AddMembers nor
 * Complete.
 */
#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// Stock movements (7 texts a row).
class CQueryStockMovRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询股票交易";
    CQueryStockMovRequest() : CHkListRequest(kName, "StockMov", records::kStockMov, records::Count(records::kStockMov)) {}
};

} // namespace sablon
