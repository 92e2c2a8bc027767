#pragma once

#include "trade/hkstock/HkRequest.h"

namespace sablon {

// The account's funds record ("body" itself, 22 texts).
class CQueryMoneyRequest : public CHkRequest {
public:
    static constexpr const char* kName = "查询交易资金";
    CQueryMoneyRequest();

    void OnRequest() override;

    // Empty until an accepted answer.
    TRow m_record;

protected:
    void OnAccepted(const CJsonNode& body) override;
};

} // namespace sablon
