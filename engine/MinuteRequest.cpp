/*
 * Fetches a security's minute line and keeps it current from pushes. OnRequest lowers m_answered
 * and sends a fresh packet; OnResult raises it and, for the plain request, replaces the minutes;
 * OnReport works only while it is up. Both tell the delegate about a changed line. A market
 * initialisation starts the cycle again through OnRequest.
 */
#include "engine/MinuteRequest.h"

#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"
#include "engine/StockRecords.h"

namespace QuoteRequest {

namespace {
constexpr uint8_t kMinuteCommand = 66;
constexpr unsigned kPacketSize = 22;
constexpr unsigned kKeyOffset = 3;
constexpr unsigned kSelect1Offset = 14;
constexpr unsigned kSelect2Offset = 18;
// The answer: reference price at 3, count at 7, records of 24 bytes from 9.
constexpr unsigned kRefPriceOffset = 3;
constexpr unsigned kCountOffset = 7;
constexpr unsigned kRecordsOffset = 9;
constexpr unsigned kRecordSize = 24;
} // namespace

CMinuteRequest::CMinuteRequest()
{
    m_name = "分时";
}

CMinuteRequest::~CMinuteRequest() = default;

void CMinuteRequest::BuildPacket(uint16_t serial)
{
    char* packet = NewPacket(*this, kMinuteCommand, kPacketSize, serial);
    WriteStockKey(packet + kKeyOffset, m_stock);
    WriteLE<int32_t>(packet + kSelect1Offset, m_select1);
    // The low 16 bits are sign-extended to fill the 32-bit field: 65535 goes out as -1, 70000 as
    // 4464.
    WriteLE<int32_t>(packet + kSelect2Offset, int32_t(int16_t(uint16_t(m_select2))));
}

void CMinuteRequest::OnRequest(CQuoteServer* server)
{
    // Pushes are ignored from here until the new answer, so they do not extend the old line.
    m_answered = false;
    if (!server)
        return;
    BuildPacket(server->NextSerial());
    server->Send(GetLastPacket(), int(GetLastPacketLength()));
}

void CMinuteRequest::OnResult(CQuoteServer*, SRequest* answer, unsigned length)
{
    if (!answer || length < kRecordsOffset)
        return;
    m_answered = true;
    if (m_select1 != 0 || m_select2 != 0)
        return;
    const char* bytes = AnswerBytes(answer);
    m_work = 0;
    m_refPrice = ReadLE<float>(bytes + kRefPriceOffset);
    // The loop below relies on this count, so the announced number is passed through
    // RecordsInAnswer with the answer's length. Record i starts at 9 + 24 * i, record 2 at 57.
    size_t count = RecordsInAnswer(ReadLE<uint16_t>(bytes + kCountOffset), length, kRecordsOffset, kRecordSize);
    m_minutes.assign(count, TMinuteData());
    for (size_t i = 0; i < count; ++i) {
        const char* at = AnswerRecord(answer, kRecordsOffset, kRecordSize, i);
        TMinuteData& minute = m_minutes[i];
        minute.m_time = ReadPacketTime(at);
        minute.m_price = ReadLE<float>(at + 8);
        minute.m_volume = ReadLE<float>(at + 12);
        minute.m_amount = ReadLE<float>(at + 16);
    }
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CMinuteRequest::OnMarketInit(CQuoteServer* server, unsigned char market)
{
    if (m_stock.m_market == market)
        OnRequest(server);
}

void CMinuteRequest::OnReport(CQuoteServer*, std::map<CStock, SStockReport*>& reports)
{
    if (!m_answered)
        return;
    const SStockReport* found = PushFor(reports, m_stock);
    if (!found)
        return;
    const SStockReport& push = *found;
    // The push's time as the minute of the trading day that holds it.
    CTimeEx minute;
    if (m_stock.GetImpl())
        minute = m_stock.GetTimeByOffset(m_stock.GetOffsetByTime(PacketTime(push.date, push.time)));
    // An empty list gets an entry too, so back() below is valid. With the last minute at 10:31, a
    // push in 10:32 appends and another in 10:31 overwrites.
    if (m_minutes.empty() || m_minutes.back().m_time < minute) {
        TMinuteData added;
        added.m_time = minute;
        m_minutes.push_back(added);
    }
    TMinuteData& last = m_minutes.back();
    last.m_price = push.last;
    // Assigned, not added: volume and amount are the day's running totals.
    last.m_volume = push.volume;
    last.m_amount = push.amount;
    // Only pushes fill this; minutes read from an answer keep 0.
    last.m_lead = push.settle;
    if (m_delegate)
        m_delegate->OnReply(this);
}

void CMinuteRequest::OnGetReportStock(std::vector<CStock>& stocks)
{
    stocks.push_back(m_stock);
}

} // namespace QuoteRequest
