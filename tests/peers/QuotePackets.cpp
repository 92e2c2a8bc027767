/*
 * Builds packet bodies of the quote protocol as byte strings and reads one kind, the subscription,
 * back. Most builders open with Start, which writes the command and serial, and append the fields
 * in wire order, so the order of the calls is the layout. Records from ReportRecord go into
 * ReportPush, and a finished body can be wrapped by Envelope. Nothing here keeps state between
 * calls.
 */
#include "tests/peers/QuotePackets.h"

#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"
#include "tests/support/MarketInitAnswer.h"

#include <algorithm>
#include <zlib.h>

namespace peers::quote {

namespace {
// Three bytes of command and serial, then the 16-bit entry count.
constexpr size_t kSubscriptionHeaderSize = 5;
// The login offsets count from the start of the body, command byte included; the two words from 39
// end at 39 + 2 * 16 = 71, the request's size.
constexpr size_t kLoginTagOffset = 3;
constexpr size_t kLoginVersionOffset = 19;
constexpr size_t kLoginFlagOffset = 23;
constexpr size_t kLoginUserOffset = 39;
constexpr size_t kLoginWordSize = 16;

ByteBuilder Start(uint8_t command, uint16_t serial)
{
    ByteBuilder b;
    b.U8(command).U16(serial);
    return b;
}
} // namespace

std::string Header(uint8_t command, uint16_t serial)
{
    return Start(command, serial).Take();
}

std::string LoginRequest(const std::string& user, const std::string& password, uint32_t version)
{
    ByteBuilder b = Start(kLogin, 0);
    // Each Zeros call pads up to the next absolute offset. The subtraction is unsigned, so a field
    // must never run past the offset that follows it.
    b.Zeros(kLoginTagOffset - b.Size()).Text("QZV", 4);   // the client tag
    b.Zeros(kLoginVersionOffset - b.Size()).U32(version);
    b.Zeros(kLoginFlagOffset - b.Size()).U8(1);
    b.Zeros(kLoginUserOffset - b.Size());
    // Cut to 15 bytes, so the text never takes the last byte of its 16-byte field.
    b.Text(user.substr(0, kLoginWordSize - 1), kLoginWordSize).Text(password.substr(0, kLoginWordSize - 1), kLoginWordSize);
    return b.Take();
}

std::string LoginAnswer()
{
    ByteBuilder b = Start(kLogin, 0);
    b.Zeros(kLoginAnswerSize - b.Size());
    return b.Take();
}

std::string MarketListAnswer(uint16_t serial, const std::vector<PeerMarket>& markets)
{
    // The count is one byte: a server with more markets lists the first 255.
    size_t count = std::min<size_t>(markets.size(), 255);
    ByteBuilder b = Start(kMarketList, serial);
    b.U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const PeerMarket& m = markets[i];
        // 1 + 1 + 4 + 4 + 4 = 14 bytes, which is kMarketListRecordSize.
        b.U8(m.id).U8(m.present ? 1 : 0).I32(m.tradeDate).Zeros(4).U32(m.version);
    }
    return b.Take();
}

std::string InitAnswer(const PeerMarket& market)
{
    ::MarketInitAnswer answer;
    answer.market = market.id;
    answer.version2 = int32_t(market.version);
    answer.name = market.name;
    answer.timeZone = market.timeZone;
    answer.tradeDate = market.tradeDate;
    for (size_t i = 0; i < std::min(market.periods.size(), kMaxPeriods); ++i) {
        const PeerPeriod& p = market.periods[i];
        answer.periods.push_back({p.beginDate, p.beginTime, p.endDate, p.endTime});
    }
    for (const PeerSecurity& s : market.securities)
        answer.stocks.push_back({s.code, s.name, s.typeWord, s.precision, s.serverByte, s.lotSize, s.serverValue,
                                 s.fiveDayVolume});
    return answer.Build();
}

// The fields add up to kReportRecordSize: 12 bytes of index, push number, date and time, 36 of
// prices and totals, 4 of trades, 80 of depth, 16 that depend on the type, 8 of step and month, 20
// of volumes and rises, 176 in all.
std::string ReportRecord(uint16_t index, const PeerSecurity& security, int32_t date, int32_t time)
{
    const PeerQuote& q = security.quote;
    ByteBuilder b;
    b.U16(index).U16(security.pushNumber).I32(date).I32(time);
    for (float v : {q.limitUp, q.limitDown, q.prevClose, q.open, q.high, q.low, q.last, q.volume, q.amount})
        b.F32(v);
    b.U32(q.trades);
    for (const auto* level : {&q.bidPrice, &q.bidVolume, &q.askPrice, &q.askVolume})
        for (float v : *level)
            b.F32(v);
    // Both branches write 16 bytes, so the fields after them stay at the same offsets for an index
    // and for other securities.
    if (security.IsIndex())
        b.U32(q.constituents).U32(q.rising).U32(q.falling).F32(q.lead);
    else
        for (float v : {q.openInterest, q.prevOpenInterest, q.prevSettle, q.settle})
            b.F32(v);
    b.F32(q.priceStep);
    b.I32(q.yearMonth);
    for (float v : {q.activeBuy, q.lastVolume, q.rise1, q.rise3, q.rise5})
        b.F32(v);
    return b.Take();
}

std::string ReportPush(uint16_t serial, const std::vector<std::string>& records)
{
    ByteBuilder b = Start(kReport, serial);
    b.U16(uint16_t(records.size()));
    for (const std::string& r : records)
        b.Bytes(r);
    return b.Take();
}

std::string Envelope(const std::string& inner, uint32_t statedRawLength)
{
    uLongf packedSize = compressBound(uLong(inner.size()));
    std::string packed(packedSize, '\0');
    // On entry packedSize is the room in the buffer, on return the bytes used; the resize below
    // drops the unused tail.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(inner.data()), uLong(inner.size()));
    packed.resize(packedSize);

    ByteBuilder b = Start(kEnvelope, 0);
    b.U32(statedRawLength ? statedRawLength : uint32_t(inner.size())).U32(uint32_t(packed.size())).Bytes(packed);
    return b.Take();
}

std::string Subscription(uint16_t serial, const std::vector<SubscriptionEntry>& entries)
{
    ByteBuilder b = Start(kReport, serial);
    b.U16(uint16_t(entries.size()));
    for (const SubscriptionEntry& e : entries)
        b.U16(e.pushNumber).U8(e.market).Text(e.code, kCodeSize);
    return b.Take();
}

// The size must match the count exactly: two entries need 5 + 2 * 13 = 31 bytes. The caller's list
// is emptied first, so a refused body leaves it empty.
bool ParseSubscription(const std::string& body, std::vector<SubscriptionEntry>& entries)
{
    entries.clear();
    ByteReader r(body);
    if (body.size() < kSubscriptionHeaderSize)
        return false;
    size_t count = r.U16(3);
    if (body.size() != kSubscriptionHeaderSize + count * kSubscriptionEntrySize)
        return false;
    for (size_t i = 0; i < count; ++i) {
        size_t at = kSubscriptionHeaderSize + i * kSubscriptionEntrySize;
        entries.push_back({r.U16(at), r.U8(at + 2), r.Text(at + 3, kCodeSize)});
    }
    return true;
}

} // namespace peers::quote
