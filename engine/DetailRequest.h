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

    // Markets 100 and 107 count their day totals from 0 again at their
    // session open (09:15 and 09:00). The open of `market` on the date of
    // `time`; false for a market whose totals run through the whole day.
    static bool SessionOpenOn(BYTE market, const CTimeEx& time, CTimeEx& open);
    // True when the totals begin again between a tick (or push) at `from`
    // and one at `to`: `from` lies before the open on the date of `to` and
    // `to` does not.
    static bool TotalsRestart(BYTE market, const CTimeEx& from, const CTimeEx& to);
    // What a tick adds to the day's value (volume, amount, active buy or
    // sell): its total less the tick before's, or the whole total where
    // there is none before or the totals began again between them.
    static float Traded(BYTE market, const CDetail* before, const CDetail& tick, EValue value);

    CStock m_stock;
    int32_t m_value1 = 0;       // the caller's own
    std::vector<CDetail> m_details;
    int32_t m_value2 = -1;      // the caller's own
};

} // namespace QuoteRequest
