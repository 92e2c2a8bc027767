#pragma once

#include "engine/Detail.h"
#include "engine/QuoteRequest.h"

#include <cstdint>
#include <vector>

namespace QuoteRequest {

// The day's ticks of one security: the answer gives the ticks so far and
// every push that traded adds one. Asks again after each initialisation of
// the security's market.
class CDetailRequest : public CQuoteRequest {
public:
    // Where each value of a tick lies in CDetail::m_values.
    enum EValue { kPrice = 0, kVolume, kAmount, kTrades, kActiveBuy, kActiveSell };

    CDetailRequest();
    CDetailRequest(const CDetailRequest&) = default;
    CDetailRequest& operator=(const CDetailRequest&) = default;
    ~CDetailRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;
    void OnMarketInit(CQuoteServer* server, unsigned char market) override;
    void OnReport(CQuoteServer* server, std::map<CStock, SStockReport*>& reports) override;
    void OnGetReportStock(std::vector<CStock>& stocks) override;

    // The detail packet of a stock under the serial; the K-line request of
    // period 0 asks with the same packet.
    static void BuildPacket(CQuoteRequest& request, const CStock& stock, uint16_t serial);
    // The ticks of a detail answer, the count taken only as far as the
    // answer's bytes reach; false for an answer too short for its header.
    static bool ReadAnswer(const SRequest* answer, unsigned length, std::vector<CDetail>& details);

    CStock m_stock;
    int32_t m_value1 = 0;       // the caller's own
    std::vector<CDetail> m_details;
    int32_t m_value2 = -1;      // the caller's own
};

} // namespace QuoteRequest
