#include "engine/QuoteRequest.h"

namespace QuoteRequest {

namespace {
// Command byte and serial lead every packet.
constexpr unsigned kHeaderSize = 3;
}

CQuoteRequest::CQuoteRequest()
{
    m_kind = QUOTE_REQUEST_KIND;
}

CQuoteRequest::CQuoteRequest(const CQuoteRequest& other)
    : CRequest(other)
    , m_answered(other.m_answered)
{
}

CQuoteRequest& CQuoteRequest::operator=(const CQuoteRequest& other)
{
    if (this != &other) {
        CRequest::operator=(other);
        m_answered = other.m_answered;
        // The old packet belonged to the request this one no longer is.
        m_lastPacket.reset();
        m_lastLength = 0;
    }
    return *this;
}

CQuoteRequest::~CQuoteRequest() = default;

void CQuoteRequest::OnRequest(CQuoteServer*) {}

void CQuoteRequest::OnResult(CQuoteServer*, SRequest*, unsigned) {}

void CQuoteRequest::OnMarketInit(CQuoteServer*, unsigned char) {}

void CQuoteRequest::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>&) {}

void CQuoteRequest::OnGetReportStock(std::vector<CStock>&) {}

char* CQuoteRequest::NewSRequest(char command, unsigned length)
{
    // A packet always has room for its command and serial.
    unsigned size = length < kHeaderSize ? kHeaderSize : length;
    m_lastPacket = std::make_unique<char[]>(size);   // zero-filled
    m_lastPacket[0] = command;
    m_lastLength = length;
    return m_lastPacket.get();
}

bool CQuoteRequest::GetLastCommand(uint8_t& command, uint16_t& serial) const
{
    if (!m_lastPacket || m_lastLength < kHeaderSize)
        return false;
    command = uint8_t(m_lastPacket[0]);
    serial = ReadLE<uint16_t>(m_lastPacket.get() + 1);
    return true;
}

} // namespace QuoteRequest
