#pragma once

#include "tests/peers/QuoteMarket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace peers {

// The trading minutes of a market's day, from its periods (times of day;
// every period within one date): minute n (1 is the first) ends at
// TimeOf(n). A time before the open lies in minute 0, a time in a break in
// the last minute before it.
class PeerMinuteAxis {
public:
    explicit PeerMinuteAxis(const std::vector<PeerPeriod>& periods);

    int Minutes() const { return m_minutes; }
    int OffsetOf(int32_t hhmmss) const;
    int32_t TimeOf(int offset) const;
    // The time minute `offset` begins at.
    int32_t StartOf(int offset) const;

private:
    struct Span {
        int begin = 0, end = 0;   // seconds of the day
    };
    std::vector<Span> m_spans;
    int m_minutes = 0;
};

// One bar of a series: its date and the time it ends at (0 for days and
// longer), prices, and volume (shares) and amount traded in it.
struct PeerBar {
    int32_t date = 0, time = 0;
    float open = 0, high = 0, low = 0, close = 0;
    float volume = 0, amount = 0;
};

// An ex-rights day: bonus shares and a cash dividend paid before the
// market opened on `date`. Prices before it are higher by the dividend and
// by the bonus shares' share of the company.
struct PeerExRights {
    int32_t date = 0;
    int32_t bonus = 0;      // bonus shares per 10 shares, times 1000
    int32_t dividend = 0;   // yuan per share, times 10000
    int32_t base = 0;       // the base the bonus is counted against
    // What one share before the day is worth in shares after it (<= 1).
    double Factor() const;
    double Cash() const { return dividend / 10000.0; }
};

// The made-up past of one security, the same every time for the same
// market, code and previous close: a random walk over the trading days
// (weekdays) before the market's trade date that ends at the previous
// close, with volumes that vary from day to day and through the day. A
// stock of the two mainland markets has one ex-rights day, and its prices
// before that day are the prices of their time (a gap down on the day).
class PricePath {
public:
    static constexpr int kHistoryDays = 500;
    // Days back whose minutes the minute periods cover.
    static constexpr int kMinuteDays = 5;
    // Trading days before the trade date the ex-rights day lies.
    static constexpr int kExRightsDaysBack = 30;

    PricePath(const PeerMarket& market, const PeerSecurity& security);

    // The trading days before the trade date, oldest first.
    const std::vector<PeerBar>& Days() const { return m_days; }
    // The one-minute bars of day `day` (an index into Days()); their
    // volumes and amounts add up to the day's, their highs and lows reach
    // the day's.
    std::vector<PeerBar> MinuteBars(size_t day) const;
    const std::vector<PeerExRights>& ExRights() const { return m_exRights; }

    // The seed of a security's path, from its market and code.
    static uint64_t SeedOf(uint8_t market, const std::string& code);
    // A number in [0, 1) and one roughly normal, from a state that advances.
    static double Uniform(uint64_t& state);
    static double Normal(uint64_t& state);
    // yyyymmdd plus days (negative: earlier); 0 = Sunday ... 6 = Saturday.
    static int32_t AddDays(int32_t yyyymmdd, int days);
    static int DayOfWeek(int32_t yyyymmdd);

private:
    // One day's path: prices at the block boundaries (open first, close
    // last) and the lots traded in each block.
    struct DayPath {
        std::vector<float> points;
        std::vector<int64_t> lots;
    };
    float Raw(size_t day, double adjusted) const;
    float Round(double price) const;

    PeerMinuteAxis m_axis;
    float m_step = 0.01f;
    uint16_t m_lot = 100;
    uint64_t m_seed = 0;
    std::vector<DayPath> m_paths;
    std::vector<PeerBar> m_days;
    std::vector<PeerExRights> m_exRights;
    size_t m_exDay = 0;   // the index of the ex-rights day, when there is one
};

} // namespace peers
