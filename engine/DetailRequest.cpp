/*
 * Holds one security's ticks of the day and keeps the list growing. OnRequest sends the packet and
 * clears m_answered; OnResult replaces the list with the answer's ticks and sets the flag; only
 * then does OnReport append ticks from live pushes. Volumes and amounts are kept as running
 * totals, and Traded turns two successive ticks into what the later one added.
 */
#include "engine/DetailRequest.h"

#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"
#include "engine/StockRecords.h"

namespace QuoteRequest {

namespace {
constexpr uint8_t kDetailCommand = 65;
constexpr unsigned kPacketSize = 16;
// The word before the key that marks a request for the whole day.
constexpr unsigned kMarkerOffset = 3;
constexpr uint16_t kWholeDay = 0xFFFF;
constexpr unsigned kKeyOffset = 5;
// The answer: a 32-bit count at 3, records of 28 bytes from 7.
constexpr unsigned kCountOffset = 3;
constexpr unsigned kRecordsOffset = 7;
constexpr unsigned kRecordSize = 28;

// The session opens at which two markets count their day totals again.
struct TSessionOpen {
    BYTE market;
    int hour, minute;
};
constexpr TSessionOpen kSessionOpens[] = {{100, 9, 15}, {107, 9, 0}};

CDetail MakeDetail(const CTimeEx& time, float price, float volume, float amount, uint32_t trades, float activeBuy)
{
    CDetail detail;
    detail.m_time = time;
    detail.m_values[CDetailRequest::kPrice] = price;
    detail.m_values[CDetailRequest::kVolume] = volume;
    detail.m_values[CDetailRequest::kAmount] = amount;
    detail.m_values[CDetailRequest::kTrades] = float(trades);
    detail.m_values[CDetailRequest::kActiveBuy] = activeBuy;
    // The sell side is derived, not read: a volume of 500 with 300 actively bought leaves 200.
    detail.m_values[CDetailRequest::kActiveSell] = volume - activeBuy;
    detail.m_flag = 0;
    return detail;
}
} // namespace

CDetailRequest::CDetailRequest()
{
    m_name = "成交明细";
}

CDetailRequest::~CDetailRequest() = default;

void CDetailRequest::BuildPacket(CQuoteRequest& request, const CStock& stock, uint16_t serial)
{
    char* packet = NewPacket(request, kDetailCommand, kPacketSize, serial);
    // The marker fills bytes 3 and 4, so the key follows directly at 5 and has at most 11 of the
    // 16 bytes.
    WriteLE<uint16_t>(packet + kMarkerOffset, kWholeDay);
    WriteStockKey(packet + kKeyOffset, stock);
}

bool CDetailRequest::ReadAnswer(const SRequest* answer, unsigned length, std::vector<CDetail>& details)
{
    if (!answer || length < kRecordsOffset)
        return false;
    // Cleared only after the length check, so an answer that is too short leaves the caller's
    // ticks as they were.
    details.clear();
    // An answer of 63 bytes has room for (63 - 7) / 28 = 2 records, so a count of 5 would be cut
    // to 2.
    size_t count =
        RecordsInAnswer(ReadLE<uint32_t>(AnswerBytes(answer) + kCountOffset), length, kRecordsOffset, kRecordSize);
    details.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const char* at = AnswerRecord(answer, kRecordsOffset, kRecordSize, i);
        details.push_back(MakeDetail(ReadPacketTime(at), ReadLE<float>(at + 8), ReadLE<float>(at + 12),
                                     ReadLE<float>(at + 16), ReadLE<uint32_t>(at + 20), ReadLE<float>(at + 24)));
    }
    return true;
}

bool CDetailRequest::SessionOpenOn(BYTE market, const CTimeEx& time, CTimeEx& open)
{
    for (const TSessionOpen& s : kSessionOpens)
        if (s.market == market) {
            open = CTimeEx(time.GetYear(), time.GetMonth(), time.GetDay(), s.hour, s.minute, 0);
            return true;
        }
    return false;
}

bool CDetailRequest::TotalsRestart(BYTE market, const CTimeEx& from, const CTimeEx& to)
{
    CTimeEx open;
    // For market 100, 09:10 to 09:15 is a restart and 09:15 to 09:20 is not. The open is taken on
    // the date of `to`, so a `from` on an earlier day also counts as before it.
    return SessionOpenOn(market, to, open) && from < open && !(to < open);
}

float CDetailRequest::Traded(BYTE market, const CDetail* before, const CDetail& tick, EValue value)
{
    if (!before || TotalsRestart(market, before->m_time, tick.m_time))
        return tick.m_values[value];
    // Totals of 1000 and then 1200 give 200; across a restart the second tick's 1200 would count
    // in full.
    return tick.m_values[value] - before->m_values[value];
}

void CDetailRequest::OnRequest(CQuoteServer* server)
{
    // Pushes are ignored from here until the new answer arrives, while m_details keeps the old
    // ticks.
    m_answered = false;
    if (server) {
        BuildPacket(*this, m_stock, server->NextSerial());
        server->Send(GetLastPacket(), int(GetLastPacketLength()));
    }
    // The delegate is called at once, even without a server, so it must not take this call as a
    // sign of new ticks.
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CDetailRequest::OnResult(CQuoteServer*, SRequest* answer, unsigned length)
{
    // An unreadable answer leaves m_answered false, so pushes go on being ignored.
    if (!ReadAnswer(answer, length, m_details))
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CDetailRequest::OnMarketInit(CQuoteServer* server, unsigned char market)
{
    if (m_stock.m_market == market)
        OnRequest(server);
}

void CDetailRequest::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports)
{
    if (!m_answered)
        return;
    const SStockReport* found = PushFor(reports, m_stock);
    if (!found)
        return;
    const SStockReport& push = *found;
    // A push that did not trade repeats the last total.
    if (!m_details.empty() && float(push.volume) == m_details.back().m_values[kVolume])
        return;
    m_details.push_back(MakeDetail(PacketTime(push.date, push.time), push.last, push.volume, push.amount,
                                   push.trades, push.activeBuyVolume));
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CDetailRequest::OnGetReportStock(std::vector<CStock>& stocks)
{
    // Appends to the caller's list and must keep what is already there; this is the security
    // OnReport looks for among the pushes.
    stocks.push_back(m_stock);
}

} // namespace QuoteRequest
