/*
 * Builds the request for one security's events and decodes the answer into m_list. OnRequest()
 * clears the answered flag, builds the packet under the server's next serial and sends it;
 * OnResult() checks the length, fills the list, tells the delegate and then has the server cancel
 * this request by its ID. An answer that fails a check changes nothing and leaves the request
 * uncancelled.
 */
#include "engine/PowerRequest.h"

#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"

namespace QuoteRequest {

namespace {
constexpr uint8_t kPowerCommand = 86;
constexpr unsigned kPacketSize = 14;
constexpr unsigned kKeyOffset = 3;
// The answer: a count at 3, records of 264 bytes from 5.
constexpr unsigned kCountOffset = 3;
constexpr unsigned kRecordsOffset = 5;
constexpr unsigned kRecordSize = 264;
} // namespace

CPowerRequest::CPowerRequest()
{
    m_name = "除权";
}

CPowerRequest::~CPowerRequest() = default;

void CPowerRequest::BuildPacket(uint16_t serial)
{
    WriteStockKey(NewPacket(*this, kPowerCommand, kPacketSize, serial) + kKeyOffset, m_stock);
}

void CPowerRequest::OnRequest(CQuoteServer* server)
{
    m_answered = false;
    if (!server)
        return;
    BuildPacket(server->NextSerial());
    server->Send(GetLastPacket(), int(GetLastPacketLength()));
}

void CPowerRequest::OnResult(CQuoteServer* server, SRequest* answer, unsigned length)
{
    if (!answer || length < kRecordsOffset || !m_stock.GetImpl())
        return;
    size_t count = ReadLE<uint16_t>(AnswerBytes(answer) + kCountOffset);
    // The count must be covered in full: 2 records need 5 + 2 * 264 = 533 bytes, and a shorter
    // answer is dropped rather than read in part.
    if (RecordsInAnswer(count, length, kRecordsOffset, kRecordSize) < count)
        return;
    m_answered = true;
    m_list.clear();
    for (size_t i = 0; i < count; ++i) {
        // The events' values lead the record; the rest is not ours to read.
        const char* at = AnswerRecord(answer, kRecordsOffset, kRecordSize, i);
        CCQRecordEx record;
        int32_t* values[] = {&record.m_flag, &record.m_splitA, &record.m_splitB, &record.m_dividend,
                             &record.m_valueC, &record.m_baseD};
        for (size_t v = 0; v < std::size(values); ++v)
            *values[v] = ReadLE<int32_t>(at + 4 * v);
        // The six values above take bytes 0 to 23, so m_unread goes on from byte 24.
        for (size_t v = 0; v < std::size(record.m_unread); ++v)
            record.m_unread[v] = ReadLE<int32_t>(at + 4 * (std::size(values) + v));
        m_list.push_back(record);
    }
    if (m_delegate)
        m_delegate->OnReply(this);
    if (server)
        server->OnCancelRequest(GetID());
}

} // namespace QuoteRequest
