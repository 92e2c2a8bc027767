#pragma once

#include "engine/CQRecordEx.h"
#include "engine/QuoteRequest.h"

#include <vector>

namespace QuoteRequest {

// Asks once for the ex-rights events (splits, dividends) of one security;
// the answer's events are kept in the list for the delegate. Drops itself
// after the answer.
class CPowerRequest : public CQuoteRequest {
public:
    CPowerRequest();
    CPowerRequest(const CPowerRequest&) = default;
    CPowerRequest& operator=(const CPowerRequest&) = default;
    ~CPowerRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;

    void BuildPacket(uint16_t serial);

    CStock m_stock;
    int32_t m_value = 0;                // the caller's own
    std::vector<CCQRecordEx> m_list;    // the events of the answer
};

} // namespace QuoteRequest
