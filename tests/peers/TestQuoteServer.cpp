/*
 * Plays a quote server for tests: it holds markets with their securities and quotes in memory,
 * moves the prices and answers client packets from that state. OnPacket sends a connection's
 * packets to HandleLogin until it is logged in, then to HandleRequest, whose answers leave through
 * Answer. UpdateQuote, Tick and RunSession change quotes, append ticks and collect the touched
 * keys in m_changed; PushLocked turns those keys into records for the subscribed sessions and
 * clears them. The public setters and getters share m_mutex with the trading code, while the
 * packet handlers, the Find methods, Trade and the Locked methods take no lock themselves. Markets
 * must enter through AddMarket, because lookups rely on its sorting.
 */
#include "tests/peers/TestQuoteServer.h"

#include "tests/peers/QuoteAnswers.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace peers {

using namespace quote;

namespace {
// One command byte and a two-byte serial; OnPacket drops anything shorter, so the handlers can
// read both.
constexpr size_t kHeaderSize = 3;
constexpr size_t kHeartbeatSize = 3;
constexpr size_t kCancelSize = 6;
constexpr size_t kMarketListRequestSize = 5;
constexpr size_t kMarketInitRequestSize = 4;
// The path starts at byte 5 and takes 256 bytes, which leaves 8 bytes after it that HandleFile
// does not read.
constexpr size_t kFileRequestSize = 269;
constexpr size_t kRemotePathSize = 256;
constexpr size_t kMinuteRequestSize = 22;
constexpr size_t kKLineRequestSize = 25;
constexpr size_t kDetailRequestSize = 16;
constexpr size_t kExRightsRequestSize = 14;
// A market byte followed by the code field.
constexpr size_t kStockKeySize = 11;
// Command (1), serial (2), field number (1) and entry count (2); the entries start right behind.
constexpr size_t kNowFieldHeaderSize = 6;
// A market byte and a two-byte type word.
constexpr size_t kBlockEntrySize = 3;
constexpr size_t kLoginUserOffset = 39;
// The user field at 39 is 16 bytes long, so the password follows it directly: 39 + 16 = 55.
constexpr size_t kLoginPasswordOffset = 55;
constexpr size_t kLoginWordSize = 16;
constexpr uint32_t kClientVersion = 101;
// The detail request carries this in place of a count.
constexpr uint16_t kDetailMarker = 0xFFFF;
// Ticks: a third of the securities trade per tick, each by a step of about
// this share of its price (and at least this many price steps of spread),
// with up to this many lots.
constexpr double kTickShare = 3.0;
constexpr double kTickVolatility = 0.001;
// Keeps cheap securities moving: at 7.52 with a step of 0.01 the tick share gives 0.752 steps, so
// 0.8 is used; at 1500.00 it gives 150 steps and this floor has no effect.
constexpr double kLeastSteps = 0.8;
constexpr int kMostLotsPerTick = 20;
// A session run trades this often a minute, the first at this second and
// the others this many seconds apart, each by about this share of the price.
constexpr int kTradesPerMinute = 3;
constexpr int kFirstTradeSecond = 10;
// With the first trade at second 10, the trades of a minute fall at seconds 10, 30 and 50. Raising
// the count or the spacing must keep the last one below 60.
constexpr int kTradeSpacing = 20;
constexpr double kSessionVolatility = 0.0006;
// Spreads a tick's number over the seeds.
constexpr uint64_t kSeedSpread = 0x9E3779B97F4A7C15ull;

// Works on HHMMSS numbers by way of seconds since midnight, and wraps at midnight: 235950 plus 20
// is 86410 seconds, which comes out as 10, that is 00:00:10.
int32_t AddSeconds(int32_t hhmmss, int seconds)
{
    int total = hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100 + seconds;
    return total / 3600 % 24 * 10000 + total / 60 % 60 * 100 + total % 60;
}

// Writes the byte in decimal digits, so 0x1A appears as "26" in the recorded errors.
std::string Hex(uint8_t v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%u", v);
    return b;
}

// Securities an index of the sample markets is made of.
constexpr uint32_t kIndexConstituents = 1500;

// Orders codes without regard to case. FindSecurity searches with the same comparison; changing
// one without the other breaks its binary search.
bool CodeLess(const PeerSecurity& a, const PeerSecurity& b)
{
    return strcasecmp(a.code.c_str(), b.code.c_str()) < 0;
}
} // namespace

TestQuoteServer::TestQuoteServer() = default;

// Stops the server before the members are destroyed, while the handlers can still use them.
TestQuoteServer::~TestQuoteServer()
{
    Stop();
}

// Adds the market, or replaces the one with the same id in its old place. Pointers from FindMarket
// and FindSecurity must not be kept across this call, since the vector may grow or the securities
// be swapped out.
void TestQuoteServer::AddMarket(PeerMarket market)
{
    std::lock_guard lock(m_mutex);
    std::sort(market.securities.begin(), market.securities.end(), CodeLess);
    // Cached price paths were built from the former securities of this market, so they are dropped
    // and built again on demand.
    std::erase_if(m_paths, [&](const auto& entry) { return entry.first.first == market.id; });
    for (PeerMarket& m : m_markets) {
        if (m.id == market.id) {
            m = std::move(market);
            return;
        }
    }
    m_markets.push_back(std::move(market));
}

// An unknown market is ignored. Quotes, periods and ticks stay as they are; NewTradeDay is the
// call that rolls them over.
void TestQuoteServer::SetMarketVersion(uint8_t market, int32_t tradeDate, uint32_t version)
{
    std::lock_guard lock(m_mutex);
    if (PeerMarket* m = FindMarket(market)) {
        m->tradeDate = tradeDate;
        m->version = version;
    }
}

// Rolls each market over to a new day: yesterday's last values become the previous ones and the
// day's counters start at zero. Nothing is marked as changed, so the rollover itself causes no
// push.
void TestQuoteServer::NewTradeDay(int32_t tradeDate)
{
    std::lock_guard lock(m_mutex);
    constexpr int kMostDaysApart = 7;   // a night session's date is the day before
    for (PeerMarket& m : m_markets) {
        // Keeps a period's distance from the trade date: a period that began one day before the
        // old date begins one day before the new one. A date more than seven days away is returned
        // unchanged.
        auto moved = [&](int32_t date) {
            for (int days = -kMostDaysApart; days <= kMostDaysApart; ++days)
                if (PricePath::AddDays(m.tradeDate, days) == date)
                    return PricePath::AddDays(tradeDate, days);
            return date;
        };
        for (PeerPeriod& p : m.periods) {
            p.beginDate = moved(p.beginDate);
            p.endDate = moved(p.endDate);
        }
        // Must come after the periods are moved, because the lambda measures their distance from
        // the old trade date.
        m.tradeDate = tradeDate;
        ++m.version;
        for (PeerSecurity& s : m.securities) {
            PeerQuote& q = s.quote;
            // The last price stays in place as the starting point for the new day's trades. A
            // changed previous close also makes PathLocked build a new path.
            q.prevClose = q.last;
            // Has to read the settlement price before it is zeroed below; without one, the last
            // price stands in. Indices keep their value.
            if (!s.IsIndex())
                q.prevSettle = q.settle > 0 ? q.settle : q.last;
            q.prevOpenInterest = q.openInterest;
            // Zero means "no trade yet" to Trade, which then takes the first price as open and
            // low.
            q.open = q.high = q.low = q.settle = 0;
            q.volume = q.amount = q.activeBuy = q.lastVolume = 0;
            q.rise1 = q.rise3 = q.rise5 = 0;
            q.trades = 0;
            s.ticks.clear();
        }
    }
    // With zero here, ticks and reports take each market's own trade date again.
    m_reportDate = 0;
}

std::vector<PeerMarket> TestQuoteServer::Markets() const
{
    std::lock_guard lock(m_mutex);
    return m_markets;
}

// Runs the change with m_mutex held. The security is queued for the next push even if nothing
// changed, but a tick is added only when the last price or the volume differs: a test that alters
// just a bid price gets a push and no tick. Returns false, without calling the change, for an
// unknown security.
bool TestQuoteServer::UpdateQuote(uint8_t market, const std::string& code, const std::function<void(PeerQuote&)>& change)
{
    std::lock_guard lock(m_mutex);
    PeerSecurity* s = FindSecurity(market, code);
    if (!s)
        return false;
    const float last = s->quote.last, volume = s->quote.volume;
    change(s->quote);
    m_changed.insert({market, code});
    if (s->quote.last != last || s->quote.volume != volume)
        RecordTick(*s, m_reportDate ? m_reportDate : FindMarket(market)->tradeDate, m_reportTime);
    return true;
}

// Compares codes exactly, case included, and leaves the output untouched when it returns false.
bool TestQuoteServer::ReadQuote(uint8_t market, const std::string& code, PeerQuote& out) const
{
    std::lock_guard lock(m_mutex);
    for (const PeerMarket& m : m_markets)
        if (m.id == market)
            for (const PeerSecurity& s : m.securities)
                if (s.code == code) {
                    out = s.quote;
                    return true;
                }
    return false;
}

// A date of 0 stands for each market's own trade date.
void TestQuoteServer::SetReportTime(int32_t date, int32_t time)
{
    std::lock_guard lock(m_mutex);
    m_reportDate = date;
    m_reportTime = time;
}

// Returns the number of records queued over all connections, so one changed security with two
// subscribers counts as 2. The answers are queued under the lock and Wake is called after it is
// released.
int TestQuoteServer::PushChanged(size_t maxRecords)
{
    int sent;
    {
        std::lock_guard lock(m_mutex);
        sent = PushLocked(maxRecords, false);
    }
    Wake();
    return sent;
}

// Makes one round of random trades and pushes the result. Each security draws from its own state,
// so its draws depend on its market, code and the seed, not on its place in the list; the
// resulting price also depends on where the last one stood.
int TestQuoteServer::Tick(unsigned seed)
{
    {
        std::lock_guard lock(m_mutex);
        for (PeerMarket& m : m_markets) {
            for (PeerSecurity& s : m.securities) {
                uint64_t state = PricePath::SeedOf(m.id, s.code) ^ (uint64_t(seed) * kSeedSpread);
                // A draw of 0.2 gives 0.6 and trades; a draw of 0.4 gives 1.2 and is skipped.
                if (PricePath::Uniform(state) * kTickShare >= 1.0)
                    continue;   // a third of the securities trade per tick
                const PeerQuote& q = s.quote;
                const double spread = std::max(kLeastSteps, double(q.last) * kTickVolatility / q.priceStep);
                // Rounding to whole steps keeps the price on its step grid. With the smallest
                // spread of 0.8, a normal draw below 0.625 in size rounds to 0: the security
                // trades at an unchanged price.
                const float price = q.last + float(std::lround(PricePath::Normal(state) * spread)) * q.priceStep;
                const float lots = float(1 + int(PricePath::Uniform(state) * kMostLotsPerTick));
                // A lot size of 0 counts as 1, so the traded volume is never zero.
                Trade(m, s, price, lots * float(s.lotSize ? s.lotSize : 1), m_reportTime);
            }
        }
    }
    // PushChanged takes m_mutex itself, which is why the block above ends before this call.
    return PushChanged();
}

// Trades every security through the session minutes up to the given time, market by market, then
// pushes once. The ticks of one security therefore come in the order of its market's minutes,
// while clients see just the final state.
void TestQuoteServer::RunSession(int32_t untilTime)
{
    {
        std::lock_guard lock(m_mutex);
        int32_t latest = 0;
        for (PeerMarket& m : m_markets) {
            const PeerMinuteAxis axis(m.periods);
            // A time after the close is capped at the session's last minute.
            const int last = std::min(axis.OffsetOf(untilTime), axis.Minutes());
            for (int offset = 1; offset <= last; ++offset) {
                for (int k = 0; k < kTradesPerMinute; ++k) {
                    const int32_t time = AddSeconds(axis.StartOf(offset), kFirstTradeSecond + k * kTradeSpacing);
                    // Cuts the last minute short: if it starts at 100000 and the run ends at
                    // 100020, the trade at 100010 is made and the one at 100030 is not. Earlier
                    // minutes are not checked.
                    if (AddSeconds(time, 0) > AddSeconds(untilTime, 0) && offset == last)
                        break;   // not yet traded
                    latest = std::max(latest, time);
                    for (PeerSecurity& s : m.securities) {
                        // Mixes date, minute and trade number into the seed, so a repeated run
                        // from the same quotes gives the same trades. The trade number has the low
                        // 4 bits and the minute the 20 above them: minute 5, trade 2 gives 5 * 16
                        // + 2 = 82 below the date.
                        uint64_t state = PricePath::SeedOf(m.id, s.code)
                            ^ ((uint64_t(m.tradeDate) << 24 | uint64_t(offset) << 4 | uint64_t(k)) * kSeedSpread);
                        const PeerQuote& q = s.quote;
                        const double spread =
                            std::max(kLeastSteps, double(q.last) * kSessionVolatility / q.priceStep);
                        const float price =
                            q.last + float(std::lround(PricePath::Normal(state) * spread)) * q.priceStep;
                        const float lots = float(1 + int(PricePath::Uniform(state) * kMostLotsPerTick));
                        Trade(m, s, price, lots * float(s.lotSize ? s.lotSize : 1), time);
                    }
                }
            }
        }
        // The pushes report the last trade: a push after the run falls in
        // the minute the minute line ends with.
        m_reportDate = 0;
        // Stays 0 when no market had a minute to trade; the earlier report time is then kept.
        if (latest)
            m_reportTime = latest;
    }
    PushChanged();
}

// Applies one trade to the quote, marks the security for the next push and records the tick. The
// order of steps matters, since several of them compare with values from before the trade.
void TestQuoteServer::Trade(PeerMarket& market, PeerSecurity& security, float price, float volume, int32_t time)
{
    PeerQuote& q = security.quote;
    // Keeps the price at one step or more. The limits apply only where an upper limit is set.
    price = std::max(q.priceStep, price);
    if (q.limitUp > 0)
        price = std::clamp(price, q.limitDown, q.limitUp);
    // Compares with the price before this trade, so it must run before the last price is
    // overwritten. An unchanged price counts as active buying.
    if (price >= q.last)
        q.activeBuy += volume;
    q.last = price;
    if (q.open <= 0)
        q.open = price;
    q.high = std::max(q.high, price);
    // A low of 0 means no trade yet today; a plain minimum would keep it at 0 for good.
    q.low = q.low > 0 ? std::min(q.low, price) : price;
    q.volume += volume;
    q.amount += volume * price;
    q.lastVolume = volume;
    ++q.trades;
    // Moves the depth along with the price: at 7.52 with a step of 0.01 the first bid is 7.51 and
    // the first ask 7.53. The volumes of the levels stay as they were.
    for (size_t i = 0; i < q.bidPrice.size(); ++i) {
        q.bidPrice[i] = price - q.priceStep * float(i + 1);
        q.askPrice[i] = price + q.priceStep * float(i + 1);
    }
    m_changed.insert({market.id, security.code});
    RecordTick(security, m_reportDate ? m_reportDate : market.tradeDate, time);
}

// Stores the day's running totals, not the size of the single trade, so the quote must be updated
// before this is called.
void TestQuoteServer::RecordTick(PeerSecurity& security, int32_t date, int32_t time)
{
    const PeerQuote& q = security.quote;
    security.ticks.push_back({date, time, q.last, q.volume, q.amount, q.trades, q.activeBuy});
}

// Returns the cached path, or builds one if there is none, if it has no days, or if its last close
// differs from the quote's previous close. Callers share ownership, so a path handed out earlier
// stays valid after the cache moves on to a new one. The caller must hold m_mutex.
std::shared_ptr<const PricePath> TestQuoteServer::PathLocked(const PeerMarket& market, const PeerSecurity& security)
{
    std::shared_ptr<const PricePath>& path = m_paths[{market.id, security.code}];
    // A new previous close (a new day, or a test's own) makes a new past.
    if (!path || path->Days().empty() || path->Days().back().close != security.quote.prevClose)
        path = std::make_shared<const PricePath>(market, security);
    return path;
}

// Returns null for an unknown security.
std::shared_ptr<const PricePath> TestQuoteServer::PathOf(uint8_t market, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    PeerSecurity* s = FindSecurity(market, code);
    return s ? PathLocked(*FindMarket(market), *s) : nullptr;
}

// Gives a test the bars worked out from the same path that a K-line answer uses; empty for an
// unknown security.
std::vector<PeerBar> TestQuoteServer::BarsOf(uint8_t market, const std::string& code, int period)
{
    std::lock_guard lock(m_mutex);
    PeerSecurity* s = FindSecurity(market, code);
    if (!s)
        return {};
    // Cannot be null here: FindSecurity has already found the security in this market.
    const PeerMarket& m = *FindMarket(market);
    return Bars(period, m, *s, *PathLocked(m, *s));
}

// Builds the sample markets without installing them; the caller passes each one to AddMarket,
// which also does the sorting.
std::vector<PeerMarket> TestQuoteServer::SampleMarkets(int32_t tradeDate)
{
    auto security = [](const char* code, const char* name, uint16_t type, uint8_t precision, float price,
                       float step) {
        PeerSecurity s;
        s.code = code;
        s.name = name;
        s.typeWord = type;
        s.precision = precision;
        s.lotSize = type == 0x0600 ? 1 : 100;
        s.fiveDayVolume = 1.0e6f;
        PeerQuote& q = s.quote;
        // The day starts flat: open, high, low and last all equal the previous close.
        q.prevClose = q.open = q.high = q.low = q.last = price;
        q.prevSettle = price;
        q.priceStep = step;
        // Only this type gets limits, at 10 percent either way: 7.52 gives about 8.27 and 6.77,
        // not rounded to the price step.
        if (type == 0x0200) {
            q.limitUp = price * 1.1f;
            q.limitDown = price * 0.9f;
        }
        if (s.IsIndex()) {
            // Breadth instead of depth and settlement.
            q.prevSettle = 0;
            q.constituents = kIndexConstituents;
            // Of 1500 constituents 750 rise and 500 fall, which leaves 250 unchanged.
            q.rising = kIndexConstituents / 2;
            q.falling = kIndexConstituents / 3;
            return s;
        }
        // The levels lie one step apart and grow by 100: 100, 200, 300 and so on, the same on both
        // sides.
        for (size_t i = 0; i < q.bidPrice.size(); ++i) {
            q.bidPrice[i] = price - step * float(i + 1);
            q.askPrice[i] = price + step * float(i + 1);
            q.bidVolume[i] = q.askVolume[i] = 100.0f * float(i + 1);
        }
        return s;
    };
    // Leaving out the end date makes the period end on the trade date.
    auto day = [tradeDate](int32_t begin, int32_t end, int32_t endDate = 0) {
        return PeerPeriod{tradeDate, begin, endDate ? endDate : tradeDate, end};
    };

    PeerMarket sh;
    sh.id = 0;
    sh.name = "上海证券交易所";
    sh.tradeDate = tradeDate;
    sh.periods = {day(93000, 113000), day(130000, 150000)};
    sh.securities = {security("000001", "上证指数", 0x0100, 2, 3200.0f, 0.01f),
                     security("600000", "浦发银行", 0x0200, 2, 7.52f, 0.01f),
                     security("600036", "招商银行", 0x0200, 2, 35.20f, 0.01f),
                     security("600519", "贵州茅台", 0x0200, 2, 1500.00f, 0.01f),
                     security("601318", "中国平安", 0x0200, 2, 45.10f, 0.01f)};

    // Copied for its trade date and trading hours; id, name and securities are replaced below.
    PeerMarket sz = sh;
    sz.id = 1;
    sz.name = "深圳证券交易所";
    sz.securities = {security("000001", "平安银行", 0x0200, 2, 11.20f, 0.01f),
                     security("000002", "万科A", 0x0200, 2, 8.10f, 0.01f),
                     security("300750", "宁德时代", 0x0200, 2, 180.50f, 0.01f),
                     security("399001", "深证成指", 0x0100, 2, 10500.0f, 0.01f)};

    PeerMarket shfe;
    shfe.id = 65;
    shfe.name = "上海商品";
    shfe.tradeDate = tradeDate;
    shfe.periods = {day(90000, 101500), day(103000, 113000), day(133000, 150000), day(210000, 230000)};
    shfe.securities = {security("AU2606", "黄金2606", 0x0600, 2, 480.00f, 0.02f),
                       security("CU2602", "铜2602", 0x0600, 0, 72000.0f, 10.0f),
                       security("RB2605", "螺纹钢2605", 0x0600, 0, 3300.0f, 1.0f)};
    // Equal values make the change in open interest start at zero.
    for (PeerSecurity& s : shfe.securities)
        s.quote.openInterest = s.quote.prevOpenInterest = 100000.0f;
    return {sh, sz, shfe};
}

void TestQuoteServer::SetLoginMode(LoginMode mode)
{
    std::lock_guard lock(m_mutex);
    m_loginMode = mode;
}

// Delays what HandleLogin sends; other answers and the pushes follow SetAnswerDelay.
void TestQuoteServer::SetLoginDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_loginDelayMs = ms;
}

void TestQuoteServer::SetAnswerDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_answerDelayMs = ms;
}

// Once set, both user and password must equal this word, or the connection is closed whatever the
// login mode says. An empty word turns the check off.
void TestQuoteServer::SetExpectedLoginWord(const std::string& word)
{
    std::lock_guard lock(m_mutex);
    m_expectedWord = word;
}

void TestQuoteServer::SetAnswerHeartbeats(bool answer)
{
    std::lock_guard lock(m_mutex);
    m_answerHeartbeats = answer;
}

// Applies to what goes through Answer, pushes included. Login answers are queued directly and stay
// bare.
void TestQuoteServer::SetEnvelope(bool on)
{
    std::lock_guard lock(m_mutex);
    m_envelope = on;
}

void TestQuoteServer::SetAnswerMarketInit(bool answer)
{
    std::lock_guard lock(m_mutex);
    m_answerInit = answer;
}

// Replaces a file already set under the same path.
void TestQuoteServer::SetFile(const std::string& remotePath, const std::string& data, bool compressed, uint64_t fileTime)
{
    std::lock_guard lock(m_mutex);
    m_files[remotePath] = {data, compressed, fileTime};
}

// Takes this many bytes off the end of file answers, to imitate a transfer that breaks off; 0
// sends them whole.
void TestQuoteServer::SetFileAnswerCut(size_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_fileAnswerCut = bytes;
}

// Includes malformed and refused logins, since they are logged before they are judged.
std::vector<TestQuoteServer::Login> TestQuoteServer::Logins() const
{
    std::lock_guard lock(m_mutex);
    return m_logins;
}

int TestQuoteServer::LoggedInCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_sessions.begin(), m_sessions.end(), [](const auto& s) { return s.second.loggedIn; }));
}

// Counts heartbeats of a wrong length too.
int TestQuoteServer::HeartbeatCount() const
{
    std::lock_guard lock(m_mutex);
    return m_heartbeats;
}

// Holds what logged-in connections sent, wrong lengths included, but not heartbeats, which are
// just counted.
std::vector<TestQuoteServer::Request> TestQuoteServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<TestQuoteServer::Request> TestQuoteServer::RequestsOf(uint8_t command) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Request> out;
    for (const Request& r : m_requests)
        if (r.command == command)
            out.push_back(r);
    return out;
}

// Takes no lock of its own because RequestsOf does. A body too short to hold a market id gives 0.
std::vector<uint8_t> TestQuoteServer::InitRequests() const
{
    std::vector<uint8_t> ids;
    for (const Request& r : RequestsOf(kMarketInit))
        ids.push_back(r.body.size() >= kMarketInitRequestSize ? uint8_t(r.body[3]) : 0);
    return ids;
}

std::vector<TestQuoteServer::Cancel> TestQuoteServer::Cancels() const
{
    std::lock_guard lock(m_mutex);
    return m_cancels;
}

// The latest well-formed subscription from any connection, also after that connection has closed.
std::vector<SubscriptionEntry> TestQuoteServer::Subscription() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSubscription;
}

uint16_t TestQuoteServer::SubscriptionSerial() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSubscriptionSerial;
}

int TestQuoteServer::SubscriptionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_subscriptions;
}

void TestQuoteServer::OnPacket(int connection, const std::string& body)
{
    if (body.size() < kHeaderSize) {
        RecordError("packet of " + std::to_string(body.size()) + " bytes");
        return;
    }
    // The index operator creates the session on a connection's first packet, not yet logged in.
    if (!m_sessions[connection].loggedIn)
        HandleLogin(connection, body);
    else
        HandleRequest(connection, body);
}

// Forgets login and subscription, so the same connection number starts over with a login. The logs
// that tests read are kept.
void TestQuoteServer::OnClosed(int connection)
{
    m_sessions.erase(connection);
}

// Logs and checks the login, then acts by the login mode. A malformed packet is recorded as an
// error but does not by itself lead to a refusal.
void TestQuoteServer::HandleLogin(int connection, const std::string& body)
{
    if (uint8_t(body[0]) != kLogin) {
        RecordError("command " + Hex(uint8_t(body[0])) + " before the login");
        return;
    }
    Login login{connection, ByteReader(body).Text(kLoginUserOffset, kLoginWordSize),
                ByteReader(body).Text(kLoginPasswordOffset, kLoginWordSize), ByteReader(body).U32(19)};
    m_logins.push_back(login);
    // The size test comes first, so the later reads of single bytes are skipped for a short body.
    // User and password must each be shorter than their 16-byte field.
    bool wellFormed = body.size() == kLoginRequestSize && ByteReader(body).U16(1) == 0
        && body.compare(3, 4, std::string("QZV\0", 4)) == 0 && login.version == kClientVersion && body[23] == 1
        && login.user.size() < kLoginWordSize && login.password.size() < kLoginWordSize;
    if (!wellFormed)
        RecordError("malformed login packet of " + std::to_string(body.size()) + " bytes");
    bool refused = !m_expectedWord.empty() && (login.user != m_expectedWord || login.password != m_expectedWord);
    switch (refused ? LoginMode::RefuseClose : m_loginMode) {
    case LoginMode::Accept:
        // Set when the answer is queued, not when it is sent: with a login delay, requests that
        // arrive in between are already handled.
        m_sessions[connection].loggedIn = true;
        QueuePacket(connection, LoginAnswer(), m_loginDelayMs);
        break;
    case LoginMode::RefuseClose:
        CloseConnection(connection);
        break;
    case LoginMode::RefuseShortAnswer:
        // Sends half an answer and leaves the session not logged in, so the next packet is again
        // taken as a login.
        QueuePacket(connection, LoginAnswer().substr(0, kLoginAnswerSize / 2), m_loginDelayMs);
        break;
    case LoginMode::Silent:
        break;
    }
}

// Demands the exact length and records an error otherwise. Callers read fixed offsets after it, so
// they must stop when it returns false.
bool TestQuoteServer::CheckLength(const std::string& body, size_t expected)
{
    if (body.size() == expected)
        return true;
    RecordError("command " + Hex(uint8_t(body[0])) + ": " + std::to_string(body.size()) + " bytes, expected "
                + std::to_string(expected));
    return false;
}

void TestQuoteServer::HandleRequest(int connection, const std::string& body)
{
    uint8_t command = uint8_t(body[0]);
    uint16_t serial = ByteReader(body).U16(1);
    if (command == kHeartbeat) {
        ++m_heartbeats;
        if (CheckLength(body, kHeartbeatSize) && m_answerHeartbeats)
            Answer(connection, Header(kHeartbeatAnswer, 0));
        return;
    }
    m_requests.push_back({connection, command, serial, body});
    // A zero serial is recorded as an error, yet the request is still answered.
    bool needsSerial = command != kCancel && command != kMarketInit && command != kReport;
    if (needsSerial && serial == 0)
        RecordError("command " + Hex(command) + " with serial 0");

    // Reads a market byte and a code at the given offset, so the length must be checked first. If
    // the security is found, the market is too; if not, the cases below send no answer.
    auto security = [&](size_t at) -> std::pair<PeerMarket*, PeerSecurity*> {
        PeerMarket* m = FindMarket(uint8_t(body[at]));
        return {m, FindSecurity(uint8_t(body[at]), ByteReader(body).Text(at + 1, kCodeSize))};
    };
    switch (command) {
    case kCancel:
        if (CheckLength(body, kCancelSize))
            m_cancels.push_back({uint8_t(body[3]), ByteReader(body).U16(4)});
        break;
    case kMarketList:
        if (CheckLength(body, kMarketListRequestSize))
            Answer(connection, MarketListAnswer(serial, m_markets));
        break;
    case kMarketInit:
        if (!CheckLength(body, kMarketInitRequestSize))
            break;
        // Here the serial must repeat the market id. A mismatch is recorded and the answer still
        // goes out.
        if (serial != uint8_t(body[3]))
            RecordError("market initialisation for " + Hex(uint8_t(body[3])) + " with serial " + std::to_string(serial));
        if (PeerMarket* m = FindMarket(uint8_t(body[3])); m && m_answerInit)
            Answer(connection, InitAnswer(*m));
        break;
    case kReport:
        HandleSubscription(connection, body);
        break;
    case kFile:
        HandleFile(connection, body);
        break;
    case kNowFieldList:
    case kNowFieldBlock:
        HandleNowFields(connection, body);
        break;
    case kMinute:
        if (CheckLength(body, kMinuteRequestSize))
            if (auto [m, s] = security(3); s)
                Answer(connection, MinuteAnswer(serial, *m, *s));
        break;
    case kKLine:
        // The two-byte period sits right behind the 11-byte stock key: 3 + 11 = 14.
        if (CheckLength(body, kKLineRequestSize))
            if (auto [m, s] = security(3); s)
                Answer(connection, KLineAnswer(serial, ByteReader(body).U16(14), *m, *s, *PathLocked(*m, *s)));
        break;
    case kDetail:
        if (!CheckLength(body, kDetailRequestSize))
            break;
        if (ByteReader(body).U16(3) != kDetailMarker)
            RecordError("detail request without its marker");
        if (auto [m, s] = security(5); s)
            Answer(connection, DetailAnswer(serial, *s));
        break;
    case kExRights:
        if (CheckLength(body, kExRightsRequestSize))
            if (auto [m, s] = security(3); s)
                Answer(connection, ExRightsAnswer(serial, *PathLocked(*m, *s)));
        break;
    default:
        RecordError("unknown command " + Hex(command));
        break;
    }
}

// Replaces the session's subscription as a whole; a malformed packet leaves the old one in force.
void TestQuoteServer::HandleSubscription(int connection, const std::string& body)
{
    std::vector<SubscriptionEntry> entries;
    if (!ParseSubscription(body, entries)) {
        RecordError("malformed subscription of " + std::to_string(body.size()) + " bytes");
        return;
    }
    ++m_subscriptions;
    m_lastSubscription = entries;
    m_lastSubscriptionSerial = ByteReader(body).U16(1);
    Session& session = m_sessions[connection];
    session.subscribed = true;
    session.subscriptionSerial = m_lastSubscriptionSerial;
    session.subscription.clear();
    // The position in this list is the number that identifies a security in later reports, so the
    // order must stay as the client sent it.
    for (const SubscriptionEntry& e : entries)
        session.subscription.push_back({e.market, e.code});

    // A fresh subscriber gets the current values of what it asked for.
    std::vector<std::string> records;
    // Unknown securities are left out but keep their number: if the second of three is unknown,
    // the records carry 0 and 2. m_changed is left alone, so pending changes still go out with the
    // next push.
    for (size_t i = 0; i < session.subscription.size(); ++i) {
        const auto& [market, code] = session.subscription[i];
        PeerMarket* m = FindMarket(market);
        if (PeerSecurity* s = FindSecurity(market, code))
            records.push_back(ReportRecord(uint16_t(i), *s, m_reportDate ? m_reportDate : m->tradeDate, m_reportTime));
    }
    if (!records.empty())
        Answer(connection, ReportPush(session.subscriptionSerial, records));
}

void TestQuoteServer::HandleNowFields(int connection, const std::string& body)
{
    uint8_t command = uint8_t(body[0]);
    size_t count = ByteReader(body).U16(4);
    size_t entry = command == kNowFieldList ? kStockKeySize : kBlockEntrySize;
    // Two entries make 6 + 2 * 11 = 28 bytes in the list form and 6 + 2 * 3 = 12 in the block
    // form.
    if (body.size() < kNowFieldHeaderSize || !CheckLength(body, kNowFieldHeaderSize + count * entry))
        return;
    int field = uint8_t(body[3]);
    ByteBuilder w;
    w.Bytes(Header(command, ByteReader(body).U16(1)));
    // An unknown security still takes its place, as flag 0 and value 0, so the values line up with
    // the requested entries.
    auto value = [&](const PeerSecurity* s) {
        w.U8(s ? 1 : 0);
        w.F32(s ? NowFieldValue(field, *s) : 0.0f);
    };
    if (command == kNowFieldList) {
        w.U16(uint16_t(count));
        for (size_t i = 0; i < count; ++i) {
            size_t at = kNowFieldHeaderSize + i * kStockKeySize;
            value(FindSecurity(uint8_t(body[at]), ByteReader(body).Text(at + 1, kCodeSize)));
        }
    } else {
        // One group per (market, type word): that market's securities of the type.
        w.U16(uint16_t(count));
        for (size_t i = 0; i < count; ++i) {
            size_t at = kNowFieldHeaderSize + i * kBlockEntrySize;
            PeerMarket* m = FindMarket(uint8_t(body[at]));
            uint16_t type = ByteReader(body).U16(at + 1);
            // Collected first because their number is written ahead of the values. The values
            // carry no code; they follow the market's code order.
            std::vector<const PeerSecurity*> members;
            if (m)
                for (const PeerSecurity& s : m->securities)
                    if (s.typeWord == type)
                        members.push_back(&s);
            // Repeats the requested entry ahead of its group. An unknown market gives a group of
            // zero members, so there are as many groups as entries.
            w.Bytes(body.substr(at, kBlockEntrySize));
            w.U16(uint16_t(members.size()));
            for (const PeerSecurity* s : members)
                value(s);
        }
    }
    Answer(connection, w.Take());
}

// A path that was never set is answered as well, as not found and with empty data.
void TestQuoteServer::HandleFile(int connection, const std::string& body)
{
    if (!CheckLength(body, kFileRequestSize))
        return;
    std::string path = ByteReader(body).Text(5, kRemotePathSize);
    if (ByteReader(body).U16(3) != 1)
        RecordError("file request without its marker");
    auto it = m_files.find(path);
    bool found = it != m_files.end();
    std::string answer = FileAnswer(ByteReader(body).U16(1), found, found ? it->second.data : std::string(),
                                    found && it->second.compressed, found ? it->second.fileTime : 0);
    // Leaves at least the 3 header bytes: a 100-byte answer cut by 40 keeps 60, and cut by 500
    // keeps 3.
    answer.resize(answer.size() - std::min(m_fileAnswerCut, answer.size() - kHeaderSize));
    Answer(connection, answer);
}

void TestQuoteServer::Answer(int connection, const std::string& body)
{
    QueuePacket(connection, m_envelope ? Envelope(body) : body, m_answerDelayMs);
}

// Points into m_markets, so the result holds until AddMarket next changes the list.
PeerMarket* TestQuoteServer::FindMarket(uint8_t id)
{
    for (PeerMarket& m : m_markets)
        if (m.id == id)
            return &m;
    return nullptr;
}

PeerSecurity* TestQuoteServer::FindSecurity(uint8_t market, const std::string& code)
{
    PeerMarket* m = FindMarket(market);
    if (!m)
        return nullptr;
    // Kept in code order: a market of thousands answers a now-field
    // request for all of them at once.
    auto it = std::lower_bound(m->securities.begin(), m->securities.end(), code,
                               [](const PeerSecurity& s, const std::string& c) {
                                   return strcasecmp(s.code.c_str(), c.c_str()) < 0;
                               });
    // Codes that differ only in case lie side by side, so this walks through them for the exact
    // one: with only "AU2606" listed, "au2606" reaches it and still returns null.
    for (; it != m->securities.end() && strcasecmp(it->code.c_str(), code.c_str()) == 0; ++it)
        if (it->code == code)
            return &*it;
    return nullptr;
}

// Sends each subscribed session its changed securities, or its whole subscription if `all` is set,
// and returns the number of records queued. The caller must hold m_mutex.
int TestQuoteServer::PushLocked(size_t maxRecords, bool all)
{
    // Raised once per push and before any record is built, so all subscribers see the same number.
    // Keys whose security has since been replaced away are skipped.
    for (const auto& [market, code] : m_changed)
        if (PeerSecurity* s = FindSecurity(market, code))
            ++s->pushNumber;
    int sent = 0;
    for (auto& [connection, session] : m_sessions) {
        if (!session.loggedIn || !session.subscribed)
            continue;
        std::vector<std::string> records;
        auto flush = [&] {
            if (records.empty())
                return;
            Answer(connection, ReportPush(session.subscriptionSerial, records));
            sent += int(records.size());
            records.clear();
        };
        for (size_t i = 0; i < session.subscription.size(); ++i) {
            const auto& key = session.subscription[i];
            if (!all && !m_changed.count(key))
                continue;
            PeerSecurity* s = FindSecurity(key.first, key.second);
            if (!s)
                continue;
            int32_t date = m_reportDate ? m_reportDate : FindMarket(key.first)->tradeDate;
            records.push_back(ReportRecord(uint16_t(i), *s, date, m_reportTime));
            // Five changes with a limit of 2 go out as packets of 2, 2 and 1, the last by the
            // flush after the loop. A limit of 0 works as 1.
            if (records.size() >= std::max<size_t>(maxRecords, 1))
                flush();
        }
        flush();
    }
    // Cleared after the last session, since each one checks the same set. Changes that nobody
    // subscribed to are dropped here too.
    m_changed.clear();
    return sent;
}

} // namespace peers
