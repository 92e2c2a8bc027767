#pragma once

#include "engine/LittleEndian.h"
#include "engine/Request.h"
#include "engine/Stock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CQuoteServer;
struct SStockReport;

// The kind every quote request carries: the quote server takes these.
inline constexpr const char* QUOTE_REQUEST_KIND = "QUOTE";

namespace QuoteRequest {

// A quote packet body as it comes from the server: command byte, 16-bit
// serial, then the command's data. Laid over received bytes; the length
// travels beside it.
struct SRequest {
    uint8_t m_command;
    LE<uint16_t> m_serial;

    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this) + sizeof(SRequest); }
};
static_assert(sizeof(SRequest) == 3);

// Base of every request the quote server serves. A request builds its own
// packet (NewSRequest, then CQuoteServer::Send), reads the answer routed to
// it by the serial of its last packet, follows live-report pushes and asks
// again after a market initialisation.
class CQuoteRequest : public CRequest {
public:
    CQuoteRequest();
    // A copy has the fields and the answered flag, but no packet: a copy
    // starts without one, an assigned request drops its own.
    CQuoteRequest(const CQuoteRequest& other);
    CQuoteRequest& operator=(const CQuoteRequest& other);
    ~CQuoteRequest() override;

    virtual void OnRequest(CQuoteServer* server);
    virtual void OnResult(CQuoteServer* server, SRequest* answer, unsigned length);
    virtual void OnMarketInit(CQuoteServer* server, unsigned char market);
    virtual void OnReport(CQuoteServer* server, std::map<CStock, SStockReport*>& reports);
    virtual void OnGetReportStock(std::vector<CStock>& stocks);

    // Replaces the last packet by a zero-filled one of `length` bytes whose
    // first byte is the command, and returns it.
    char* NewSRequest(char command, unsigned length);

    // The last packet built (null before the first) and its length.
    char* GetLastPacket() const { return m_lastPacket.get(); }
    unsigned GetLastPacketLength() const { return m_lastLength; }
    // Command and serial of the last packet; false when there is none to
    // match answers or cancel with.
    bool GetLastCommand(uint8_t& command, uint16_t& serial) const;

    bool m_answered = false; // the answer to the last packet has come

private:
    std::unique_ptr<char[]> m_lastPacket;
    unsigned m_lastLength = 0;
};

} // namespace QuoteRequest
