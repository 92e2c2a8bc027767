#pragma once

#include "engine/KLine.h"
#include "engine/QuoteRequest.h"
#include "engine/TimeEx.h"

#include <cstdint>
#include <vector>

namespace QuoteRequest {

// The bars of one security in one period. The bars cached in the market
// folder are shown at once; the answer brings the server's bars (period 0:
// one bar per tick) and every push that traded then updates the last bar or
// opens a new one. Asks again after each initialisation of the market.
class CKLineRequest : public CQuoteRequest {
public:
    CKLineRequest();
    CKLineRequest(const CKLineRequest&) = default;
    CKLineRequest& operator=(const CKLineRequest&) = default;
    ~CKLineRequest() override;

    void OnRequest(CQuoteServer* server) override;
    void OnResult(CQuoteServer* server, SRequest* answer, unsigned length) override;
    void OnMarketInit(CQuoteServer* server, unsigned char market) override;
    void OnReport(CQuoteServer* server, std::map<CStock, SStockReport*>& reports) override;
    void OnGetReportStock(std::vector<CStock>& stocks) override;

    // The K-line packet (period 0: the detail packet) under the serial.
    void BuildPacket(uint16_t serial);

    CStock m_stock;
    int m_period = 0;            // minutes below 10000; 10000 and up days and longer
    int32_t m_value1 = 0;        // the caller's own
    int m_range1 = 0;            // only their low 16 bits are sent
    int m_range2 = 0;
    int32_t m_values[4] = {};    // the caller's own
    // Running values: time of the last bar, tick or push taken and the
    // day's totals then, from which a push's increments are counted.
    CTimeEx m_lastTime;
    float m_lastVolume = 0;
    float m_lastAmount = 0;
    std::vector<CKLine> m_klines;

private:
    bool ReadTickBars(const SRequest* answer, unsigned length);
    bool ReadBars(const SRequest* answer, unsigned length);
    void TakeDayTotals();
    CTimeEx DayStart(const CTimeEx& time) const;
    void UpdateBar(const CTimeEx& barTime, float price, float volume, float amount);
    void AddBar(const CTimeEx& barTime, float price, float volume, float amount);
};

} // namespace QuoteRequest
