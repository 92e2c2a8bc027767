#pragma once

#include "engine/QuoteRequest.h"
#include "engine/TimeEx.h"

#include <cstdint>
#include <vector>

namespace QuoteRequest {

// One minute of the day's minute line, 40 bytes as the views read it.
struct TMinuteData {
    CTimeEx m_time;
    float m_price = 0;
    float m_volume = 0;        // running total of the day
    float m_amount = 0;        // running total of the day
    int32_t m_reserved1[3] = {};
    float m_lead = 0;          // settlement; for an index its lead indicator
    int32_t m_reserved2 = 0;
};
static_assert(sizeof(TMinuteData) == 40);

// The day's minute line of one security: the answer gives the minutes so
// far, and every push of the security then extends or updates the last
// minute. Asks again after each initialisation of the security's market.
class CMinuteRequest : public CQuoteRequest {
public:
    CMinuteRequest();
    CMinuteRequest(const CMinuteRequest&) = default;
    CMinuteRequest& operator=(const CMinuteRequest&) = default;
    ~CMinuteRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;
    void OnMarketInit(CQuoteServer* server, unsigned char market) override;
    void OnReport(CQuoteServer* server, std::map<CStock, SStockReport*>& reports) override;
    void OnGetReportStock(std::vector<CStock>& stocks) override;

    void BuildPacket(uint16_t serial);

    CStock m_stock;
    // Selections of another day's data; the minute line is filled only for
    // the plain request, with both 0.
    int m_select1 = 0;
    int m_select2 = 0;        // only its low 16 bits are sent
    int32_t m_work = 0;       // 0 after each answer
    float m_refPrice = 0;     // the answer's reference price
    int32_t m_value = 0;      // the caller's own
    std::vector<TMinuteData> m_minutes;
};

} // namespace QuoteRequest
