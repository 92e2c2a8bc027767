#include "tests/peers/QuoteAnswers.h"

#include "tests/peers/QuotePackets.h"
#include "tests/support/ByteBuilder.h"

#include <algorithm>
#include <zlib.h>

namespace peers::quote {

namespace {
constexpr size_t kMinuteRecordSize = 24;
constexpr size_t kKLineRecordSize = 44;
constexpr size_t kExRightsRecordSize = 264;
// Periods from this number up are days and longer (one bar per date or more).
constexpr int kDayPeriod = 10000;
constexpr int kWeek = 20005, kMonth = 20022, kQuarter = 20066, kHalfYear = 20110, kYear = 20220;

// One minute of the day: its bar and the day's totals at its end.
struct TodayMinute {
    int offset = 0;
    PeerBar bar;
    float totalVolume = 0, totalAmount = 0;
};

// The day's trades by minute of the trading axis, in order; a trade before
// the open counts in the first minute, or at the open (offset 0) where the
// market stamps its auction there.
std::vector<TodayMinute> TodayMinutes(const PeerMarket& market, const PeerSecurity& security)
{
    PeerMinuteAxis axis(market.periods);
    std::vector<TodayMinute> minutes;
    float volume = 0, amount = 0;
    for (const PeerTick& tick : security.ticks) {
        const int offset = std::max(market.auctionAtOpen ? 0 : 1, axis.OffsetOf(tick.time));
        if (minutes.empty() || minutes.back().offset != offset) {
            TodayMinute m;
            m.offset = offset;
            m.bar.date = tick.date;
            m.bar.time = axis.TimeOf(offset);
            m.bar.open = m.bar.high = m.bar.low = tick.price;
            minutes.push_back(m);
        }
        TodayMinute& m = minutes.back();
        m.bar.close = tick.price;
        m.bar.high = std::max(m.bar.high, tick.price);
        m.bar.low = std::min(m.bar.low, tick.price);
        m.bar.volume += tick.volume - volume;
        m.bar.amount += tick.amount - amount;
        m.totalVolume = volume = tick.volume;
        m.totalAmount = amount = tick.amount;
    }
    return minutes;
}

void Merge(PeerBar& group, const PeerBar& bar)
{
    group.date = bar.date;
    group.time = bar.time;
    group.high = std::max(group.high, bar.high);
    group.low = std::min(group.low, bar.low);
    group.close = bar.close;
    group.volume += bar.volume;
    group.amount += bar.amount;
}

// Bars merged by a key: consecutive bars of one key become one bar.
template <typename Key>
std::vector<PeerBar> Group(const std::vector<PeerBar>& bars, Key key)
{
    std::vector<PeerBar> out;
    int64_t current = 0;
    for (const PeerBar& bar : bars) {
        const int64_t k = key(bar);
        if (!out.empty() && k == current)
            Merge(out.back(), bar);
        else
            out.push_back(bar);
        current = k;
    }
    return out;
}

// The calendar period of a date: the week's Sunday, the month, the quarter,
// the half year or the year.
int64_t CalendarKey(int period, int32_t date)
{
    const int year = date / 10000, month = date / 100 % 100;
    switch (period) {
    case kWeek: return PricePath::AddDays(date, -PricePath::DayOfWeek(date));
    case kMonth: return year * 100 + month;
    case kQuarter: return year * 10 + (month - 1) / 3;
    case kHalfYear: return year * 10 + (month - 1) / 6;
    case kYear: return year;
    default: return date;
    }
}

// Minute bars of n minutes: a bar ends at the n-th minute of the axis
// (or the day's last).
std::vector<PeerBar> MinuteGroups(const std::vector<std::pair<int, PeerBar>>& minutes, int n,
                                  const PeerMinuteAxis& axis)
{
    std::vector<PeerBar> out;
    int64_t current = -1;
    for (const auto& [offset, bar] : minutes) {
        const int group = (offset + n - 1) / n;
        const int64_t key = int64_t(bar.date) * 100000 + group;
        PeerBar b = bar;
        b.time = axis.TimeOf(std::min(group * n, axis.Minutes()));
        if (!out.empty() && key == current)
            Merge(out.back(), b);
        else
            out.push_back(b);
        current = key;
    }
    return out;
}

void WriteBar(ByteBuilder& w, const PeerBar& bar)
{
    w.I32(bar.date);
    w.I32(bar.time);
    for (float v : {bar.open, bar.high, bar.low, bar.close, bar.volume, bar.amount})
        w.F32(v);
    w.Zeros(kKLineRecordSize - 32);
}
} // namespace

std::string MinuteAnswer(uint16_t serial, const PeerMarket& market, const PeerSecurity& security)
{
    const std::vector<TodayMinute> minutes = TodayMinutes(market, security);
    const int last = minutes.empty() ? 0 : std::max(1, minutes.back().offset);
    PeerMinuteAxis axis(market.periods);
    ByteBuilder w;
    w.Bytes(Header(kMinute, serial));
    w.F32(security.quote.prevClose);
    w.U16(uint16_t(last));
    // Every minute up to the last traded one; a minute without trades
    // carries the one before, and the first holds the auction.
    size_t next = 0;
    float price = minutes.empty() ? 0 : minutes.front().bar.open, volume = 0, amount = 0;
    for (int offset = 1; offset <= last; ++offset) {
        while (next < minutes.size() && minutes[next].offset <= offset) {
            price = minutes[next].bar.close;
            volume = minutes[next].totalVolume;
            amount = minutes[next].totalAmount;
            ++next;
        }
        w.I32(minutes.front().bar.date);
        w.I32(axis.TimeOf(offset));
        w.F32(price);
        w.F32(volume);
        w.F32(amount);
        w.Zeros(kMinuteRecordSize - 20);
    }
    return w.Take();
}

std::vector<PeerBar> Bars(int period, const PeerMarket& market, const PeerSecurity& security, const PricePath& path)
{
    const std::vector<PeerBar>& days = path.Days();
    if (period < kDayPeriod) {
        const int n = std::max(period, 1);
        PeerMinuteAxis axis(market.periods);
        std::vector<std::pair<int, PeerBar>> minutes;
        const size_t first = days.size() - std::min(days.size(), size_t(PricePath::kMinuteDays));
        for (size_t d = first; d < days.size(); ++d) {
            int offset = 0;
            for (const PeerBar& bar : path.MinuteBars(d))
                minutes.emplace_back(++offset, bar);
        }
        for (const TodayMinute& m : TodayMinutes(market, security))
            minutes.emplace_back(m.offset, m.bar);
        return MinuteGroups(minutes, n, axis);
    }
    std::vector<PeerBar> all = days;
    const PeerQuote& q = security.quote;
    if (q.volume > 0) {
        PeerBar today;
        today.date = market.tradeDate;
        today.open = q.open > 0 ? q.open : q.last;
        today.high = std::max(q.high, q.last);
        today.low = q.low > 0 ? std::min(q.low, q.last) : q.last;
        today.close = q.last;
        today.volume = q.volume;
        today.amount = q.amount;
        all.push_back(today);
    }
    return Group(all, [period](const PeerBar& bar) { return CalendarKey(period, bar.date); });
}

std::string KLineAnswer(uint16_t serial, int period, const PeerMarket& market, const PeerSecurity& security,
                        const PricePath& path)
{
    std::vector<PeerBar> bars = Bars(period, market, security, path);
    // The count travels in 16 bits: the newest bars when there are more.
    if (bars.size() > 0xFFFF)
        bars.erase(bars.begin(), bars.end() - 0xFFFF);
    ByteBuilder w;
    w.Bytes(Header(kKLine, serial));
    w.U16(uint16_t(bars.size()));
    for (const PeerBar& bar : bars)
        WriteBar(w, bar);
    return w.Take();
}

std::string DetailAnswer(uint16_t serial, const PeerSecurity& security)
{
    ByteBuilder w;
    w.Bytes(Header(kDetail, serial));
    w.U32(uint32_t(security.ticks.size()));
    for (const PeerTick& tick : security.ticks) {
        w.I32(tick.date);
        w.I32(tick.time);
        w.F32(tick.price);
        w.F32(tick.volume);
        w.F32(tick.amount);
        w.U32(tick.trades);
        w.F32(tick.activeBuy);
    }
    return w.Take();
}

std::string ExRightsAnswer(uint16_t serial, const PricePath& path)
{
    ByteBuilder w;
    w.Bytes(Header(kExRights, serial));
    w.U16(uint16_t(path.ExRights().size()));
    for (const PeerExRights& e : path.ExRights()) {
        // The event's flag is its date; then the bonus, the rights issue
        // (none), the dividend, the rights price (none) and the base.
        w.I32(e.date);
        w.I32(e.bonus);
        w.I32(0);
        w.I32(e.dividend);
        w.I32(0);
        w.I32(e.base);
        w.Zeros(kExRightsRecordSize - 24);
    }
    return w.Take();
}

float NowFieldValue(int field, const PeerSecurity& security)
{
    const PeerQuote& q = security.quote;
    // 8-27: bid price, bid volume, ask price, ask volume of levels 1-5, in turn.
    constexpr int kDepthFirst = 8, kDepthLast = 27;
    if (field >= kDepthFirst && field <= kDepthLast) {
        const int i = field - kDepthFirst;
        const size_t level = size_t(i % 10 / 2);
        const bool volume = i % 2 == 1;
        if (i < 10)
            return volume ? q.bidVolume[level] : q.bidPrice[level];
        return volume ? q.askVolume[level] : q.askPrice[level];
    }
    switch (field) {
    case 1: return q.prevClose;
    case 2: return q.open;
    case 3: return q.high;
    case 4: return q.low;
    case 5: return q.last;
    case 6: return q.volume;
    case 7: return q.amount;
    case 28: return float(q.trades);
    case 29: return float(q.constituents);   // an index's breadth
    case 32: return float(q.rising);
    case 33: return float(q.falling);
    case 34: return q.activeBuy;
    case 35: return q.volume - q.activeBuy;
    case 36: return q.lastVolume;
    case 48: return q.openInterest;
    case 49: return q.prevOpenInterest;
    case 50: return q.prevSettle;
    case 51: return q.settle;
    case 61: return q.rise1;
    case 62: return q.rise3;
    case 63: return q.rise5;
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
