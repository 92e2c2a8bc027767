#include "tests/peers/QuoteAnswers.h"

#include "tests/peers/QuotePackets.h"
#include "tests/support/ByteBuilder.h"

#include <algorithm>
#include <chrono>
#include <zlib.h>

namespace peers::quote {

namespace {
constexpr size_t kMinuteRecordSize = 24;
constexpr size_t kKLineRecordSize = 44;
constexpr size_t kExRightsRecordSize = 264;
// Periods from this number up are days and longer (one bar per date).
constexpr int kDayPeriod = 10000;
constexpr int32_t kOpenTime = 93000;

float BasePrice(const PeerSecurity& s)
{
    return s.quote.prevClose > 0 ? s.quote.prevClose : 10.0f;
}

int32_t DayPeriodBegin(const PeerMarket& m)
{
    return m.periods.empty() ? kOpenTime : m.periods.front().beginTime;
}

// hhmmss plus some minutes.
int32_t AddMinutes(int32_t hhmmss, int minutes)
{
    int total = (hhmmss / 10000) * 60 + (hhmmss / 100) % 100 + minutes;
    return (total / 60 % 24) * 10000 + (total % 60) * 100 + hhmmss % 100;
}

int32_t AddSeconds(int32_t hhmmss, int seconds)
{
    int total = (hhmmss / 10000) * 3600 + (hhmmss / 100) % 100 * 60 + hhmmss % 100 + seconds;
    return (total / 3600 % 24) * 10000 + (total / 60 % 60) * 100 + total % 60;
}

// yyyymmdd plus some days (negative: earlier).
int32_t AddDays(int32_t yyyymmdd, int days)
{
    using namespace std::chrono;
    year_month_day d{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)), day(unsigned(yyyymmdd % 100))};
    if (!d.ok())
        return yyyymmdd;
    year_month_day r{sys_days(d) + std::chrono::days(days)};
    return int32_t(int(r.year()) * 10000 + unsigned(r.month()) * 100 + unsigned(r.day()));
}

int32_t TradeDate(const PeerMarket& m)
{
    return m.tradeDate ? m.tradeDate : 20261216;
}
} // namespace

std::string MinuteAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security)
{
    ByteBuilder w;
    w.Bytes(Header(kMinute, serial));
    float base = BasePrice(security);
    w.F32(base);
    w.U16(kMinuteRecords);
    float volume = 0;
    for (int i = 0; i < kMinuteRecords; ++i) {
        float price = base + 0.01f * float(i % 7) - 0.02f;
        volume += 1000.0f * float(i + 1);
        w.I32(TradeDate(market));
        w.I32(AddMinutes(DayPeriodBegin(market), i + 1));
        w.F32(price);
        w.F32(volume);
        w.F32(volume * price);
        w.Zeros(kMinuteRecordSize - 20);
    }
    return w.Take();
}

std::string KLineAnswer(uint16_t serial, int period, const PeerMarket& market, const PeerSecurity& security)
{
    ByteBuilder w;
    w.Bytes(Header(kKLine, serial));
    w.U16(kKLineRecords);
    float price = BasePrice(security);
    for (int i = 0; i < kKLineRecords; ++i) {
        bool daily = period >= kDayPeriod;
        int back = kKLineRecords - 1 - i;
        w.I32(daily ? AddDays(TradeDate(market), -back) : TradeDate(market));
        w.I32(daily ? 0 : AddMinutes(DayPeriodBegin(market), (i + 1) * (period > 0 ? period : 1)));
        float open = price, close = price * (i % 3 == 0 ? 0.99f : 1.01f);
        w.F32(open);
        w.F32(std::max(open, close) * 1.005f);
        w.F32(std::min(open, close) * 0.995f);
        w.F32(close);
        w.F32(10000.0f * float(i + 1));
        w.F32(10000.0f * float(i + 1) * close);
        w.Zeros(kKLineRecordSize - 32);
        price = close;
    }
    return w.Take();
}

std::string DetailAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security)
{
    ByteBuilder w;
    w.Bytes(Header(kDetail, serial));
    w.U32(kDetailRecords);
    float base = BasePrice(security), volume = 0, amount = 0;
    for (int i = 0; i < kDetailRecords; ++i) {
        float price = base + 0.01f * float(i % 4);
        volume += 100.0f * float(i + 1);
        amount += 100.0f * float(i + 1) * price;
        w.I32(TradeDate(market));
        w.I32(AddSeconds(DayPeriodBegin(market), 3 * (i + 1)));
        w.F32(price);
        w.F32(volume);
        w.F32(amount);
        w.U32(uint32_t(i + 1));
        w.F32(volume / 2);
    }
    return w.Take();
}

std::string ExRightsAnswer(uint16_t serial, const PeerMarket& market)
{
    ByteBuilder w;
    w.Bytes(Header(kExRights, serial));
    w.U16(1);
    w.I32(1);          // event flag
    w.I32(0);          // split quantities A and B
    w.I32(0);
    w.I32(5000);       // dividend 0.5, scaled by 10000
    w.Zeros(kExRightsRecordSize - 16);
    return w.Take();
}

float NowFieldValue(int field, const PeerSecurity& security)
{
    const PeerQuote& q = security.quote;
    switch (field) {
    case 1: return q.prevClose;
    case 2: return q.open;
    case 3: return q.high;
    case 4: return q.low;
    case 5: return q.last;
    case 6: return q.volume;
    case 7: return q.amount;
    default: return 0;
    }
}

std::string FileAnswer(uint16_t serial, bool found, const std::string& data, bool compressed, uint64_t fileTime)
{
    ByteBuilder w;
    w.Bytes(Header(kFile, serial));
    w.U8(found ? kFileFollows : 0);
    w.U32(uint32_t(fileTime));
    w.U32(uint32_t(fileTime >> 32));
    if (!found) {
        w.U32(0);
        return w.Take();
    }
    std::string payload = data;
    if (compressed) {
        uLongf packedSize = compressBound(uLong(data.size()));
        std::string packed(packedSize, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
        packed.resize(packedSize);
        payload = ByteBuilder().U32(uint32_t(data.size())).Bytes(packed).Take();
    }
    w.U32(uint32_t(payload.size()));
    w.Bytes(payload);
    return w.Take();
}

} // namespace peers::quote
