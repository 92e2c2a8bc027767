/*
 * Asks the server for one field of many securities and collects the raw values. BuildPacket picks
 * between two packet forms: market and type pairs for a market-class block, or a plain list of
 * securities. The answer's command tells OnResult which of the two layouts to read. A block answer
 * also updates the live reports, and after a successful read the delegate is told and the request
 * cancels itself.
 */
#include "engine/NowFieldRequest.h"

#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "engine/RequestDelegate.h"
#include "engine/StockImpl.h"

#include <limits>

namespace QuoteRequest {

namespace {
constexpr uint8_t kBlockCommand = 50;
constexpr uint8_t kListCommand = 51;
// Field number at 3, entry count at 4, entries from 6.
constexpr unsigned kFieldOffset = 3;
constexpr unsigned kCountOffset = 4;
constexpr unsigned kEntriesOffset = 6;
// A market-block entry: market id and type word.
constexpr unsigned kBlockEntrySize = 3;
// Entries are counted in 16 bits.
constexpr size_t kMaxEntries = std::numeric_limits<uint16_t>::max();

// Answers: a count at 3, then from 5 the groups (block) or records (list).
constexpr unsigned kAnswerCountOffset = 3;
constexpr unsigned kAnswerRecordsOffset = 5;
constexpr unsigned kGroupHeadSize = 3 + 2;   // the entry asked for, then its record count
constexpr unsigned kValueRecordSize = 5;     // present byte, 32-bit value

TNowFieldValue ReadValue(const char* at)
{
    return {BYTE(at[0]), ReadLE<uint32_t>(at + 1)};
}
} // namespace

CNowFieldRequest::CNowFieldRequest()
{
    m_name = "报价字段";
}

CNowFieldRequest::CNowFieldRequest(ENOWFIELD field)
    : CNowFieldRequest()
{
    m_field = field;
}

CNowFieldRequest::~CNowFieldRequest() = default;

bool CNowFieldRequest::BuildPacket(uint16_t serial)
{
    // Works on a copy, so securities taken from the block below do not end up in m_stocks. An
    // explicit list takes precedence over the block.
    std::vector<CStock> stocks = m_stocks;
    if (stocks.empty()) {
        std::vector<TMarket_Type> types;
        if (m_block.GetMarketType(types) && !types.empty()) {
            // Entries past 65535 are left out, because the 16-bit count would wrap: 65536 would be
            // sent as 0. Two types make a packet of 6 + 3 * 2 = 12 bytes.
            size_t n = std::min(types.size(), kMaxEntries);
            char* packet = NewPacket(*this, kBlockCommand, unsigned(kEntriesOffset + kBlockEntrySize * n), serial);
            packet[kFieldOffset] = char(m_field);
            WriteLE<uint16_t>(packet + kCountOffset, uint16_t(n));
            for (size_t i = 0; i < n; ++i) {
                char* entry = packet + kEntriesOffset + kBlockEntrySize * i;
                entry[0] = char(types[i].market);
                WriteLE<uint16_t>(entry + 1, uint16_t(types[i].type));
            }
            return true;
        }
        // Not a market-class block: its securities are listed one by one in the other packet form.
        if (!m_block.IsAvailable() || !m_block.GetStockList(stocks, 0))
            return false;
    }
    size_t n = std::min(stocks.size(), kMaxEntries);
    char* packet = NewPacket(*this, kListCommand, unsigned(kEntriesOffset + kStockKeySize * n), serial);
    packet[kFieldOffset] = char(m_field);
    WriteLE<uint16_t>(packet + kCountOffset, uint16_t(n));
    for (size_t i = 0; i < n; ++i)
        WriteStockKey(packet + kEntriesOffset + kStockKeySize * i, stocks[i]);
    return true;
}

void CNowFieldRequest::OnRequest(CQuoteServer* server)
{
    m_answered = false;
    // With nothing to ask for no packet is sent, though the serial has been drawn already.
    if (server && BuildPacket(server->NextSerial()))
        server->Send(GetLastPacket(), int(GetLastPacketLength()));
}

void CNowFieldRequest::OnResult(CQuoteServer* server, SRequest* answer, unsigned length)
{
    if (!answer || length < kAnswerRecordsOffset)
        return;
    const char* bytes = AnswerBytes(answer);
    bool read = false;
    if (answer->m_command == kBlockCommand)
        read = ReadBlockAnswer(bytes, length);
    else if (answer->m_command == kListCommand)
        read = ReadListAnswer(bytes, length);
    // An answer that does not fit its layout changes nothing: m_answered stays false, the delegate
    // hears nothing and the request is not cancelled.
    if (!read)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->OnReply(this);
    // Cancelling comes after the delegate's call, and nothing of this object is used afterwards.
    if (server)
        server->OnCancelRequest(GetID());
}

bool CNowFieldRequest::ReadBlockAnswer(const char* bytes, unsigned length)
{
    // Every group must lie inside the answer before any value is taken.
    unsigned groups = ReadLE<uint16_t>(bytes + kAnswerCountOffset);
    size_t at = kAnswerRecordsOffset;
    for (unsigned g = 0; g < groups; ++g) {
        // The subtraction cannot wrap: OnResult has checked for at least 5 bytes, and each step
        // forward is checked before it is taken.
        if (length - at < kGroupHeadSize)
            return false;
        size_t count = ReadLE<uint16_t>(bytes + at + 3);
        at += kGroupHeadSize;
        // With length 20 and one group, its values start at 10, so (20 - 10) / 5 = 2 fit and a
        // count of 3 is refused.
        if ((length - at) / kValueRecordSize < count)
            return false;
        at += count * kValueRecordSize;
    }
    // The second pass takes the values, so a refused answer leaves m_values untouched. Groups are
    // joined into one flat list in answer order.
    at = kAnswerRecordsOffset;
    for (unsigned g = 0; g < groups; ++g) {
        size_t count = ReadLE<uint16_t>(bytes + at + 3);
        at += kGroupHeadSize;
        for (size_t i = 0; i < count; ++i, at += kValueRecordSize)
            m_values.push_back(ReadValue(bytes + at));
    }
    StoreBlockValues();
    return true;
}

bool CNowFieldRequest::ReadListAnswer(const char* bytes, unsigned length)
{
    size_t count = ReadLE<uint16_t>(bytes + kAnswerCountOffset);
    // All or nothing: a count larger than the answer can hold refuses the whole answer instead of
    // reading part of it.
    if (RecordsInAnswer(count, length, kAnswerRecordsOffset, kValueRecordSize) < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        m_values.push_back(ReadValue(bytes + kAnswerRecordsOffset + kValueRecordSize * i));
    return true;
}

// The values of a market block, one per security of the block in its
// order, go into the securities' live reports (previous settlement).
void CNowFieldRequest::StoreBlockValues()
{
    std::vector<CStock> stocks;
    // Values carry no code and are matched by position alone, so if the two counts differ nothing
    // is stored.
    if (!m_block.GetStockList(stocks, 0) || stocks.size() != m_values.size())
        return;
    for (size_t i = 0; i < stocks.size(); ++i) {
        CStockImpl* entry = stocks[i].GetImpl();
        // A security without an entry or live report, or whose value the server did not have, is
        // skipped while the positions stay in step.
        if (!entry || !entry->m_report || !m_values[i].m_present)
            continue;
        // The bits are copied without conversion: 0x41200000 is stored as the float 10.0, not as
        // an integer turned into a float.
        WriteLE<uint32_t>(entry->m_report->prevSettle.bytes, m_values[i].m_value);
    }
}

} // namespace QuoteRequest
