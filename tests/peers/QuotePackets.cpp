#include "tests/peers/QuotePackets.h"

#include "tests/peers/ByteWriter.h"

#include <algorithm>
#include <zlib.h>

namespace peers::quote {

namespace {
constexpr size_t kSubscriptionHeaderSize = 5;
constexpr size_t kLoginTagOffset = 3;
constexpr size_t kLoginVersionOffset = 19;
constexpr size_t kLoginFlagOffset = 23;
constexpr size_t kLoginUserOffset = 39;
constexpr size_t kLoginWordSize = 16;
} // namespace

std::string Header(uint8_t command, uint16_t serial)
{
    std::string out;
    ByteWriter w(out);
    w.U8(command);
    w.U16(serial);
    return out;
}

std::string LoginRequest(const std::string& user, const std::string& password, uint32_t version)
{
    std::string out = Header(kLogin, 0);
    out.resize(kLoginRequestSize, '\0');
    out.replace(kLoginTagOffset, 3, "QZV");
    PutU32(out, kLoginVersionOffset, version);
    out[kLoginFlagOffset] = 1;
    std::string u = user.substr(0, kLoginWordSize - 1), p = password.substr(0, kLoginWordSize - 1);
    out.replace(kLoginUserOffset, u.size(), u);
    out.replace(kLoginUserOffset + kLoginWordSize, p.size(), p);
    return out;
}

std::string LoginAnswer()
{
    std::string out = Header(kLogin, 0);
    out.resize(kLoginAnswerSize, '\0');
    return out;
}

std::string MarketListAnswer(uint16_t serial, const std::vector<PeerMarket>& markets)
{
    // The count is one byte: a server with more markets lists the first 255.
    size_t count = std::min<size_t>(markets.size(), 255);
    std::string out = Header(kMarketList, serial);
    ByteWriter w(out);
    w.U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        const PeerMarket& m = markets[i];
        w.U8(m.id);
        w.U8(m.present ? 1 : 0);
        w.I32(m.tradeDate);
        w.Zeros(4);
        w.U32(m.version);
    }
    return out;
}

std::string MarketInitAnswer(const PeerMarket& market)
{
    std::string out = Header(kMarketInit, market.id);
    ByteWriter w(out);
    w.U8(0);
    w.U32(market.version);
    w.Text(market.name, 32);
    w.U8(uint8_t(market.timeZone));
    w.I32(market.tradeDate);
    size_t periods = std::min(market.periods.size(), kMaxPeriods);
    w.U16(uint16_t(periods));
    auto column = [&](auto pick) {
        for (size_t i = 0; i < kMaxPeriods; ++i)
            w.I32(i < periods ? pick(market.periods[i]) : 0);
    };
    column([](const PeerPeriod& p) { return p.beginDate; });
    column([](const PeerPeriod& p) { return p.beginTime; });
    column([](const PeerPeriod& p) { return p.endDate; });
    column([](const PeerPeriod& p) { return p.endTime; });
    size_t count = std::min<size_t>(market.securities.size(), 0xFFFF);
    w.U16(uint16_t(count));
    for (size_t i = 0; i < count; ++i) {
        const PeerSecurity& s = market.securities[i];
        w.Text(s.code, kCodeSize);
        w.Text(s.name, 32);
        w.U16(s.typeWord);
        w.U8(s.precision);
        w.U8(s.serverByte);
        w.U16(s.lotSize);
        w.F32(s.serverValue);
        w.F32(s.fiveDayVolume);
    }
    return out;
}

std::string ReportRecord(uint16_t index, const PeerSecurity& security, int32_t date, int32_t time)
{
    const PeerQuote& q = security.quote;
    std::string out;
    ByteWriter w(out);
    w.U16(index);
    w.U16(security.pushNumber);
    w.I32(date);
    w.I32(time);
    for (float v : {q.limitUp, q.limitDown, q.prevClose, q.open, q.high, q.low, q.last, q.volume, q.amount})
        w.F32(v);
    w.U32(q.trades);
    for (const auto* level : {&q.bidPrice, &q.bidVolume, &q.askPrice, &q.askVolume})
        for (float v : *level)
            w.F32(v);
    for (float v : {q.openInterest, q.prevOpenInterest, q.prevSettle, q.settle, q.priceStep})
        w.F32(v);
    w.I32(q.yearMonth);
    for (float v : {q.activeBuy, q.lastVolume, q.rise1, q.rise3, q.rise5})
        w.F32(v);
    return out;
}

std::string ReportPush(uint16_t serial, const std::vector<std::string>& records)
{
    std::string out = Header(kReport, serial);
    ByteWriter w(out);
    w.U16(uint16_t(records.size()));
    for (const std::string& r : records)
        w.Bytes(r);
    return out;
}

std::string Envelope(const std::string& inner, uint32_t statedRawLength)
{
    uLongf packedSize = compressBound(uLong(inner.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(inner.data()), uLong(inner.size()));
    packed.resize(packedSize);

    std::string out = Header(kEnvelope, 0);
    ByteWriter w(out);
    w.U32(statedRawLength ? statedRawLength : uint32_t(inner.size()));
    w.U32(uint32_t(packed.size()));
    w.Bytes(packed);
    return out;
}

std::string Subscription(uint16_t serial, const std::vector<SubscriptionEntry>& entries)
{
    std::string out = Header(kReport, serial);
    ByteWriter w(out);
    w.U16(uint16_t(entries.size()));
    for (const SubscriptionEntry& e : entries) {
        w.U16(e.pushNumber);
        w.U8(e.market);
        w.Text(e.code, kCodeSize);
    }
    return out;
}

bool ParseSubscription(const std::string& body, std::vector<SubscriptionEntry>& entries)
{
    entries.clear();
    if (body.size() < kSubscriptionHeaderSize)
        return false;
    size_t count = ReadU16(body, 3);
    if (body.size() != kSubscriptionHeaderSize + count * kSubscriptionEntrySize)
        return false;
    for (size_t i = 0; i < count; ++i) {
        size_t at = kSubscriptionHeaderSize + i * kSubscriptionEntrySize;
        entries.push_back({ReadU16(body, at), uint8_t(body[at + 2]), ReadText(body, at + 3, kCodeSize)});
    }
    return true;
}

} // namespace peers::quote
