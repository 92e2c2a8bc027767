/*
 * Plays the server side of stock accounts kept in memory: it checks a request's body, works it
 * against the account and answers in JSON. Serve is the way in; it finds the account, has Args
 * read the members strictly, and passes the request to an order method or to Lists. A working
 * order reserves cash or shares through Hold, is matched against the quote source by TryFill, and
 * leaves a step in the account's details at each change. Since Hold computes the reserve from the
 * order's present price and open quantity, the old reserve must be released before any of these
 * change and the new one taken after. The list answers read the same balances, holdings and
 * orders, so they show the effect at once.
 */
#include "tests/peers/HkBook.h"

#include "outside/brennic/WireCodes.h"
#include "tests/peers/PeerJsonWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace peers {

namespace {
const char kPrefix[] = "DXR/";
const char kSuccess[] = "成功";
// Bounds of one order of a sample account.
constexpr long long kMaxShares = 100000000;
// An exclusive bound: a price must be below it, while a quantity may equal kMaxShares.
constexpr double kMaxPrice = 1000000;

namespace st = wire::stock_order_status;

// The members every command begins with, and those of each command after
// them, in the order a client sends them.
const std::vector<std::string> kAccountMembers = {"account_id", "session_id"};
// Shared by the commands that ask for a span of dates.
const std::vector<std::string> kSpanMembers = {"begin_date", "end_date"};
// Also the start of a change or cancel request, to which Serve appends order_id.
const std::vector<std::string> kOrderMembers = {"market",     "stock_code", "order_price",
                                                "order_side", "trade_type", "order_qty"};

std::string Num(double v, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Refuses empty text, signs, spaces and decimal points, so "-5" and "1.5" do not pass as
// quantities.
bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A price in thousandths: a typed "400.200" and a quote's float 400.2f
// stand on the same price.
long long Mills(double price)
{
    // The float 400.2f is about 400.200012; both it and the typed price round to 400200 and
    // compare equal.
    return std::llround(price * 1000);
}

bool Working(const std::string& status)
{
    // The states in which an order still has open quantity; in any other state it holds nothing
    // and can be neither changed nor cancelled.
    return status == st::kSent || status == st::kPartFilled;
}
} // namespace

// The members of one request body, read strictly: exactly the members of
// the command, in order, every one a string.
class HkBook::Args {
public:
    // Stops at the first thing wrong and keeps its text. Serve checks Failed before using the
    // values, so the order methods can rely on each expected member being present as a string.
    Args(const std::string& word, const std::string& body, const std::vector<std::string>& extra)
    {
        std::vector<std::string> want = kAccountMembers;
        want.insert(want.end(), extra.begin(), extra.end());
        if (!PeerJson::Parse(body, m_json) || m_json.type != PeerJson::Type::Object) {
            Fail("request \"" + word + "\": body is not a JSON object");
            return;
        }
        // The comparison covers the order as well as the names: a body with session_id ahead of
        // account_id is refused.
        if (m_json.Keys() != want) {
            Fail("request \"" + word + "\": members not as expected: " + body);
            return;
        }
        for (const auto& [key, value] : m_json.members)
            if (value.type != PeerJson::Type::String) {
                Fail("request \"" + word + "\": member \"" + key + "\" is not a string");
                return;
            }
    }
    // An empty text means success, so each failure must set a text that is not empty.
    bool Failed() const { return !m_protocol.empty(); }
    const std::string& Protocol() const { return m_protocol; }
    std::string Str(const char* key) const { return m_json.Str(key); }

private:
    void Fail(const std::string& what) { m_protocol = what; }
    PeerJson m_json;
    std::string m_protocol;
};

HkBook::HkBook(QuoteSource quotes) : m_quotes(std::move(quotes)) {}
HkBook::~HkBook() = default;

std::vector<HkBook::AccountSetup> HkBook::SampleAccounts()
{
    return {{"H20001", "hkcash1", "港股现金户", "1"}, {"H20002", "hkcredit2", "港股信用户", "2"}};
}

// Gives the account its starting cash, holdings and old orders. Credit accounts, type "2", start
// with more HKD than cash accounts.
void HkBook::AddAccount(const AccountSetup& setup)
{
    Account a;
    a.setup = setup;
    const bool credit = setup.accountType == "2";
    // HKD must stay first, because the "Money" answer reports the first currency alone.
    a.currencies = {{"HKD", 1, 1000000, credit ? 1500000.0 : 1000000.0, 0, 0, 0, 0},
                    {"USD", 7.8, 50000, 50000, 0, 0, 0, 0},
                    {"CNY", 1.08, 200000, 200000, 0, 0, 0, 0}};
    a.holdings = {{"hk", "00700", "腾讯控股", "HKD", 1000, 200, 300, 100, 50, 0, 320.2, 330.0},
                  {"sh", "600000", "浦发银行", "CNY", 5000, 0, 0, 0, 0, 0, 7.5, 7.6},
                  {"us", "AAPL", "苹果", "USD", 100, 0, 0, 0, 0, 0, 150, 180}};
    // One order filled yesterday and two of the month before, for the
    // history lists.
    a.history = {{"H0901", "20261201093000", "hk", "00700", "腾讯控股", wire::stock_side::kBuy, "LO", st::kFilled,
                  "HKD", "", 320.2, 320.2, 1000, 1000},
                 {"H0902", "20261210140512", "sh", "600000", "浦发银行", wire::stock_side::kBuy, "LO", st::kFilled,
                  "CNY", "", 7.5, 7.5, 5000, 5000},
                 {"H0903", "20261216100000", "hk", "00700", "腾讯控股", wire::stock_side::kSell, "ELO",
                  st::kCancelled, "HKD", "", 400, 0, 200, 0}};
    SeedSamples(a);
    // An account already kept under this id is replaced together with its orders.
    m_accounts[setup.id] = std::move(a);
}

// A fixed stamp makes the times in answers repeatable; an empty one returns to the local clock.
void HkBook::SetClock(const std::string& stamp)
{
    m_clock = stamp;
}

std::string HkBook::Prefix() const
{
    return kPrefix;
}

bool HkBook::HasAccount(const std::string& id) const
{
    return m_accounts.count(id) != 0;
}

// Compares the password in the form it was sent, without transforming it; an unknown account is
// simply a mismatch.
bool HkBook::CheckPassword(const std::string& id, const std::string& passwordAsSent) const
{
    auto it = m_accounts.find(id);
    return it != m_accounts.end() && it->second.setup.password == passwordAsSent;
}

std::string HkBook::ClientName(const std::string& id) const
{
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? std::string() : it->second.setup.clientName;
}

// An unknown account is told as type "1", not as an error.
std::string HkBook::AccountType(const std::string& id) const
{
    auto it = m_accounts.find(id);
    return it == m_accounts.end() ? std::string("1") : it->second.setup.accountType;
}

// The stamp has 14 digits without separators, such as "20261217093000", the same form as the
// sample history. A fixed clock is returned exactly as it was set.
std::string HkBook::Now() const
{
    if (!m_clock.empty())
        return m_clock;
    std::time_t t = std::time(nullptr);
    std::tm local {};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

// The body goes in unquoted, so it must already be finished JSON.
std::string HkBook::Success(const std::string& body)
{
    return PeerJsonWriter().Str("errno", "0").Str("message", kSuccess).Raw("body", body).Text();
}

std::string HkBook::Failure(const std::string& message)
{
    return PeerJsonWriter().Str("errno", "1").Str("message", message).Text();
}

// Every market other than the US and Hong Kong falls to CNY, unknown ones included, so a result
// here does not prove the market is valid. The pointer refers into the account's own list.
HkBook::Currency* HkBook::CurrencyOf(Account& a, const std::string& market)
{
    const char* code = market == wire::stock_market::kUsa ? "USD"
        : market == wire::stock_market::kHongKong         ? "HKD"
                                                          : "CNY";
    for (Currency& c : a.currencies)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Null when the account has no such security. The pointer goes stale once a holding is added, as
// the vector may move.
HkBook::Holding* HkBook::HoldingOf(Account& a, const std::string& market, const std::string& code)
{
    for (Holding& h : a.holdings)
        if (h.market == market && h.code == code)
            return &h;
    return nullptr;
}

// True means the reply is filled, be it with a refusal; false means the account or the word is not
// known here. The word first decides which members the body must have, and only a body that passes
// is worked.
bool HkBook::Serve(const std::string& account, const std::string& word, const std::string& body, Reply& reply)
{
    auto it = m_accounts.find(account);
    if (it == m_accounts.end())
        return false;
    Account& a = it->second;
    std::vector<std::string> extra;
    if (word == "OrderInsert")
        extra = kOrderMembers;
    else if (word == "OrderModify" || word == "OrderDelete") {
        extra = kOrderMembers;
        extra.push_back("order_id");
    } else if (word == "HisMatch" || word == "HisOrder" || word == "EipoList")
        extra = kSpanMembers;
    else if (word == "Details")
        extra = {"order_id"};
    else if (word == "MaxQty")
        extra = {"market", "order_price"};
    Args in(word, body, extra);
    if (in.Failed()) {
        // The exact mismatch goes into protocolError, while the answer itself carries just a
        // general message.
        reply.protocolError = in.Protocol();
        reply.answer = Failure("参数错误");
        return true;
    }
    if (word == "OrderInsert") {
        Place(a, in, reply);
        return true;
    }
    if (word == "OrderModify") {
        Modify(a, in, reply);
        return true;
    }
    if (word == "OrderDelete") {
        Change(a, in, reply, word == "OrderDelete");
        return true;
    }
    if (word == "MaxQty") {
        reply.answer = MaxQty(a, in);
        return true;
    }
    // Words that are not order commands are left to Lists, which reports through known whether it
    // has an answer.
    bool known = false;
    std::string answer = Lists(a, word, in, known);
    if (!known)
        return false;
    reply.answer = answer;
    return true;
}

// Validates, reserves, records and tries to fill a new order, in that sequence. Each refusal
// returns before the account is touched.
void HkBook::Place(Account& a, Args& in, Reply& out)
{
    const std::string market = in.Str("market"), code = in.Str("stock_code"), side = in.Str("order_side"),
                      type = in.Str("trade_type"), priceText = in.Str("order_price"), qtyText = in.Str("order_qty");
    const double price = std::atof(priceText.c_str());
    // Fewer than ten digits keeps the value well inside the range of a long long. Anything else
    // becomes -1, which the quantity check below refuses.
    const long long qty = AllDigits(qtyText) && qtyText.size() < 10 ? std::atoll(qtyText.c_str()) : -1;
    const auto& types = wire::stock_trade_type::kByCode;
    const bool knownType = std::find_if(std::begin(types), std::end(types),
                                        [&](const char* t) { return type == t; }) != std::end(types);
    // The names are checked one by one because CurrencyOf answers CNY for an unknown market.
    if (!CurrencyOf(a, market) || (market != "hk" && market != "sz" && market != "sh" && market != "us")) {
        out.answer = Failure("市场代码错误");
        return;
    }
    if ((side != wire::stock_side::kBuy && side != wire::stock_side::kSell) || !knownType) {
        out.answer = Failure("委托类别错误");
        return;
    }
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. A
    // price of zero, which is also what unreadable text gives, passes only for type "AO".
    if (qty <= 0 || qty > kMaxShares || !(price >= 0 && price < kMaxPrice) || (price == 0 && type != "AO")) {
        out.answer = Failure("委托价格或数量错误");
        return;
    }
    Order o;
    // With nextOrder at 1 the id is "H10001"; five digits keep it apart from the "H0901" style of
    // the sample history.
    o.id = "H" + std::to_string(10000 + a.nextOrder);
    o.dateTime = Now();
    o.market = market;
    o.code = code;
    Holding* held = HoldingOf(a, market, code);
    o.name = held ? held->name : code;
    o.side = side;
    o.type = type;
    o.status = st::kSent;
    o.ccy = CurrencyOf(a, market)->code;
    o.price = price;
    o.qty = qty;
    if (side == wire::stock_side::kSell) {
        // Shares bought but not yet settled may be sold, less what is held or frozen. With qty
        // 1000, onHold 100, freeze 50, dtdc 0, t1 200 and t2 300, a Hong Kong holding can sell
        // 1350; in "sh" or "sz" the t2 part does not count and 1050 remain.
        const long long sellable = held ? held->qty - held->onHold - held->freeze + held->dtdc + held->t1
                + (market == "sz" || market == "sh" ? 0 : held->t2)
                                        : 0;
        if (qty > sellable) {
            out.answer = Failure("可卖数量不足");
            return;
        }
    } else if (price * double(qty) > CurrencyOf(a, market)->available) {
        // An order costing exactly the available cash is accepted; one costing more ends here.
        out.answer = Failure("可用资金不足");
        return;
    }
    // Counted up only now, so a refused order uses no id.
    ++a.nextOrder;
    // The reserve must be taken before TryFill, which begins by releasing it. The order is stored
    // last because these calls work on the local copy, and the stored one then has its final
    // state.
    Hold(a, o, 1);
    NoteDetail(a, o, o.price);
    TryFill(a, o);
    a.orders.push_back(o);
    out.answer = Success(PeerJsonWriter().Str("order_id", o.id).Text());
}

void HkBook::Change(Account& a, Args& in, Reply& out, bool cancel)
{
    const std::string id = in.Str("order_id");
    auto it = std::find_if(a.orders.begin(), a.orders.end(), [&](const Order& o) { return o.id == id; });
    if (it == a.orders.end()) {
        out.answer = Failure("委托不存在");
        return;
    }
    Order& o = *it;
    if (!Working(o.status)) {
        out.answer = Failure(cancel ? "委托不可撤" : "委托不可改");
        return;
    }
    // Gives back what the open quantity reserved. This has to come before the status change and
    // applies to the unfilled part alone.
    Hold(a, o, -1);
    if (cancel) {
        // An order that had partly filled keeps that fact in its status; the filled shares and
        // their cash stay as booked.
        o.status = o.filled ? st::kPartCancelled : st::kCancelled;
        // The status is no longer a working one by now, so the step is noted with nothing
        // outstanding.
        NoteDetail(a, o, o.price);
    } else {
        const std::string priceText = in.Str("order_price"), qtyText = in.Str("order_qty");
        const double price = std::atof(priceText.c_str());
        const long long qty = AllDigits(qtyText) && qtyText.size() < 10 ? std::atoll(qtyText.c_str()) : -1;
        if (qty <= o.filled || qty > kMaxShares || !(price > 0 && price < kMaxPrice)) {
            Hold(a, o, 1);
            out.answer = Failure("委托价格或数量错误");
            return;
        }
        o.price = price;
        o.qty = qty;
        Hold(a, o, 1);
        NoteDetail(a, o, o.price);
        TryFill(a, o);
    }
    out.answer = Success(PeerJsonWriter().Str("order_id", o.id).Text());
}

// A change of a working order's price and quantity; the security, the side
// and the order type are the order's own and cannot change. The new
// quantity must stay above what has filled; an order that crosses now fills.
void HkBook::Modify(Account& a, Args& in, Reply& out)
{
    const std::string id = in.Str("order_id");
    auto it = std::find_if(a.orders.begin(), a.orders.end(), [&](const Order& o) { return o.id == id; });
    if (it == a.orders.end()) {
        out.answer = Failure("委托不存在");
        return;
    }
    Order& o = *it;
    if (!Working(o.status)) {
        out.answer = Failure("委托不可改");
        return;
    }
    // The request repeats the order's own fields, and any difference refuses it; they are compared
    // as text with what Place stored.
    if (in.Str("market") != o.market || in.Str("stock_code") != o.code || in.Str("order_side") != o.side
        || in.Str("trade_type") != o.type) {
        out.answer = Failure("改单不可更改证券、方向或类型");
        return;
    }
    const std::string priceText = in.Str("order_price"), qtyText = in.Str("order_qty");
    const double price = std::atof(priceText.c_str());
    const long long qty = AllDigits(qtyText) && qtyText.size() < 10 ? std::atoll(qtyText.c_str()) : -1;
    // A price of zero is refused here whatever the type, unlike in Place. All checks come before
    // the reserve is touched, so a refusal leaves the order and the balances as they were.
    if (qty <= o.filled || qty > kMaxShares || !(price > 0 && price < kMaxPrice)) {
        out.answer = Failure("委托价格或数量错误");
        return;
    }
    // The old reserve is computed from the old price and quantity, so it must go before they are
    // overwritten. A buy of 100 at 400 raised to 200 at 390 releases 40000 and then reserves
    // 78000.
    Hold(a, o, -1);
    o.price = price;
    o.qty = qty;
    Hold(a, o, 1);
    // Noted before the fill attempt, so an order that crosses at once shows the change and the
    // fill as two steps.
    NoteDetail(a, o, o.price);
    TryFill(a, o);
    out.answer = Success(PeerJsonWriter().Str("order_id", o.id).Text());
}

// The most shares the account's cash in the market's currency buys at the price.
std::string HkBook::MaxQty(Account& a, Args& in)
{
    const double price = std::atof(in.Str("order_price").c_str());
    const Currency* c = CurrencyOf(a, in.Str("market"));
    // Rounds down to whole shares, not to board lots: 1000000 at 320.2 gives 3123. Negative cash,
    // or a price that is zero or unreadable, gives 0.
    const long long most = c && price > 0 ? (long long)std::floor(std::max(0.0, c->available) / price) : 0;
    return Success(PeerJsonWriter().Str("max_num", std::to_string(most)).Text());
}

// Cash held for a working buy, shares for a working sell (sign -1 releases).
void HkBook::Hold(Account& a, const Order& o, int sign)
{
    // Only the unfilled part is reserved, so a release must use the same price, quantity and
    // filled count as the reserve did.
    const long long open = o.qty - o.filled;
    if (o.side == wire::stock_side::kBuy) {
        if (Currency* c = CurrencyOf(a, o.market)) {
            // Cash moves between two fields and their sum stays the same: a buy of 100 at 320
            // lowers available by 32000 and raises onHold by as much.
            c->onHold += sign * o.price * double(open);
            c->available -= sign * o.price * double(open);
        }
    } else if (Holding* h = HoldingOf(a, o.market, o.code)) {
        // The share count itself stays until the fill; only the part that can be sold again
        // shrinks.
        h->onHold += sign * open;
    }
}

// Fills the whole open quantity at one price or leaves the order working. Without a quote source,
// or when it has no quote, nothing changes.
void HkBook::TryFill(Account& a, Order& o)
{
    PeerQuote q;
    if (!m_quotes || !m_quotes(o.market, o.code, q))
        return;
    const bool buy = o.side == wire::stock_side::kBuy;
    // Stays zero when the order does not cross. An "AO" order takes the last price without looking
    // at its own; a limit buy needs to reach the ask and a limit sell the bid, and the fill is at
    // the quoted price, not at the limit.
    double at = 0;
    if (o.type == "AO")
        at = q.last;
    else if (buy && q.askPrice[0] > 0 && Mills(o.price) >= Mills(q.askPrice[0]))
        at = q.askPrice[0];
    else if (!buy && q.bidPrice[0] > 0 && Mills(o.price) <= Mills(q.bidPrice[0]))
        at = q.bidPrice[0];
    if (!(at > 0))
        return;
    // The reserve was taken at the limit price and the cash moves at the fill price, so it is
    // released in full first. A buy of 100 with limit 400 at an ask of 399.8 gets 40000 back and
    // pays 39980.
    Hold(a, o, -1);
    const long long qty = o.qty - o.filled;
    const double amount = at * double(qty);
    Currency* c = CurrencyOf(a, o.market);
    Holding* h = HoldingOf(a, o.market, o.code);
    if (buy) {
        c->available -= amount;
        c->todayBuy += amount;
        if (!h) {
            // The new holding starts with no shares, so the average below comes out as the fill
            // price. The pointer is taken again because it was null before the insertion.
            a.holdings.push_back({o.market, o.code, o.name, o.ccy, 0, 0, 0, 0, 0, 0, at, at});
            h = &a.holdings.back();
        }
        // Must be computed before the quantity grows. 1000 shares at 320 plus 1000 at 330 average
        // 325. A sell leaves the average price alone.
        h->avgPrice = (h->avgPrice * double(h->qty) + amount) / double(h->qty + qty);
        h->qty += qty;
    } else {
        c->available += amount;
        c->todaySell += amount;
        if (h)
            h->qty -= qty;
    }
    // A single fill completes the order, so its price is the average. The filled count changes
    // only after the release and the amounts that depend on it.
    o.avgPrice = at;
    o.filled = o.qty;
    o.status = st::kFilled;
    NoteDetail(a, o, at);
}

// ---- Order details -------------------------------------------------------

void HkBook::NoteDetail(Account& a, const Order& o, double price) const
{
    // The price is passed apart from the order so that a fill records the price it was done at and
    // other steps the order's limit. The first step of an order creates its list.
    a.details[o.id].push_back({Now(), o.status, price, o.qty, o.filled, Working(o.status) ? o.qty - o.filled : 0});
}

// One row per step of the order, oldest first; an order of the history
// lists, booked before the server kept steps, tells its last state.
std::string HkBook::Details(const Account& a, const std::string& orderId) const
{
    std::vector<std::string> rows;
    // Order fields such as side and type come from the order, while time, price, quantities and
    // status come from the step, so an older row keeps the state of its moment.
    auto row = [&](const Order& o, const Detail& d, size_t seq) {
        return PeerJsonWriter()
            .Str("OrderID", o.id)
            .Str("SubSeqid", std::to_string(seq))
            .Str("AccountID", a.setup.id)
            .Str("DateTime", d.dateTime)
            .Str("StockCode", o.code)
            .Str("StockName", o.name)
            .Str("OrderSide", o.side)
            .Str("Price", Num(d.price, 3))
            .Str("OrderQty", std::to_string(d.qty))
            .Str("FilledQty", std::to_string(d.filled))
            .Str("OSQty", std::to_string(d.outstanding))
            .Str("OrderStatus", d.status)
            .Str("HostMessage", o.message)
            .Str("CorrBroker", "")
            .Str("HKEXOrderType", o.type)
            .Str("Market", o.market)
            .Text();
    };
    for (const auto* orders : {&a.orders, &a.history})
        for (const Order& o : *orders) {
            if (o.id != orderId)
                continue;
            auto steps = a.details.find(o.id);
            if (steps == a.details.end()) {
                // A single row, numbered 1, is built from the order itself with nothing
                // outstanding.
                rows.push_back(row(o, {o.dateTime, o.status, o.price, o.qty, o.filled, 0}, 1));
                continue;
            }
            for (size_t i = 0; i < steps->second.size(); ++i)
                rows.push_back(row(o, steps->second[i], i + 1));
        }
    // An id that matches no order gives an empty list, not a failure.
    return Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text());
}

// One row serves both the order list and the match list. The unfilled quantity is told only while
// the order works; once it is cancelled, OSQty is 0 although it never filled.
std::string HkBook::OrderRow(const Account& a, const Order& o) const
{
    // NetAmount is the average fill price times the filled shares, so it is zero before a fill.
    // OrderisCancel becomes "1" for any order no longer working, a filled one included.
    return PeerJsonWriter()
        .Str("OrderID", o.id)
        .Str("AccountID", a.setup.id)
        .Str("DateTime", o.dateTime)
        .Str("Market", o.market)
        .Str("StockCode", o.code)
        .Str("StockName", o.name)
        .Str("OrderSide", o.side)
        .Str("OrderPrice", Num(o.price, 3))
        .Str("OrderQty", std::to_string(o.qty))
        .Str("FilledQty", std::to_string(o.filled))
        .Str("OSQty", std::to_string(Working(o.status) ? o.qty - o.filled : 0))
        .Str("OrderStatus", o.status)
        .Str("HostMessage", o.message)
        .Str("NetAmount", Num(o.avgPrice * double(o.filled)))
        .Str("CorrBroker", "")
        .Str("OrderType", o.type)
        .Str("HKExShortSell", "N")
        .Str("AveragePrice", Num(o.avgPrice, 3))
        .Str("CCY", o.ccy)
        .Str("ClientReferenceID", "")
        .Str("DepositCharge", "0.00")
        .Str("Otherfees", "0.00")
        .Str("CommissionCharge", "0.00")
        .Str("OrderisCancel", Working(o.status) ? "0" : "1")
        .Str("NewPrice", Num(o.price, 3))
        .Str("NewQty", std::to_string(o.qty))
        .Str("TransferFee", "0.00")
        .Str("TotalFilledQty", std::to_string(o.filled))
        .Str("OrderChannel", "Internet")
        .Str("GroupID", "")
        .Str("SettlementCCY", o.ccy)
        .Text();
}

std::string HkBook::Lists(Account& a, const std::string& word, Args& in, bool& known)
{
    // Assumed known from the start, so that each branch can simply return; only the fall-through
    // at the end takes it back.
    known = true;
    auto list = [](const std::vector<std::string>& rows) {
        return Success(PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text());
    };
    if (IsHistoryWord(word))
        return HistoryAnswer(a, word, in.Str("begin_date"), in.Str("end_date"));
    std::vector<std::string> rows;
    if (word == "Money") {
        // Only the first currency, HKD, is told here; "MoneyEx" has a row for each.
        const Currency& c = a.currencies.front();
        PeerJsonWriter w;
        // CashBalance adds the reserve back to the available cash, so placing an order does not
        // change it while AvailableBalance drops.
        const std::pair<const char*, std::string> fields[] = {
            {"AvailableBalance", Num(c.available)}, {"CashOnHold", Num(c.onHold)}, {"TodayBuy", Num(c.todayBuy)},
            {"TodaySell", Num(c.todaySell)}, {"DueToday", "0.00"}, {"DueTomorrow", "0.00"},
            {"CreditLimit", a.setup.accountType == "2" ? "500000.00" : "0.00"}, {"MaxExposure", "0.00"},
            {"MarginableValue", "0.00"}, {"CommissionValue", "0.00"}, {"Currency", c.code},
            {"PurchasingPower", Num(c.available)}, {"LoanValue", "0.00"}, {"SalesProceed", "0.00"},
            {"Accrued", "0.00"}, {"DrAccrued", "0.00"}, {"HoldFundAmount", Num(c.onHold)},
            {"CashBalance", Num(c.available + c.onHold)}, {"RMBAllowBuy", "0.00"}, {"RMBConvertibleLimit", "0.00"},
            {"PurchasingPowerOthers", "0.00"}, {"AvailableBalanceOthers", "0.00"}};
        for (const auto& [key, value] : fields)
            w.Str(key, value);
        return Success(w.Text());
    }
    if (word == "MoneyEx") {
        for (const Currency& c : a.currencies)
            rows.push_back(PeerJsonWriter()
                               .Str("OpenBalance", Num(c.open))
                               .Str("AvailableBalance", Num(c.available))
                               .Str("LedgerBalance", Num(c.available + c.onHold))
                               .Str("CashOnHold", Num(c.onHold))
                               .Str("CashMov", Num(c.cashMov))
                               .Str("T1Settle", "0.00")
                               .Str("T1Balance", Num(c.available + c.onHold))
                               .Str("TodayBuy", Num(c.todayBuy))
                               .Str("TodaySell", Num(c.todaySell))
                               .Str("ExRate", Num(c.rate, 4))
                               .Str("Currency", c.code)
                               .Str("PurchasingPower", Num(c.available))
                               .Str("PurchasingPowerOthers", "0.00")
                               .Str("AvailableBalanceOthers", "0.00")
                               .Text());
        return list(rows);
    }
    if (word == "Hold") {
        // Profit counts unsettled shares and is measured at the previous close, not at a live
        // quote. With an average of 300, a close of 330 and 1500 shares in all it is 45000.00, or
        // 10.00 percent; an average of zero gives "0.00" and avoids the division.
        for (const Holding& h : a.holdings)
            rows.push_back(PeerJsonWriter()
                               .Str("Market", h.market)
                               .Str("StockCode", h.code)
                               .Str("StockName", h.name)
                               .Str("Qty", std::to_string(h.qty))
                               .Str("T+1Qty", std::to_string(h.t1))
                               .Str("T+2Qty", std::to_string(h.t2))
                               .Str("QtyOnHold", std::to_string(h.onHold))
                               .Str("AvgPrice", Num(h.avgPrice, 3))
                               .Str("PrevClose", Num(h.prevClose, 3))
                               .Str("TodaySell", "0")
                               .Str("P&L", Num((h.prevClose - h.avgPrice) * double(h.qty + h.t1 + h.t2)))
                               .Str("P&L%", h.avgPrice > 0 ? Num((h.prevClose / h.avgPrice - 1) * 100) : "0.00")
                               .Str("CCY", h.ccy)
                               .Str("StockMov", "0")
                               .Str("FreezeQty", std::to_string(h.freeze))
                               .Str("DTDCQty", std::to_string(h.dtdc))
                               .Str("MarginValue", "0.00")
                               .Text());
        return list(rows);
    }
    if (word == "Order" || word == "Match") {
        // "Match" uses the same rows as "Order" but leaves out orders with nothing filled.
        for (const Order& o : a.orders)
            if (word == "Order" || o.filled > 0)
                rows.push_back(OrderRow(a, o));
        return list(rows);
    }
    if (word == "Details")
        return Details(a, in.Str("order_id"));
    // Makes Serve return false, so its caller learns that the word was not answered here.
    known = false;
    return {};
}

} // namespace peers
