/*
 * Defines the cash movement query purely by what it passes to CHkListRequest: a name, "CashMov"
 * and the field table with its count.
 */
#pragma once

#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

namespace sablon {

// Cash movements (7 texts a row).
class CQueryCashMovRequest : public CHkListRequest {
public:
    static constexpr const char* kName = "查询现金提现";
    CQueryCashMovRequest() : CHkListRequest(kName, "CashMov", records::kCashMov, records::Count(records::kCashMov)) {}
};

} // namespace sablon
