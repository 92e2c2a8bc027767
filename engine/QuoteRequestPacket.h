#pragma once

// Pieces shared by the quote requests' packets and answers: the 11-byte
// stock key, the header every answer starts with, record counts checked
// against the bytes that carry them, dates and times as they travel, and
// the live push that concerns one security.

#include "engine/LittleEndian.h"
#include "engine/QuoteRequest.h"
#include "engine/Stock.h"
#include "engine/StockRecords.h"
#include "engine/TimeEx.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>

namespace QuoteRequest {

// Command byte and serial lead every packet.
inline constexpr unsigned kPacketHeaderSize = 3;
// Market id byte, then the code in a zero-filled field of ten bytes.
inline constexpr unsigned kStockCodeBytes = 10;
inline constexpr unsigned kStockKeySize = 1 + kStockCodeBytes;

// Writes a stock key at `at`; a longer code is cut to its field.
inline void WriteStockKey(char* at, const TStockKey& key)
{
    at[0] = char(key.m_market);
    size_t n = strnlen(key.m_code, kStockCodeBytes);
    std::memcpy(at + 1, key.m_code, n);
}

// Builds the request's next packet under a fresh serial: zero-filled, the
// command at byte 0 and the serial at bytes 1-2.
inline char* NewPacket(CQuoteRequest& request, uint8_t command, unsigned length, uint16_t serial)
{
    char* packet = request.NewSRequest(char(command), length);
    WriteLE<uint16_t>(packet + 1, serial);
    return packet;
}

// How many records of `recordSize` bytes, announced as `count`, really lie
// between `offset` and the end of an answer of `length` bytes.
inline size_t RecordsInAnswer(size_t count, unsigned length, size_t offset, size_t recordSize)
{
    if (length < offset)
        return 0;
    return std::min(count, (length - offset) / recordSize);
}

// A packet date (yyyymmdd) and time (hhmmss) as one value.
inline CTimeEx PacketTime(int32_t date, int32_t time)
{
    return CTimeEx(LONG(date), LONG(time));
}

// The answer's bytes, for reading fields by offset.
inline const char* AnswerBytes(const SRequest* answer)
{
    return reinterpret_cast<const char*>(answer);
}

// Record `index` of an answer whose records of `recordSize` bytes begin at
// `offset`; the caller has bounded the index with RecordsInAnswer.
inline const char* AnswerRecord(const SRequest* answer, size_t offset, size_t recordSize, size_t index)
{
    return AnswerBytes(answer) + offset + recordSize * index;
}

// The packet date and time that lead a record, eight bytes at `at`.
inline CTimeEx ReadPacketTime(const char* at)
{
    return PacketTime(ReadLE<int32_t>(at), ReadLE<int32_t>(at + 4));
}

// The push for `stock` among a round of live reports; null when the round
// has none for it.
inline const SStockReport* PushFor(const std::map<CStock, SStockReport*>& reports, const CStock& stock)
{
    auto it = reports.find(stock);
    return it == reports.end() ? nullptr : it->second;
}

} // namespace QuoteRequest
