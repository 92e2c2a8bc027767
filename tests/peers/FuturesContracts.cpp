/*
 * Builds the sample futures contracts and the quote-server markets that list them, and turns a
 * contract into the codes and price texts used to name it. Sample() makes one contract per row of
 * a fixed table, and Markets() groups such contracts by exchange with a flat opening quote. Both
 * work from the same market table, so a contract's market id must appear there. Find() leads back
 * from a code to its contract.
 */
#include "tests/peers/FuturesContracts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace peers {

namespace {
// The quote type word of a futures contract.
constexpr uint16_t kFuturesType = 0x0600;
// Depth the sample books show on each side before the first tick.
constexpr float kLevelVolume = 10.0f;
// Plausible open interest, so that the futures columns are not empty.
constexpr float kOpenInterest = 50000.0f;

struct MarketInfo {
    uint8_t id;
    const char* name;
};
const MarketInfo kMarkets[] = {
    {100, "港交所期货"},
    {103, "纽约期货"},
    {106, "纽约商品"},
    {107, "新加坡"},
};

// Rows are filled by position, so a new field has to go into every entry of kRows at the same
// place. The decimals must be enough to write the tick: 0.005 needs 3.
struct Row {
    const char* commodity;
    const char* name;
    uint8_t market;
    int multiplier;
    double tick;
    int decimals;
    const char* currency;
    double deposit, fee, price;
};
const Row kRows[] = {
    {"HSI", "恒指", 100, 50, 1, 0, "HKD", 120000, 30, 25000},
    {"MHI", "小恒指", 100, 10, 1, 0, "HKD", 24000, 10, 25000},
    {"CL", "美原油", 103, 1000, 0.01, 2, "USD", 6000, 5, 70},
    {"NG", "天然气", 103, 10000, 0.001, 3, "USD", 4000, 5, 3.5},
    {"GC", "美黄金", 106, 100, 0.1, 1, "USD", 10000, 5, 2400},
    {"SI", "美白银", 106, 5000, 0.005, 3, "USD", 9000, 5, 30},
    {"CN", "富时A50", 107, 1, 1, 0, "USD", 1000, 2, 13000},
};

// An id not in kMarkets gets no name here, and Markets() leaves its contracts out.
const char* ExchangeOf(uint8_t market)
{
    for (const MarketInfo& m : kMarkets)
        if (m.id == market)
            return m.name;
    return "";
}
} // namespace

// Two-digit year and month: 202701 gives "2701".
std::string FuturesContract::Month() const
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", int(yearMonth / 100 % 100), int(yearMonth % 100));
    return text;
}

// Keeps only the month digits, so HSI for 202701 is "HSI01". The same month of another year would
// give the same code.
std::string FuturesContract::Code() const
{
    return commodity + Month().substr(2);
}

std::string FuturesContract::Listed() const
{
    return commodity + Month();
}

std::string FuturesContract::SecurityName() const
{
    return name + Month();
}

std::string FuturesContract::Price(double value) const
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Removes the noise of the float by rounding to the contract's decimals: 2400.1f widens to about
// 2400.100098, is scaled by 10, rounded to 24001 and divided back to 2400.1.
double FuturesContract::Exact(float quoted) const
{
    const double scale = std::pow(10.0, decimals);
    return std::round(double(quoted) * scale) / scale;
}

// Contracts fall in the month after the trade date: 20261215 gives month 13, which wraps to
// 202701.
std::vector<FuturesContract> FuturesContracts::Sample(int32_t tradeDate)
{
    int year = tradeDate / 10000;
    int month = tradeDate / 100 % 100 + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    std::vector<FuturesContract> out;
    for (const Row& r : kRows) {
        FuturesContract c;
        c.commodity = r.commodity;
        c.name = r.name;
        c.market = r.market;
        c.exchange = ExchangeOf(r.market);
        c.yearMonth = year * 100 + month;
        c.multiplier = r.multiplier;
        c.tick = r.tick;
        c.decimals = r.decimals;
        c.currency = r.currency;
        c.deposit = r.deposit;
        c.fee = r.fee;
        c.startPrice = r.price;
        out.push_back(c);
    }
    return out;
}

// A market without contracts is still returned, with an empty security list.
std::vector<PeerMarket> FuturesContracts::Markets(const std::vector<FuturesContract>& contracts, int32_t tradeDate)
{
    std::vector<PeerMarket> out;
    for (const MarketInfo& info : kMarkets) {
        PeerMarket m;
        m.id = info.id;
        m.name = info.name;
        m.tradeDate = tradeDate;
        // Round the clock, so the sample prices tick whenever someone looks.
        m.periods = {PeerPeriod{tradeDate, 0, tradeDate, 235959}};
        for (const FuturesContract& c : contracts) {
            if (c.market != info.id)
                continue;
            PeerSecurity s;
            s.code = c.Code();
            s.name = c.SecurityName();
            s.typeWord = kFuturesType;
            s.precision = uint8_t(c.decimals);
            s.lotSize = 1;
            s.fiveDayVolume = 1.0e5f;
            PeerQuote& q = s.quote;
            float price = float(c.startPrice), step = float(c.tick);
            q.prevClose = q.open = q.high = q.low = q.last = q.prevSettle = price;
            q.priceStep = step;
            q.yearMonth = c.yearMonth;
            q.openInterest = q.prevOpenInterest = kOpenInterest;
            // Levels step away from the start price, which itself stays free: CL at 70 with step
            // 0.01 gets bids 69.99, 69.98 and asks 70.01, 70.02, with volumes 10, 20.
            for (size_t i = 0; i < q.bidPrice.size(); ++i) {
                q.bidPrice[i] = price - step * float(i + 1);
                q.askPrice[i] = price + step * float(i + 1);
                q.bidVolume[i] = q.askVolume[i] = kLevelVolume * float(i + 1);
            }
            m.securities.push_back(s);
        }
        std::sort(m.securities.begin(), m.securities.end(),
                  [](const PeerSecurity& a, const PeerSecurity& b) { return a.code < b.code; });
        out.push_back(m);
    }
    return out;
}

// Accepts both "HSI2701" and "HSI01"; the first match wins, and nullptr means none. The pointer
// refers into the caller's vector, so it lasts only until that vector is changed or destroyed.
const FuturesContract* FuturesContracts::Find(const std::vector<FuturesContract>& contracts, const std::string& code)
{
    for (const FuturesContract& c : contracts)
        if (code == c.Listed() || code == c.Code())
            return &c;
    return nullptr;
}

} // namespace peers
