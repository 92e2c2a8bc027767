/*
 * Keeps sample securities accounts in memory and answers their JSON requests for funds, orders,
 * deals, holdings, order entry, cancelling, history and statements. Serve is the way in: it finds
 * the account, parses the body, reads the members through Args and hands over to one handler,
 * which fills the reply's answer and pushes. A fault noted in Args at any point turns the whole
 * reply into a failure, so handlers change an account only after their last check. Insert fills an
 * order at once against the quote or freezes cash or shares for it, and Delete gives those back.
 * Accounts must be added before they are served.
 */
#include "tests/peers/SecuritiesBook.h"

#include "outside/brennic/WireCodes.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/PeerJsonWriter.h"
#include "tests/peers/TestQuoteServer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace peers {

namespace {
const char kSuccess[] = "成功";
const char kBase[] = "Base";
// Bounds of what a sample account may ask for in one order.
constexpr long long kMaxQty = 100000000;
// A login or password digest is 32 lower-case hex digits.
constexpr size_t kDigestLength = 32;
// Prices within half a thousandth count as equal.
constexpr double kHalfTick = 0.0005;

// Only a new password passes this test; the old one is compared as a whole with the stored digest.
// Upper-case digits are refused, since a digest that differs in case would never compare equal.
bool IsDigest(const std::string& text)
{
    return text.size() == kDigestLength
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Amounts travel as text, rounded by the format: 388.2 becomes "388.20". Text beyond 63 characters
// would be cut.
std::string Num(double value, const char* format = "%.2f")
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The whole text must be a number, so "1.5x" fails. strtod also takes "inf" and "nan", which the
// finite test turns away. The price is written even when the result is false.
bool ParsePrice(const std::string& text, double& price)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    price = std::strtod(text.c_str(), &end);
    return end && !*end && std::isfinite(price) && price > 0;
}
} // namespace

// The members of one request body, read strictly: a member of the wrong
// type is as bad as a missing one. The first fault is kept.
class SecuritiesBook::Args {
public:
    Args(std::string word, const PeerJson& body) : m_word(std::move(word)), m_body(body) {}

    const std::string& Word() const { return m_word; }
    bool Has(const char* key) const { return m_body.Find(key) != nullptr; }
    // The message doubles as the fault flag, so a refusal with an empty text would not count as
    // one.
    bool Failed() const { return !m_message.empty(); }
    const std::string& Message() const { return m_message; }
    const std::string& Protocol() const { return m_protocol; }

    // For a well-formed request that cannot be granted: only the message is set, and the protocol
    // text stays empty, unlike in Malformed.
    void Refuse(const std::string& message)
    {
        if (m_message.empty())
            m_message = message;
    }
    void Malformed(const std::string& key, const char* what)
    {
        // Returning early keeps message and protocol text about the same fault.
        if (!m_message.empty())
            return;
        m_message = "参数错误：" + key;
        m_protocol = "request \"" + m_word + "\": member \"" + key + "\" " + what;
    }
    // A fault yields an empty string, and the caller may go on reading and test Failed once at the
    // end. An empty text in the body is itself accepted.
    std::string Str(const char* key)
    {
        const PeerJson* v = m_body.Find(key);
        if (!v || v->type != PeerJson::Type::String) {
            Malformed(key, v ? "is not a string" : "is missing");
            return {};
        }
        return v->text;
    }
    std::string Choice(const char* key, std::initializer_list<const char*> allowed)
    {
        std::string v = Str(key);
        // After an earlier fault the value goes back unchecked, so callers must test Failed before
        // they rely on it.
        if (Failed())
            return v;
        for (const char* a : allowed)
            if (v == a)
                return v;
        Malformed(key, "has a value outside its codes");
        return {};
    }
    long long Number(const char* key, long long low, long long high)
    {
        const PeerJson* v = m_body.Find(key);
        if (!v || v->type != PeerJson::Type::Number) {
            Malformed(key, v ? "is not a number" : "is missing");
            return 0;
        }
        char* end = nullptr;
        // The number's own text is parsed, so "1.5" and "1e3" stop before their end and are
        // refused. A value too large for long long is clamped by strtoll and then fails the range
        // test.
        long long n = std::strtoll(v->text.c_str(), &end, 10);
        if (!end || *end || n < low || n > high) {
            Malformed(key, "is not a whole number in range");
            return 0;
        }
        return n;
    }
    // A price text with the decimals of its market.
    double PriceOf(const char* key, bool hongKong)
    {
        std::string text = Str(key);
        if (Failed())
            return 0;
        // For "388.200" the dot is at 3 and the size is 7, so 7 - 3 - 1 = 3 decimals, as Hong Kong
        // needs; "388.2" is refused there.
        const size_t dot = text.find('.');
        const size_t decimals = dot == std::string::npos ? 0 : text.size() - dot - 1;
        double price = 0;
        if (!ParsePrice(text, price) || decimals != (hongKong ? 3u : 2u))
            Malformed(key, "is not a price with its market's decimals");
        return price;
    }

private:
    std::string m_word;
    // Held by reference: the parsed body must outlive the reader, as it does in Serve, where it is
    // declared first.
    const PeerJson& m_body;
    std::string m_message, m_protocol;
};

// A cancelled or rejected order has nothing left to trade whatever was matched. A filled one gives
// 0 by the subtraction, since Fill sets matched to qty.
int SecuritiesBook::Order::Outstanding() const
{
    return status == wire::stock_order_status::kCancelled || status == wire::stock_order_status::kPartCancelled
            || status == wire::stock_order_status::kRejected
        ? 0
        : qty - matched;
}

// Holdings and orders point into m_securities, so that list must not grow, shrink or be reordered
// once accounts exist. The quote source may be empty; prices then count as unknown.
SecuritiesBook::SecuritiesBook(std::string prefix, std::vector<Security> securities, QuoteSource quotes)
    : m_prefix(std::move(prefix)), m_securities(std::move(securities)), m_quotes(std::move(quotes))
{
}

SecuritiesBook::~SecuritiesBook() = default;

std::vector<SecuritiesBook::Security> SecuritiesBook::SampleSecurities()
{
    // Each row gives market, market number on the quote server, code, name, currency, lot, price
    // and price step.
    return {
        {"hk", 'H', "00700", "腾讯控股", "HKD", 100, 388.2, 0.2},
        {"hk", 'H', "00005", "汇丰控股", "HKD", 400, 62.5, 0.05},
        {"us", '9', "AAPL", "苹果", "USD", 1, 190.5, 0.01},
        {"us", '9', "MSFT", "微软", "USD", 1, 420.1, 0.01},
        {"sz", 1, "000001", "平安银行", "CNY", 100, 11.2, 0.01},
        {"sh", 0, "600000", "浦发银行", "CNY", 100, 7.52, 0.01},
    };
}

// Turns the securities into markets for the quote server. Only market numbers listed in kMarkets
// are served, so the Shenzhen and Shanghai samples are left out and have no quote.
std::vector<PeerMarket> SecuritiesBook::QuoteMarkets(const std::vector<Security>& securities, int32_t tradeDate)
{
    struct MarketInfo {
        uint8_t id;
        const char* name;
        uint8_t precision;
    };
    // The precisions match the decimals that Price writes: three for Hong Kong, two for the United
    // States.
    static const MarketInfo kMarkets[] = {{'H', "港股", 3}, {'9', "美国股", 2}};
    // Depth of the sample book at each level.
    constexpr float kLevelVolume = 1000;
    std::vector<PeerMarket> out;
    for (const MarketInfo& info : kMarkets) {
        PeerMarket m;
        m.id = info.id;
        m.name = info.name;
        m.tradeDate = tradeDate;
        // Round the clock, so the sample prices tick whenever someone looks.
        m.periods = {PeerPeriod{tradeDate, 0, tradeDate, 235959}};
        for (const Security& sec : securities) {
            if (sec.marketId != info.id)
                continue;
            PeerSecurity s;
            s.code = sec.code;
            s.name = sec.name;
            s.precision = info.precision;
            s.lotSize = uint16_t(sec.lot);
            s.fiveDayVolume = 1.0e6f;
            PeerQuote& q = s.quote;
            const float price = float(sec.price), step = float(sec.step);
            q.prevClose = q.open = q.high = q.low = q.last = price;
            q.priceStep = step;
            // Levels step away from the price: at 388.2 with a step of 0.2 the bids run 388.0 down
            // to 387.2 and the asks 388.4 up to 389.2, with volumes of 1000 to 5000.
            for (size_t i = 0; i < q.bidPrice.size(); ++i) {
                q.bidPrice[i] = price - step * float(i + 1);
                q.askPrice[i] = price + step * float(i + 1);
                q.bidVolume[i] = q.askVolume[i] = kLevelVolume * float(i + 1);
            }
            m.securities.push_back(s);
        }
        // PeerMarket keeps its securities in ascending code order, while the samples list 00700
        // before 00005.
        std::sort(m.securities.begin(), m.securities.end(),
                  [](const PeerSecurity& a, const PeerSecurity& b) { return a.code < b.code; });
        out.push_back(m);
    }
    return out;
}

SecuritiesBook::QuoteSource SecuritiesBook::QuotesOf(const std::vector<Security>& securities,
                                                    const TestQuoteServer& quotes)
{
    // The server is captured by reference and must outlive the returned function; the securities
    // are copied. The function maps the market's text to its number on the server and returns
    // false for a security not in the list.
    return [&quotes, securities](const std::string& market, const std::string& code, PeerQuote& q) {
        for (const Security& s : securities)
            if (s.market == market && s.code == code)
                return quotes.ReadQuote(s.marketId, code, q);
        return false;
    };
}

std::vector<SecuritiesBook::AccountSetup> SecuritiesBook::SampleAccounts()
{
    // The base currency is HKD; a yuan counts 1.1, a US dollar 7.8.
    return {
        {"S50001", "stock1", "证券测试甲", {{"HKD", 1, 1000000}, {"CNY", 1.1, 200000}, {"USD", 7.8, 50000}},
         {{"hk", "00700", 1000, 350}, {"us", "AAPL", 100, 180}}},
        {"S50002", "stock2", "证券测试乙", {{"HKD", 1, 100000}, {"CNY", 1.1, 0}, {"USD", 7.8, 0}},
         {{"hk", "00005", 800, 60}}},
    };
}

void SecuritiesBook::AddAccount(const AccountSetup& setup)
{
    // Adding an id again replaces the account: its orders, deals and changed password are gone.
    Account& a = m_accounts[setup.id];
    a = Account{};
    a.passwordDigest = FuturesBook::Md5Hex(setup.password);
    a.clientName = setup.clientName;
    // The initial amount is given twice, as the starting equity that stays and as the balance that
    // trades change.
    for (const CurrencySetup& c : setup.currencies)
        a.currencies.push_back(Currency{c.code, c.rate, c.initial, c.initial});
    // A holding whose security is not in the book is dropped without notice.
    for (const HoldingSetup& h : setup.holdings)
        if (const Security* s = Find(h.market, h.code))
            a.holdings.push_back(Holding{s, h.qty, 0, h.avgPrice});
}

std::string SecuritiesBook::Prefix() const
{
    return m_prefix;
}

bool SecuritiesBook::HasAccount(const std::string& id) const
{
    return m_accounts.count(id) != 0;
}

// Both sides are digests: the client sends the digest, never the plain text. A successful
// ChangePassword takes effect here at once.
bool SecuritiesBook::CheckPassword(const std::string& id, const std::string& passwordAsSent) const
{
    auto it = m_accounts.find(id);
    return it != m_accounts.end() && it->second.passwordDigest == passwordAsSent;
}

std::string SecuritiesBook::ClientName(const std::string& id) const
{
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? std::string() : it->second.clientName;
}

std::string SecuritiesBook::Success(const std::string& body)
{
    return PeerJsonWriter().Str("errno", "0").Str("message", kSuccess).Raw("body", body).Text();
}

std::string SecuritiesBook::Failure(const std::string& message)
{
    return PeerJsonWriter().Str("errno", "1").Str("message", message).Text();
}

// Formats the time of m_clock, moved back by whole days, in local time. With daysBack 0 it is the
// present moment.
std::string SecuritiesBook::LocalText(const char* format, int daysBack) const
{
    std::tm local{};
    const std::time_t now = m_clock();
    localtime_r(&now, &local);
    // Whole days back by the calendar, the time of day kept; mktime carries
    // the day into the month and year before.
    local.tm_mday -= daysBack;
    // Lets mktime work out whether summer time holds on the target day; keeping today's flag could
    // shift the hour and, near midnight, the date.
    local.tm_isdst = -1;
    const std::time_t then = std::mktime(&local);
    localtime_r(&then, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string SecuritiesBook::Now() const
{
    return LocalText("%Y%m%d%H%M%S");
}

// Type "1" asks for a month, given as yyyymm, and may be this month or the last. Other types ask
// for a day, given as yyyymmdd.
bool SecuritiesBook::IsRecent(const std::string& type, const std::string& date) const
{
    if (type == "1") {
        // Going back as many days as the day of the month always lands on the last day of the
        // month before: from the 15th, 15 days back.
        const std::string month = LocalText("%Y%m");
        // The 1st of this month, less a day: a day of last month.
        const std::string lastMonth = LocalText("%Y%m", std::stoi(LocalText("%d")));
        return date == month || date == lastMonth;
    }
    // Counting starts at 1, so today itself has no statement yet.
    for (int back = 1; back <= kRecentDays; ++back)
        if (date == LocalText("%Y%m%d", back))
            return true;
    return false;
}

// Takes the account as it stands now, whatever date the statement is for. The rows are filled by
// position, so their values must keep the order of the members in SecuritiesPast.
SecuritiesPast::Statement SecuritiesBook::StandingStatement(const Account& a) const
{
    SecuritiesPast::Statement s;
    for (const Currency& c : a.currencies) {
        const std::string balance = Num(c.balance), initial = Num(c.initial), zero = Num(0);
        s.money.push_back({c.code, Num(c.rate, "%.9f"), balance, balance, initial, initial, Num(c.balance - c.frozen),
                           Num(c.closeProfit), zero, Num(c.fees), zero, zero, zero, zero, zero, zero, zero, initial,
                           balance});
    }
    for (const Holding& h : a.holdings) {
        const Security& sec = *h.security;
        // Without a quote the average price stands in, here as in the holdings answer.
        const double last = LastPrice(sec);
        s.positions.push_back({sec.market, sec.code, sec.name, sec.currency, std::to_string(h.qty),
                               Price(sec, h.avgPrice), Price(sec, last > 0 ? last : h.avgPrice), ""});
    }
    return s;
}

// Writes the same number of decimals that PriceOf demands of the client, so a price sent out can
// be sent back.
std::string SecuritiesBook::Price(const Security& s, double price)
{
    return Num(price, s.market == wire::stock_market::kHongKong ? "%.3f" : "%.2f");
}

// The pointer leads into m_securities and serves as the security's identity: HoldingOf compares
// addresses, not codes.
const SecuritiesBook::Security* SecuritiesBook::Find(const std::string& market, const std::string& code) const
{
    for (const Security& s : m_securities)
        if (s.market == market && s.code == code)
            return &s;
    return nullptr;
}

// Null when the account does not keep that currency; callers must allow for it.
SecuritiesBook::Currency* SecuritiesBook::CurrencyOf(Account& a, const std::string& code)
{
    for (Currency& c : a.currencies)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Comparing addresses works because every holding and order got its security from Find. The result
// is valid only until the holdings change.
SecuritiesBook::Holding* SecuritiesBook::HoldingOf(Account& a, const Security& s)
{
    for (Holding& h : a.holdings)
        if (h.security == &s)
            return &h;
    return nullptr;
}

// 0 means no price is known, so callers test for more than 0 before using it.
double SecuritiesBook::LastPrice(const Security& s) const
{
    PeerQuote q;
    return m_quotes && m_quotes(s.market, s.code, q) ? double(q.last) : 0;
}

// One row for each currency, then a total in the base currency. Without quotes the first sample
// account has equities of 1350000 HKD, 200000 CNY and 68000 USD, so the base row shows 1350000 +
// 220000 + 530400 = 2100400.
std::string SecuritiesBook::MoneyBody(const Account& a) const
{
    std::vector<std::string> rows;
    // Equity, available, closed profit and position profit, each converted at the currency's rate.
    double base[4] = {};
    auto row = [](const std::string& code, const std::string& rate, double equity, double available, double frozen,
                   double closeProfit, double positionProfit, double fees, double initial) {
        return PeerJsonWriter()
            .Str("CurrencyNo", code)
            .Str("TradeRate", rate)
            .Str("PreEquity", Num(initial))
            .Str("Equity", Num(equity))
            .Str("Available", Num(available))
            .Str("Senior", "0.00")
            .Str("InSenior", "0.00")
            .Str("CashInValue", "0.00")
            .Str("CashOutValue", "0.00")
            .Str("FrozenCashOut", Num(frozen))
            .Str("Fee", Num(fees))
            .Str("FrozenFee", "0.00")
            .Str("Deposit", "0.00")
            .Str("FrozenDeposit", "0.00")
            .Str("CloseProfit", Num(closeProfit))
            .Str("PositionProfit", Num(positionProfit))
            .Text();
    };
    for (const Currency& c : a.currencies) {
        double value = 0, profit = 0;
        HoldingsValue(a, c, value, profit);
        const double equity = c.balance + value;
        const double available = c.balance - c.frozen;
        rows.push_back(row(c.code, Num(c.rate, "%g"), equity, available, c.frozen, c.closeProfit, profit, c.fees,
                           c.initial));
        base[0] += equity * c.rate;
        base[1] += available * c.rate;
        base[2] += c.closeProfit * c.rate;
        base[3] += profit * c.rate;
    }
    // Frozen cash, fees and starting equity are not summed; the base row carries 0 for them.
    rows.push_back(row(kBase, "1", base[0], base[1], 0, base[2], base[3], 0, 0));
    return PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text();
}

std::string SecuritiesBook::OrderRow(const Order& o) const
{
    const Security& s = *o.security;
    return PeerJsonWriter()
        .Str("Market", s.market)
        .Str("StockCode", s.code)
        .Str("StockName", s.name)
        .Str("OSQty", std::to_string(o.Outstanding()))
        .Str("OrderQty", std::to_string(o.qty))
        .Str("MatchQty", std::to_string(o.matched))
        .Str("StreamId", std::to_string(o.stream))
        .Str("OrderType", o.type)
        .Str("ErrorText", o.errorText)
        .Str("Remark", "")
        .Str("OrderNo", o.id)
        .Str("Currency", s.currency)
        .Str("OrderSide", o.side)
        .Str("InsertTime", o.insertTime)
        .Str("OrderStatus", o.status)
        .Str("OrderPrice", Price(s, o.price))
        .Str("MatchPrice", Price(s, o.matchPrice))
        .Text();
}

// Most of a deal's row is read through its order, so the order must still exist at the same
// address.
std::string SecuritiesBook::DealRow(const Deal& d) const
{
    const Security& s = *d.order->security;
    return PeerJsonWriter()
        .Str("MatchID", std::to_string(d.id))
        .Str("MatchQty", std::to_string(d.qty))
        .Str("Market", s.market)
        .Str("OrderNo", d.order->id)
        .Str("Currency", s.currency)
        .Str("OrderSide", d.order->side)
        .Str("StockCode", s.code)
        .Str("StockName", s.name)
        .Str("MatchTime", d.time)
        .Str("MatchPrice", Price(s, d.price))
        .Text();
}

std::string SecuritiesBook::HoldRow(const Holding& h) const
{
    const Security& s = *h.security;
    const double last = LastPrice(s);
    // With the average price standing in for a missing quote, the position profit comes out as 0.
    // With 1000 shares bought at 350 and a quote of 388.2 it is 38200.00.
    const double price = last > 0 ? last : h.avgPrice;
    return PeerJsonWriter()
        .Str("Qty", std::to_string(h.qty))
        .Str("T1Qty", "0")
        .Str("T2Qty", "0")
        .Str("QtyOnHold", std::to_string(h.frozen))
        .Str("Market", s.market)
        .Str("Currency", s.currency)
        .Str("StockCode", s.code)
        .Str("StockName", s.name)
        .Str("AvgPrice", Price(s, h.avgPrice))
        .Str("NewPrice", Price(s, price))
        .Str("PositionProfit", Num((price - h.avgPrice) * h.qty))
        .Text();
}

// Only holdings in the given currency count, so summing over the currencies counts no holding
// twice. Both results are reset first.
void SecuritiesBook::HoldingsValue(const Account& a, const Currency& c, double& value, double& profit) const
{
    value = 0;
    profit = 0;
    for (const Holding& h : a.holdings)
        if (h.security->currency == c.code) {
            const double last = LastPrice(*h.security);
            const double price = last > 0 ? last : h.avgPrice;
            value += price * h.qty;
            profit += (price - h.avgPrice) * h.qty;
        }
}

std::string SecuritiesBook::MoneyPush(const Account& a, const Currency& c) const
{
    // The figures the funds answer gives for the currency.
    double value = 0, profit = 0;
    HoldingsValue(a, c, value, profit);
    return PeerJsonWriter()
        .Str("Rate", Num(c.rate, "%g"))
        .Str("CurrencyNo", c.code)
        .Str("Fees", Num(c.fees))
        .Str("Senior", "0.00")
        .Str("Deposits", "0.00")
        .Str("InBalance", "0.00")
        .Str("FrozenFees", "0.00")
        .Str("OutBalance", "0.00")
        .Str("InitEquity", Num(c.initial))
        .Str("CloseProfit", Num(c.closeProfit))
        .Str("FrozenBalance", Num(c.frozen))
        .Str("PositionProfit", Num(profit))
        .Str("FrozenDeposits", "0.00")
        .Str("CurBalance", Num(c.balance))
        .Str("CurEquity", Num(c.balance + value))
        .Str("CurAvailable", Num(c.balance - c.frozen))
        .Str("InitBalance", Num(c.initial))
        .Text();
}

// False means the account or the word is unknown, and the reply is left untouched. Any other fault
// still returns true, with a failure as the answer.
bool SecuritiesBook::Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply)
{
    static const char* const kWords[] = {"PushInsert", "Money",       "Order",  "Match",         "Hold",
                                         "OrderInsert", "OrderDelete", "MaxQty", "ChangePassword",
                                         "HisOrder",   "HisMatch",    "SettMoney", "SettDeal", "SettPosition",
                                         "SettInterest"};
    auto it = m_accounts.find(account);
    if (it == m_accounts.end() || std::find(std::begin(kWords), std::end(kWords), word) == std::end(kWords))
        return false;

    reply = Reply{};
    PeerJson json;
    if (!PeerJson::Parse(body, json) || json.type != PeerJson::Type::Object) {
        reply.answer = Failure("请求格式错误");
        return true;
    }
    Account& a = it->second;
    Args in(word, json);
    // The body must name the account it is served for. Str runs before Failed is asked, so a
    // missing member is reported as malformed and not as a mismatch.
    if (in.Str("account_id") != account && !in.Failed())
        in.Refuse("账号不符");
    // Read only to insist that it is present and a string.
    in.Str("session_id");
    if (!in.Failed()) {
        if (word == "PushInsert") {
            in.Str("account_mac");
            reply.answer = Success();
        } else if (word == "Money") {
            reply.answer = Success(MoneyBody(a));
        } else if (word == "Order" || word == "Match" || word == "Hold") {
            std::vector<std::string> rows;
            if (word == "Order")
                for (const Order& o : a.orders)
                    rows.push_back(OrderRow(o));
            else if (word == "Match")
                for (const Deal& d : a.deals)
                    rows.push_back(DealRow(d));
            else
                for (const Holding& h : a.holdings)
                    rows.push_back(HoldRow(h));
            reply.answer = Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text());
        } else if (word == "OrderInsert") {
            Insert(a, in, reply);
        } else if (word == "OrderDelete") {
            Delete(a, in, reply);
        } else if (word == "MaxQty") {
            MaxQty(a, in, reply);
        } else if (word == "HisOrder" || word == "HisMatch") {
            History(account, a, in, reply);
        } else if (word.rfind("Sett", 0) == 0) {
            // Matches the four statement words by their prefix; Settlement tells them apart by the
            // word kept in the reader.
            Settlement(account, in, reply);
        } else {
            // ChangePassword is the only word left here. A word added to kWords needs its own
            // branch above, or it would be treated as a password change.
            std::string old = in.Str("old_password"), fresh = in.Str("new_password");
            if (!in.Failed() && old != a.passwordDigest)
                in.Refuse("ERR001");
            if (!in.Failed() && !IsDigest(fresh))
                in.Refuse("ERR003");
            if (!in.Failed()) {
                a.passwordDigest = fresh;
                reply.answer = Success();
            }
        }
    }
    // Whatever a handler had prepared is thrown away, pushes included. Account changes are not
    // undone, which is why handlers must refuse before they change anything.
    if (in.Failed()) {
        reply.answer = Failure(in.Message());
        reply.pushes.clear();
        reply.protocolError = in.Protocol();
    }
    return true;
}

// Checks the request, books the order, then either fills it whole against the best opposite price
// or leaves it resting with its cash or shares frozen.
void SecuritiesBook::Insert(Account& a, Args& in, Reply& out)
{
    using namespace wire;
    const std::string market = in.Choice("market", {stock_market::kHongKong, stock_market::kShenzhen,
                                                    stock_market::kShanghai, stock_market::kUsa});
    const std::string code = in.Str("stock_code");
    const double price = in.PriceOf("order_price", market == stock_market::kHongKong);
    const std::string side = in.Choice("order_side", {stock_side::kBuy, stock_side::kSell});
    const std::string type = in.Choice("trade_type", {"ELO", "ALO", "AO", "LO", "SLO"});
    const int qty = int(in.Number("order_qty", 1, kMaxQty));
    if (in.Failed())
        return;
    const Security* s = Find(market, code);
    if (!s)
        return in.Refuse("证券代码不存在：" + code);
    // With a lot of 400, an order for 800 passes and one for 600 is refused.
    if (qty % s->lot != 0)
        return in.Refuse("委托数量须为每手股数的整数倍");
    Currency* cash = CurrencyOf(a, s->currency);
    Holding* holding = HoldingOf(a, *s);
    // Cash frozen by resting orders cannot be spent again. With 100000 free, 1600 shares at 62.5
    // cost exactly that and pass; 2000 cost 125000 and are refused.
    if (side == stock_side::kBuy && (!cash || cash->balance - cash->frozen < price * qty))
        return in.Refuse("购买力不足");
    if (side == stock_side::kSell && (!holding || holding->qty - holding->frozen < qty))
        return in.Refuse("可卖数量不足");

    Order o;
    o.id = std::to_string(m_nextOrder++);
    o.security = s;
    o.side = side;
    o.type = type;
    o.status = stock_order_status::kSent;
    o.insertTime = Now();
    o.price = price;
    o.qty = qty;
    a.orders.push_back(o);
    // The booked order, not the local copy, is changed from here on; a deal keeps its address.
    Order& booked = a.orders.back();
    // The row becomes text now, so this push shows the order as sent even if it is filled a moment
    // later.
    out.pushes.push_back({2, OrderRow(booked)});

    PeerQuote q;
    const bool quoted = m_quotes && m_quotes(s->market, s->code, q);
    // The last price stands in when the best level is empty. Without a quote the value is 0 and
    // the order rests.
    const double ask = quoted ? double(q.askPrice[0] > 0 ? q.askPrice[0] : q.last) : 0;
    const double bid = quoted ? double(q.bidPrice[0] > 0 ? q.bidPrice[0] : q.last) : 0;
    // Quotes are floats and may lie a hair off the typed decimals, so half a thousandth of slack
    // lets an equal price trade. The fill is at the quote: a buy at 390.000 against an ask of
    // 388.4 pays 388.4.
    if (side == stock_side::kBuy && ask > 0 && price >= ask - kHalfTick) {
        Fill(a, booked, ask, out.pushes);
    } else if (side == stock_side::kSell && bid > 0 && price <= bid + kHalfTick) {
        Fill(a, booked, bid, out.pushes);
    } else if (side == stock_side::kBuy) {
        // Kept with the order so that Delete can release exactly this amount.
        booked.frozenCash = price * qty;
        cash->frozen += booked.frozenCash;
        out.pushes.push_back({1, MoneyPush(a, *cash)});
    } else {
        holding->frozen += qty;
    }
    out.answer = Success(PeerJsonWriter().Str("order_id", booked.id).Text());
}

// Trades all that is left of the order at one price and pushes the order, the deal and the funds,
// in that order. It releases nothing frozen, since Insert calls it before freezing; a caller
// filling a resting order would have to release that first.
void SecuritiesBook::Fill(Account& a, Order& o, double price, std::vector<Push>& pushes)
{
    const Security& s = *o.security;
    const int qty = o.qty - o.matched;
    o.matched = o.qty;
    o.matchPrice = price;
    o.status = wire::stock_order_status::kFilled;
    ++o.stream;
    pushes.push_back({2, OrderRow(o)});

    Deal d;
    d.id = m_nextDeal++;
    // The deal keeps a pointer, so the orders must be held in a container that does not move them
    // as it grows.
    d.order = &o;
    d.qty = qty;
    d.price = price;
    d.time = Now();
    a.deals.push_back(d);
    pushes.push_back({3, DealRow(a.deals.back())});

    Currency* cash = CurrencyOf(a, s.currency);
    Holding* holding = HoldingOf(a, s);
    if (o.side == wire::stock_side::kBuy) {
        if (cash)
            cash->balance -= price * qty;
        if (holding) {
            // The average is weighted by quantity and must be worked out before the quantity
            // changes: 1000 at 350 plus 1000 at 388.4 give 369.2.
            holding->avgPrice = (holding->avgPrice * holding->qty + price * qty) / (holding->qty + qty);
            holding->qty += qty;
        } else {
            a.holdings.push_back(Holding{&s, qty, 0, price});
        }
    } else if (holding) {
        if (cash) {
            cash->balance += price * qty;
            // A sale leaves the average price alone: 100 shares sold at 388 with an average of 350
            // add 3800 of closed profit.
            cash->closeProfit += (price - holding->avgPrice) * qty;
        }
        holding->qty -= qty;
        // An emptied holding is removed, its index found from its address. The pointer is dead
        // afterwards, so this comes after its last use.
        if (holding->qty <= 0)
            a.holdings.erase(a.holdings.begin() + (holding - a.holdings.data()));
    }
    // Comes last, because the equity in this push is computed from the updated holdings.
    if (cash)
        pushes.push_back({1, MoneyPush(a, *cash)});
}

// The members about the order must be present with the right types, but the order is found by its
// id alone.
void SecuritiesBook::Delete(Account& a, Args& in, Reply& out)
{
    in.Str("market");
    in.Str("stock_code");
    in.Str("order_price");
    in.Str("order_side");
    in.Str("trade_type");
    in.Number("order_qty", 0, kMaxQty);
    const std::string id = in.Str("order_id");
    if (in.Failed())
        return;
    auto found = std::find_if(a.orders.begin(), a.orders.end(), [&](const Order& o) { return o.id == id; });
    // Nothing outstanding means filled, cancelled or rejected, so a second cancel of the same
    // order is refused.
    if (found == a.orders.end() || found->Outstanding() <= 0)
        return in.Refuse("委托不存在或已结束：" + id);
    Order& o = *found;
    // Taken before the status changes, since Outstanding gives 0 once the order is cancelled.
    const int rest = o.Outstanding();
    o.status = o.matched > 0 ? wire::stock_order_status::kPartCancelled : wire::stock_order_status::kCancelled;
    ++o.stream;
    Currency* cash = CurrencyOf(a, o.security->currency);
    if (o.side == wire::stock_side::kBuy && cash) {
        // Floored at 0, as adding and subtracting several amounts in floating point can leave a
        // tiny negative rest.
        cash->frozen = std::max(cash->frozen - o.frozenCash, 0.0);
        o.frozenCash = 0;
    } else if (Holding* holding = HoldingOf(a, *o.security)) {
        holding->frozen = std::max(holding->frozen - rest, 0);
    }
    out.pushes.push_back({2, OrderRow(o)});
    if (cash)
        out.pushes.push_back({1, MoneyPush(a, *cash)});
    out.answer = Success(PeerJsonWriter().Str("order_id", id).Text());
}

// The most the account can buy at a price, or sell, right now. Cash and shares frozen by resting
// orders do not count.
void SecuritiesBook::MaxQty(Account& a, Args& in, Reply& out)
{
    const std::string market = in.Str("market");
    const std::string code = in.Str("stock_code");
    const std::string side = in.Choice("order_side", {wire::stock_side::kBuy, wire::stock_side::kSell});
    const bool buy = side == wire::stock_side::kBuy;
    // A buy must bring a price and a sell must not, so the two flags have to agree; the text tells
    // which way they differ.
    if (!in.Failed() && buy != in.Has("order_price"))
        in.Malformed("order_price", buy ? "is missing" : "comes with a sell");
    const double price = buy && !in.Failed() ? in.PriceOf("order_price", market == wire::stock_market::kHongKong) : 0;
    if (in.Failed())
        return;
    const Security* s = Find(market, code);
    if (!s)
        return in.Refuse("证券代码不存在：" + code);
    long long most = 0;
    if (buy) {
        const Currency* cash = CurrencyOf(a, s->currency);
        // Rounded down to whole lots: 100000 at 62.5 buys 1600 shares, which is 4 lots of 400. At
        // 388.2 and a lot of 100, 1000000 allows 25 lots, or 2500 shares.
        if (cash && price > 0)
            most = (long long)(std::floor((cash->balance - cash->frozen) / price / s->lot)) * s->lot;
    } else if (const Holding* holding = HoldingOf(a, *s)) {
        // A sell is not rounded to lots; Insert still refuses a quantity that is not a multiple of
        // the lot.
        most = holding->qty - holding->frozen;
    }
    out.answer = Success(PeerJsonWriter().Str("max_qty", std::to_string(std::max(most, 0LL))).Text());
}

// Turns today's orders or deals into history rows and passes them to m_past with the account and
// the date range, so one answer can hold today and the days before.
void SecuritiesBook::History(const std::string& account, const Account& a, Args& in, Reply& out)
{
    const std::string begin = in.Str("begin_date");
    const std::string end = in.Str("end_date");
    if (!in.Failed() && !SecuritiesPast::IsDate(begin))
        in.Malformed("begin_date", "is not YYYYMMDD");
    if (!in.Failed() && !SecuritiesPast::IsDate(end))
        in.Malformed("end_date", "is not YYYYMMDD");
    if (in.Failed())
        return;
    std::vector<std::string> rows;
    if (in.Word() == "HisOrder") {
        std::vector<SecuritiesPast::HisOrder> today;
        for (const Order& o : a.orders) {
            const Security& s = *o.security;
            // Filled by position: the values must follow the order of the members of HisOrder.
            // Prices and quantities are already text here.
            today.push_back({o.id, s.market, s.code, s.name, o.type, o.side, Price(s, o.price), std::to_string(o.qty),
                             Price(s, o.matchPrice), std::to_string(o.matched), o.status, o.insertTime, s.currency,
                             o.errorText});
        }
        rows = m_past.OrderRows(account, today, begin, end);
    } else {
        std::vector<SecuritiesPast::HisDeal> today;
        for (const Deal& d : a.deals) {
            const Security& s = *d.order->security;
            // The last value is the deal's amount: 100 shares at 388.4 give 38840.00.
            today.push_back({std::to_string(d.id), std::to_string(d.qty), s.market, d.order->id, s.currency,
                             d.order->side, s.code, s.name, d.time, Price(s, d.price), "0.00", Num(d.price * d.qty)});
        }
        rows = m_past.DealRows(account, today, begin, end);
    }
    out.answer = Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text());
}

// The word picks the section of the statement, and the type a day ("0") or a month ("1"). A stored
// statement is used first; only for a recent date is a missing one made from the account as it
// stands.
void SecuritiesBook::Settlement(const std::string& account, Args& in, Reply& out)
{
    const std::string date = in.Str("date");
    const std::string type = in.Choice("type", {"0", "1"});
    if (in.Failed())
        return;
    std::vector<std::string> rows;
    if (!m_past.StatementRows(account, in.Word(), type, date, rows)) {
        auto it = m_accounts.find(account);
        if (it == m_accounts.end() || !IsRecent(type, date))
            return in.Refuse("没有" + date + (type == "0" ? "的日结单" : "的月结单"));
        // Made once, at the statement's first section, and kept.
        m_past.SetStatement(account, type, date, StandingStatement(it->second));
        // Read back from the stored statement, so sections asked for later agree with this one
        // even if the account trades in between.
        m_past.StatementRows(account, in.Word(), type, date, rows);
    }
    out.answer = Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text());
}

} // namespace peers
