/*
 * Makes up a repeatable price history from a seed taken from market and code. The constructor does
 * the main work: it walks all days forward from 1, scales the walk to end at the previous close,
 * dates the days backwards from the trade date, lifts prices before the ex-rights day, and then
 * spreads lots over the blocks of each day. MinuteBars later fills one day's blocks with minutes,
 * seeding each block by itself, so its result does not depend on which days were asked for before.
 * The constructor draws from a single random state, so adding or moving a draw changes everything
 * drawn after it.
 */
#include "tests/peers/PricePath.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace peers {

namespace {
// Points of a day's path: the day is walked in this many blocks.
constexpr int kBlocks = 48;
// Spread of a day's change and of the gap at the open, as shares of the price.
constexpr double kDailyVolatility = 0.018;
constexpr double kGapVolatility = 0.004;
// Lots a day trades when the security has no five-day volume of its own.
constexpr double kDefaultDailyLots = 10000;
// The ex-rights day of a mainland stock: 2 bonus shares per 10 (counted in
// thousandths against a base of 1000) and 0.10 yuan cash per share.
constexpr int32_t kBonusPer10 = 2000;
constexpr int32_t kBonusBase = 1000;
constexpr int32_t kDividend = 1000;
constexpr uint8_t kShanghai = 0;
constexpr uint8_t kShenzhen = 1;
constexpr uint16_t kStockType = 0x02;   // main type in the type word's high byte
constexpr double kFallbackPrice = 10.0;

// 93000 gives 9 * 3600 + 30 * 60 = 34200.
int Seconds(int32_t hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

int32_t Hhmmss(int seconds)
{
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

// The splitmix64 step: neighbouring inputs give unrelated outputs, and a state of 0 does not stay
// 0.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Splits `total` into parts by weight; the parts add up to the total.
std::vector<int64_t> Split(int64_t total, const std::vector<double>& weights)
{
    double sum = 0;
    for (double w : weights)
        sum += w;
    std::vector<int64_t> parts(weights.size(), 0);
    int64_t given = 0;
    // Each part but the last is cut down to a whole number and the last takes what is left: 10
    // over three equal weights gives 3, 3, 4. Weights that sum to 0 put everything in the last
    // part.
    for (size_t i = 0; i + 1 < weights.size(); ++i) {
        parts[i] = sum > 0 ? int64_t(double(total) * weights[i] / sum) : 0;
        given += parts[i];
    }
    if (!parts.empty())
        parts.back() = total - given;
    return parts;
}
} // namespace

PeerMinuteAxis::PeerMinuteAxis(const std::vector<PeerPeriod>& periods)
{
    // Empty or reversed periods are skipped. The lookups below walk the spans in the order given,
    // so periods must come in ascending order. 09:30-11:30 and 13:00-15:00 make 240 minutes.
    for (const PeerPeriod& p : periods) {
        Span span{Seconds(p.beginTime), Seconds(p.endTime)};
        if (span.end <= span.begin)
            continue;
        m_spans.push_back(span);
        m_minutes += (span.end - span.begin) / 60;
    }
}

int PeerMinuteAxis::OffsetOf(int32_t hhmmss) const
{
    const int t = Seconds(hhmmss);
    int before = 0;
    for (const Span& span : m_spans) {
        if (span.begin > t)
            return before;
        if (span.end < t) {
            before += (span.end - span.begin) / 60;
            continue;
        }
        // A full minute opens the next one, except at a span's end, which still belongs to its
        // last minute. With the spans 09:30-11:30 and 13:00-15:00, 09:30 gives 1, 11:30 gives 120
        // and 13:00 gives 121.
        return before + (t - span.begin) / 60 + (t == span.end ? 0 : 1);
    }
    return before;
}

int32_t PeerMinuteAxis::TimeOf(int offset) const
{
    for (const Span& span : m_spans) {
        const int length = (span.end - span.begin) / 60;
        // With >= a boundary belongs to the earlier span: minute 120 ends at 11:30 and minute 121
        // at 13:01. Offsets past the last minute give the end of the last span.
        if (length >= offset)
            return Hhmmss(span.begin + offset * 60);
        offset -= length;
    }
    return m_spans.empty() ? 0 : Hhmmss(m_spans.back().end);
}

int32_t PeerMinuteAxis::StartOf(int offset) const
{
    // Steps back from the minute's own end rather than taking the end of the one before, so minute
    // 121 begins at 13:00 and not at 11:30. Offsets below 1 count as 1.
    return Hhmmss(Seconds(TimeOf(std::max(offset, 1))) - 60);
}

double PeerExRights::Factor() const
{
    // A bonus of 2000 makes 1200 shares out of 1000, so the factor is 0.8333. The base field plays
    // no part, and a share count that is not positive gives 1.
    const double shares = 1000.0 + bonus / 10.0;
    return shares > 0 ? 1000.0 / shares : 1.0;
}

uint64_t PricePath::SeedOf(uint8_t market, const std::string& code)
{
    uint64_t hash = 1469598103934665603ull;
    auto add = [&](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // The market goes in first, so the same code in two markets gets different seeds.
    add(market);
    for (char c : code)
        add(uint8_t(c));
    return hash;
}

double PricePath::Uniform(uint64_t& state)
{
    state = Mix(state);
    // The top 53 bits fit a double exactly, so the result never rounds up to 1.
    return double(state >> 11) / double(1ull << 53);
}

double PricePath::Normal(uint64_t& state)
{
    // Four uniforms: close enough to a bell, and never far out.
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += Uniform(state);
    // Four uniforms have mean 2 and variance 1/3; the shift and the factor bring that to mean 0
    // and variance 1, within about 3.46 either way.
    return (sum - 2.0) * std::sqrt(3.0);
}

int32_t PricePath::AddDays(int32_t yyyymmdd, int days)
{
    using namespace std::chrono;
    year_month_day d{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)), day(unsigned(yyyymmdd % 100))};
    // A date that does not exist comes back unchanged, and DayOfWeek gives 0 for it.
    if (!d.ok())
        return yyyymmdd;
    year_month_day r{sys_days(d) + std::chrono::days(days)};
    return int32_t(int(r.year()) * 10000 + int(unsigned(r.month())) * 100 + int(unsigned(r.day())));
}

int PricePath::DayOfWeek(int32_t yyyymmdd)
{
    using namespace std::chrono;
    year_month_day d{year(yyyymmdd / 10000), month(unsigned(yyyymmdd / 100 % 100)), day(unsigned(yyyymmdd % 100))};
    return d.ok() ? int(weekday(sys_days(d)).c_encoding()) : 0;
}

PricePath::PricePath(const PeerMarket& market, const PeerSecurity& security)
    : m_axis(market.periods)
    , m_step(security.quote.priceStep > 0 ? security.quote.priceStep : 0.01f)
    , m_lot(security.lotSize ? security.lotSize : 1)
    , m_seed(SeedOf(market.id, security.code))
{
    // A day shorter than 48 minutes gets one block per minute, so no block is empty. Without
    // trading minutes one block remains, which still yields day bars.
    const int blocks = std::clamp(m_axis.Minutes(), 1, kBlocks);
    // Independent steps add up by their squares: 48 steps of 0.018 / sqrt(48), about 0.0026, give
    // 0.018 for the day.
    const double blockVolatility = kDailyVolatility / std::sqrt(double(blocks));
    uint64_t state = m_seed;

    // The walk, relative to 1, then scaled so that it ends at the close.
    std::vector<std::vector<double>> walk(kHistoryDays);
    double price = 1.0;
    for (std::vector<double>& day : walk) {
        day.resize(size_t(blocks) + 1);
        // Each day opens a small gap away from the last close. Multiplying by exp keeps every
        // price positive.
        day[0] = price * std::exp(kGapVolatility * Normal(state));
        for (int j = 1; j <= blocks; ++j)
            day[size_t(j)] = day[size_t(j) - 1] * std::exp(blockVolatility * Normal(state));
        price = day.back();
    }
    const double close = security.quote.prevClose > 0 ? security.quote.prevClose : kFallbackPrice;
    // One factor for the whole walk leaves all relative moves intact: a walk ending at 1.25 with a
    // close of 10 is scaled by 8.
    const double scale = close / price;

    // The dates: weekdays, back from the trade date.
    std::vector<int32_t> dates(kHistoryDays);
    int32_t date = market.tradeDate ? market.tradeDate : 20261216;
    for (int d = kHistoryDays - 1; d >= 0; --d) {
        // Steps back before testing, so the trade date itself is never included; for a Monday the
        // newest day is the Friday before.
        do
            date = AddDays(date, -1);
        while (DayOfWeek(date) == 0 || DayOfWeek(date) == 6);
        dates[size_t(d)] = date;
    }
    if ((market.id == kShanghai || market.id == kShenzhen) && (security.typeWord >> 8) == kStockType) {
        // Index 470 of 500. Set before the paths are built, because Raw reads both the index and
        // the entry.
        m_exDay = size_t(kHistoryDays - kExRightsDaysBack);
        m_exRights.push_back({dates[m_exDay], kBonusPer10, kDividend, kBonusBase});
    }

    const double baseLots = security.fiveDayVolume > 0 ? security.fiveDayVolume / m_lot : kDefaultDailyLots;
    m_paths.resize(kHistoryDays);
    m_days.resize(kHistoryDays);
    for (size_t d = 0; d < size_t(kHistoryDays); ++d) {
        DayPath& path = m_paths[d];
        for (double point : walk[d])
            path.points.push_back(Raw(d, point * scale));
        // Rounding to the price step could shift the last point, so it is set to the close itself.
        if (d + 1 == size_t(kHistoryDays))
            path.points.back() = float(close);
        PeerBar& bar = m_days[d];
        bar.date = dates[d];
        bar.open = path.points.front();
        bar.close = path.points.back();
        bar.high = *std::max_element(path.points.begin(), path.points.end());
        bar.low = *std::min_element(path.points.begin(), path.points.end());

        // Busier days move more; the open and the close trade most.
        const double move = std::fabs(std::log(double(bar.close) / double(bar.open)));
        // Between 0.6 and 1.6 times the base, plus 20 times the log move: a day that moves 2% adds
        // 0.4 of the base.
        const auto lots = int64_t(baseLots * (0.6 + Uniform(state) + 20.0 * move));
        std::vector<double> weights(size_t(blocks), 0.0);
        for (int j = 0; j < blocks; ++j) {
            // x runs from nearly -1 at the open to nearly 1 at the close, so the outer blocks
            // weigh about 2.4 against 1 at midday, before the random factor.
            const double x = (j + 0.5) / blocks * 2.0 - 1.0;
            weights[size_t(j)] = (1.0 + 1.5 * x * x) * (0.6 + 0.8 * Uniform(state));
        }
        path.lots = Split(std::max<int64_t>(lots, blocks), weights);
        for (int j = 0; j < blocks; ++j) {
            const double volume = double(path.lots[size_t(j)]) * m_lot;
            bar.volume += float(volume);
            // Valued at the mean of the block's two end prices. MinuteBars uses the same mean,
            // which is why its amounts add up to the day's, apart from float rounding.
            bar.amount += float(volume * (path.points[size_t(j)] + path.points[size_t(j) + 1]) / 2.0);
        }
    }
}

float PricePath::Round(double price) const
{
    const double step = m_step;
    // Never below one step, so no price becomes zero or negative.
    return float(std::max(step, std::round(price / step) * step));
}

float PricePath::Raw(size_t day, double adjusted) const
{
    if (m_exRights.empty() || day >= m_exDay)
        return Round(adjusted);
    const PeerExRights& e = m_exRights.front();
    // The walk is in prices as they count after the ex-rights day; earlier days are turned back
    // into those of their time. 10.00 becomes 10.00 / 0.8333 + 0.10 = 12.10.
    return Round(adjusted / e.Factor() + e.Cash());
}

std::vector<PeerBar> PricePath::MinuteBars(size_t day) const
{
    std::vector<PeerBar> bars;
    if (day >= m_paths.size())
        return bars;
    const DayPath& path = m_paths[day];
    const PeerBar& whole = m_days[day];
    const int minutes = m_axis.Minutes();
    const int blocks = int(path.lots.size());
    // The constructor caps blocks at the minute count, so this catches an axis without minutes.
    if (minutes < blocks || blocks == 0)
        return bars;
    auto clip = [&](double price) { return std::clamp(Round(price), whole.low, whole.high); };
    float previous = path.points.front();
    for (int j = 0; j < blocks; ++j) {
        // Whole-number bounds share out every minute once, even when they do not divide evenly:
        // 240 minutes give 5 per block, 100 give 2 or 3.
        const int first = j * minutes / blocks, last = (j + 1) * minutes / blocks;
        const int count = last - first;
        const double from = path.points[size_t(j)], to = path.points[size_t(j) + 1];
        // There are at most 48 blocks, fewer than 131, so no two day and block pairs share a
        // number.
        uint64_t state = Mix(m_seed ^ Mix(day * 131 + size_t(j) + 1));
        // A bridge from the block's first point to its last.
        std::vector<double> noise(size_t(count) + 1, 0.0);
        for (int i = 1; i <= count; ++i)
            noise[size_t(i)] = noise[size_t(i) - 1] + Normal(state);
        // The size of one minute's move in price: at 10.00 with 48 blocks of 5 minutes, about
        // 0.012.
        const double spread = kDailyVolatility / std::sqrt(double(blocks) * count) * from;
        std::vector<double> weights{};
        weights.resize(size_t(count));
        for (double& w : weights)
            w = 0.5 + Uniform(state);
        const std::vector<int64_t> lots = Split(path.lots[size_t(j)], weights);
        const double average = (from + to) / 2.0;
        for (int i = 1; i <= count; ++i) {
            const double t = double(i) / count;
            // Taking off t times the final noise brings the deviation to 0 at the block's end. The
            // last minute takes the block point unclipped, so the day's highest and lowest points,
            // and its close, do appear in the minutes.
            const float close = i == count ? float(to)
                                           : clip(from + (to - from) * t + (noise[size_t(i)] - t * noise.back()) * spread);
            PeerBar bar;
            bar.date = whole.date;
            bar.time = m_axis.TimeOf(first + i);
            // Each bar opens where the one before closed, across block borders too; the first
            // opens at the day's open.
            bar.open = previous;
            bar.close = close;
            bar.high = clip(std::max(bar.open, close) + std::fabs(Normal(state)) * spread / 2);
            bar.low = clip(std::min(bar.open, close) - std::fabs(Normal(state)) * spread / 2);
            // Clipping rounds to the price step, which could leave an open or close just outside
            // the bar; this takes them back in.
            bar.high = std::max({bar.high, bar.open, close});
            bar.low = std::min({bar.low, bar.open, close});
            bar.volume = float(double(lots[size_t(i) - 1]) * m_lot);
            bar.amount = float(double(bar.volume) * average);
            bars.push_back(bar);
            previous = close;
        }
    }
    return bars;
}

} // namespace peers
