/*
 * Keeps the books of one simulated futures account and matches its orders against quotes. Place
 * checks and books an order, and WorkOrders later retries those still working; both go through
 * Work, Fill and BookDeal, which change positions, fees and profit and append pushes for the
 * caller. Push type 1 is funds, 2 an order row and 3 a deal row. Funds are not stored but
 * recomputed by FundsOf from currencies, positions and orders. Positions, orders and deals hold
 * plain pointers to contracts, so a contract must stay at its address while the account refers to
 * it.
 */
#include "tests/peers/FuturesAccount.h"

#include "outside/brennic/WireCodes.h"
#include "tests/peers/PeerJsonWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>

namespace peers {

namespace {
namespace state = wire::futures_order_state;

const char kBase[] = "Base";
// Quote depth the trade server's own quote answer carries.
constexpr int kQuoteLevels = 10;
// Ids are numbers of their own range each, so that a mix-up shows.
constexpr int kFirstOrderId = 100000;
constexpr int kFirstSystemNo = 500000;
constexpr int kFirstMatchNo = 800000;
// Comparing prices to half a tick absorbs the quote's float rounding.
constexpr double kHalf = 0.5;

std::string Fixed(double v, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Int(long long v)
{
    return std::to_string(v);
}

double Sign(const std::string& direct)
{
    return direct == "B" ? 1.0 : -1.0;
}

std::string Opposite(const std::string& direct)
{
    return direct == "B" ? "S" : "B";
}

// Accepted or partly filled: the order still works, and a cancel ends it.
bool IsWorking(const std::string& code)
{
    return code == state::kAccepted || code == state::kPartFilled;
}

// The volume shown at the best price the order meets; without one shown
// the depth is unknown and the whole order may fill.
int Depth(const PeerQuote& quote, const std::string& direct)
{
    // A buyer meets the ask side, a seller the bid side. Fractions are dropped, so 2.7 shown gives
    // 2 lots.
    const float shown = direct == "B" ? quote.askVolume[0] : quote.bidVolume[0];
    return shown >= 1 ? int(shown) : std::numeric_limits<int>::max();
}

} // namespace

// The leading digit rule shuts out signs, spaces, inf and nan; the end check shuts out trailing
// text such as 12abc; 0 fails as not positive, and 1e999 as not finite. out may be written even
// when the result is false.
bool FuturesAccount::ParsePrice(const std::string& text, double& out)
{
    if (text.empty() || text.size() > 32 || !std::isdigit((unsigned char)text[0]))
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out > 0;
}

FuturesAccount::FuturesAccount(std::string id, std::string passwordDigest, std::string clientName, QuoteSource quotes)
    : m_id(std::move(id)), m_password(std::move(passwordDigest)), m_clientName(std::move(clientName)),
      m_quotes(std::move(quotes))
{
}

void FuturesAccount::AddCurrency(const std::string& code, double rate, double initial)
{
    m_currencies.push_back({code, rate, initial});
    // Recorded without a push, so FollowQuotes stays quiet until the funds differ from this
    // opening state.
    m_lastMoney[code] = MoneyPush(m_currencies.back());
}

void FuturesAccount::SetOverPriceTicks(const std::string& commodity, int buyTicks, int sellTicks)
{
    m_overPrice[commodity] = {std::abs(buyTicks), std::abs(sellTicks)};
}

std::string FuturesAccount::Now()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, wire::futures_time::kDateTime, &local);
    return text;
}

// quote is filled either way; the result only tells whether it came from the source. The fallback
// first resets the quote, dropping whatever the source left in it, and then builds a ladder around
// the start price: at 100 with a tick of 0.5, bids run 99.5, 99.0 and asks 100.5, 101.0.
bool FuturesAccount::QuoteOf(const FuturesContract& contract, PeerQuote& quote) const
{
    if (m_quotes && m_quotes(contract, quote))
        return true;
    // Without a quote server the contract rests at its opening price.
    quote = PeerQuote{};
    float price = float(contract.startPrice), step = float(contract.tick);
    quote.last = quote.open = quote.high = quote.low = quote.prevClose = quote.prevSettle = price;
    quote.priceStep = step;
    for (size_t i = 0; i < quote.bidPrice.size(); ++i) {
        quote.bidPrice[i] = price - step * float(i + 1);
        quote.askPrice[i] = price + step * float(i + 1);
    }
    return false;
}

// The pointer is into m_currencies and should not be kept across an AddCurrency. Null means the
// account does not keep the contract's currency; callers then skip the money bookkeeping.
FuturesAccount::Currency* FuturesAccount::CurrencyOf(const FuturesContract& contract)
{
    for (Currency& c : m_currencies)
        if (c.code == contract.currency)
            return &c;
    return nullptr;
}

FuturesAccount::Funds FuturesAccount::FundsOf(const Currency& c) const
{
    Funds f;
    f.initial = c.initial;
    f.fee = c.fees;
    f.closeProfit = c.closeProfit;
    f.balance = c.initial - c.fees + c.closeProfit;
    for (const Position& p : m_positions) {
        if (p.contract->currency != c.code)
            continue;
        f.deposit += p.vol * p.contract->deposit;
        PeerQuote q;
        QuoteOf(*p.contract, q);
        // Marked to the last price: 3 lots bought at 100 with last 102 and multiplier 10 give +60,
        // and the same lots sold give -60.
        f.positionProfit += (p.contract->Exact(q.last) - p.price) * p.vol * p.contract->multiplier * Sign(p.direct);
    }
    for (const Order& o : m_orders) {
        if (o.contract->currency != c.code || !IsWorking(o.state))
            continue;
        // Only lots that will open bind a deposit, while every unfilled lot binds a fee. Fill
        // matches closing lots first, so matchVol is taken off closeLots: of 5 lots with closeLots
        // 3 and 1 matched, 4 are left, 2 of them closing, so 2 deposits and 4 fees are frozen.
        const int left = o.vol - o.matchVol, closing = std::max(0, o.closeLots - o.matchVol);
        f.frozenDeposit += (left - closing) * o.contract->deposit;
        f.frozenFee += left * o.contract->fee;
    }
    return f;
}

// Converts before adding, as amounts in different currencies cannot be summed: 100 at a rate of 7
// counts as 700.
FuturesAccount::Funds FuturesAccount::BaseFunds() const
{
    Funds sum;
    for (const Currency& c : m_currencies) {
        Funds f = FundsOf(c);
        sum.balance += c.rate * f.balance;
        sum.deposit += c.rate * f.deposit;
        sum.frozenDeposit += c.rate * f.frozenDeposit;
        sum.frozenFee += c.rate * f.frozenFee;
        sum.positionProfit += c.rate * f.positionProfit;
        sum.fee += c.rate * f.fee;
        sum.closeProfit += c.rate * f.closeProfit;
        sum.initial += c.rate * f.initial;
    }
    return sum;
}

// A buy closes short positions and a sell long ones. Lots frozen by working closes are left out,
// so two orders do not claim the same lot.
int FuturesAccount::Closable(const FuturesContract& contract, const std::string& closingDirect) const
{
    int lots = 0;
    for (const Position& p : m_positions)
        if (p.contract == &contract && p.direct == Opposite(closingDirect))
            lots += std::max(0, p.vol - p.frozen);
    return lots;
}

int FuturesAccount::Openable(const FuturesContract& contract) const
{
    for (const Currency& c : m_currencies) {
        if (c.code != contract.currency)
            continue;
        // Each new lot needs its deposit and its fee: with 10000 available and 3000 + 20 per lot,
        // 3 lots can open.
        double perLot = contract.deposit + contract.fee;
        double available = FundsOf(c).Available();
        return available > 0 && perLot > 0 ? int(std::floor(available / perLot)) : 0;
    }
    return 0;
}

void FuturesAccount::SetRejectEvery(int n, const std::string& text)
{
    m_rejectEvery = std::max(0, n);
    m_rejectText = text;
    m_placed = 0;
}

int FuturesAccount::Held(const FuturesContract& contract, const std::string& direct) const
{
    int lots = 0;
    for (const Position& p : m_positions)
        if (p.contract == &contract && p.direct == direct)
            lots += p.vol;
    return lots;
}

// Returns an id in every case; a refused order is kept too, in the failed state with its reason.
// The checks run before booking, in the order closable lots, funds, forced rejection, missing
// quote, and the first that fails decides the text. For an accepted order the row in the accepted
// state is pushed first, then whatever an immediate fill brings.
std::string FuturesAccount::Place(const Ticket& ticket, std::vector<Push>& pushes)
{
    const FuturesContract& c = *ticket.contract;
    Order o;
    o.id = Int(kFirstOrderId + m_nextOrder);
    o.systemNo = Int(kFirstSystemNo + m_nextOrder);
    ++m_nextOrder;
    o.contract = &c;
    o.type = ticket.type;
    o.direct = ticket.direct;
    o.offset = ticket.offset;
    o.vol = ticket.vol;
    o.remark = ticket.remark;
    o.insertTime = Now();
    o.state = state::kAccepted;
    o.price = ticket.type == "1" ? "0" : ticket.price;

    PeerQuote q;
    QuoteOf(c, q);
    if (ticket.type == "2" && ticket.price == "OverPriced") {
        auto ticks = m_overPrice.find(c.commodity);
        int n = ticks == m_overPrice.end() ? 1 : (o.direct == "B" ? ticks->second.first : ticks->second.second);
        // OverPriced moves the limit from the last price toward a fill: last 100, tick 0.5 and 2
        // ticks give 101 for a buy and 99 for a sell. Without a setting for the commodity it is 1
        // tick.
        o.limit = c.Exact(q.last) + Sign(o.direct) * n * c.tick;
        o.price = c.Price(o.limit);
    } else if (ticket.type == "2") {
        ParsePrice(ticket.price, o.limit);
    }

    if (o.offset == "C") {
        // A close for more than is held closes what it can and opens the rest: 5 lots with 3
        // closable leave 2, which must pass the funds check below.
        o.closeLots = std::min(o.vol, Closable(c, o.direct));
        if (o.closeLots == 0) {
            Refuse(o, "没有可平的持仓", pushes);
            return o.id;
        }
    }
    int openLots = o.vol - o.closeLots;
    if (openLots > 0 && openLots > Openable(c)) {
        Refuse(o, "可用资金不足", pushes);
        return o.id;
    }
    // Orders refused by the checks above are not counted, as they never reach the increment.
    if (m_rejectEvery > 0 && ++m_placed % m_rejectEvery == 0) {
        Refuse(o, m_rejectText, pushes);
        return o.id;
    }
    // An order of type 1 has no limit to rest at, so it needs a price on the opposite side now;
    // one of type 2 may wait.
    if (o.type == "1" && CrossPrice(o, q) <= 0) {
        Refuse(o, "没有行情", pushes);
        return o.id;
    }

    m_orders.push_back(o);
    // From here on the stored order is worked on, as changes to the local o would be lost. The
    // reference stays good because nothing below adds an order.
    Order& booked = m_orders.back();
    pushes.push_back({2, OrderRow(booked)});
    int depth = Depth(q, booked.direct);
    Work(booked, q, depth, pushes);
    // Frozen after matching, because BookDeal closes unfrozen lots only; the closing lots left
    // over are then reserved for this order.
    if (IsWorking(booked.state))
        FreezeRest(booked);
    // Resting untouched, it still binds funds.
    Currency* currency = CurrencyOf(c);
    if (booked.matchVol == 0 && currency)
        PushMoney(*currency, pushes);
    return booked.id;
}

// Gives the price the order would trade at, or 0 for no trade. That is the opposite side's best
// price, not the limit: a buy limited to 102 against an ask of 100.5 fills at 100.5. With a tick
// of 0.5, a limit from 100.25 up still meets that ask.
double FuturesAccount::CrossPrice(const Order& order, const PeerQuote& quote) const
{
    const double ask = order.contract->Exact(quote.askPrice[0]), bid = order.contract->Exact(quote.bidPrice[0]);
    const double tick = order.contract->tick;
    if (order.direct == "B" && ask > 0 && (order.type == "1" || order.limit >= ask - kHalf * tick))
        return ask;
    if (order.direct == "S" && bid > 0 && (order.type == "1" || order.limit <= bid + kHalf * tick))
        return bid;
    return 0;
}

// Fills at most once per call, at the best price. depth is shared with the caller, so lots taken
// here are gone for the next order: 3 shown against an order of 5 fills 3 and leaves the order
// working.
void FuturesAccount::Work(Order& order, const PeerQuote& quote, int& depth, std::vector<Push>& pushes)
{
    const double price = CrossPrice(order, quote);
    const int lots = std::min(order.vol - order.matchVol, depth);
    if (price <= 0 || lots < 1)
        return;
    depth -= lots;
    Fill(order, lots, price, pushes);
}

void FuturesAccount::WorkOrders(std::vector<Push>& pushes)
{
    // What is left at each contract's best price for each side this tick.
    std::map<std::pair<const FuturesContract*, std::string>, int> depths;
    std::map<const FuturesContract*, PeerQuote> quotes;
    for (Order& o : m_orders) {
        if (!IsWorking(o.state))
            continue;
        auto quote = quotes.find(o.contract);
        if (quote == quotes.end()) {
            quote = quotes.emplace(o.contract, PeerQuote{}).first;
            QuoteOf(*o.contract, quote->second);
        }
        // try_emplace keeps an existing entry, so the quote's depth counts only for the first
        // order on a side. With 5 shown, two buys of 3 get 3 and 2, the earlier placed one first.
        auto depth = depths.try_emplace({o.contract, o.direct}, Depth(quote->second, o.direct)).first;
        Work(o, quote->second, depth->second, pushes);
    }
}

// Stored so that queries list it. The failed state is not a working one, so the order binds no
// funds or lots and cannot be cancelled.
void FuturesAccount::Refuse(Order& order, const std::string& why, std::vector<Push>& pushes)
{
    order.state = state::kFailed;
    order.errorText = why;
    m_orders.push_back(order);
    pushes.push_back({2, OrderRow(order)});
}

void FuturesAccount::FreezeRest(Order& order)
{
    // Closing lots still to match, less those this order already froze, so a second call would not
    // reserve them twice.
    int lots = std::max(0, order.closeLots - order.matchVol) - order.frozen;
    for (Position& p : m_positions) {
        if (lots < 1)
            break;
        if (p.contract != order.contract || p.direct == order.direct)
            continue;
        int add = std::min(p.vol - p.frozen, lots);
        if (add < 1)
            continue;
        p.frozen += add;
        lots -= add;
        order.frozen += add;
    }
}

// Gives back at most what this order froze, so it does not eat into the total reserved by others.
// Positions do not note which order froze them; only the sum per contract and side is kept in
// step.
void FuturesAccount::Release(Order& order, int lots)
{
    lots = std::min(lots, order.frozen);
    order.frozen -= lots;
    for (Position& p : m_positions) {
        if (lots < 1)
            break;
        if (p.contract != order.contract || p.direct == order.direct)
            continue;
        int take = std::min(p.frozen, lots);
        p.frozen -= take;
        lots -= take;
    }
}

// Returns the lots that found nothing to close, which Fill then opens; opening returns 0. Several
// positions can go into one deal: closing 3 lots at 102 against longs of 2 at 100 and 2 at 101,
// multiplier 10, books 40 + 10 = 50 profit, while the deal shows the first position's open price,
// 100.
int FuturesAccount::BookDeal(const Order& order, const std::string& offset, int lots, double price,
                         std::vector<Push>& pushes)
{
    const FuturesContract& c = *order.contract;
    Deal d;
    d.contract = &c;
    d.direct = order.direct;
    d.offset = offset;
    d.systemNo = order.systemNo;
    d.orderId = order.id;
    d.time = Now();
    d.price = price;
    d.openPrice = price;
    d.openTime = d.time;
    int left = lots;
    if (offset == "C") {
        // Unfrozen lots only: the frozen ones belong to working closes.
        bool first = true;
        for (Position& p : m_positions) {
            if (left < 1)
                break;
            if (p.contract != &c || p.direct == order.direct)
                continue;
            int take = std::min(p.vol - p.frozen, left);
            if (take < 1)
                continue;
            if (first) {
                d.openPrice = p.price;
                d.openTime = p.openTime;
                first = false;
            }
            d.closeProfit += (price - p.price) * take * c.multiplier * Sign(p.direct);
            p.vol -= take;
            left -= take;
        }
        // Emptied positions go after the loop, since erasing inside it would invalidate the
        // iteration.
        std::erase_if(m_positions, [](const Position& p) { return p.vol < 1; });
        lots -= left;
        if (lots < 1)
            return left;
    } else {
        // Each opening is a position of its own, even at the same price; closing works through
        // them in this order, oldest first.
        m_positions.push_back({&c, order.direct, price, lots, 0, d.time});
        left = 0;
    }
    // Numbered only now, so a close that found nothing uses up no number.
    d.matchNo = Int(kFirstMatchNo + m_nextDeal++);
    d.vol = lots;
    d.fee = lots * c.fee;
    if (Currency* currency = CurrencyOf(c)) {
        currency->fees += d.fee;
        currency->closeProfit += d.closeProfit;
    }
    m_deals.push_back(d);
    pushes.push_back({3, DealRow(d, true)});
    return left;
}

void FuturesAccount::Fill(Order& order, int lots, double price, std::vector<Push>& pushes)
{
    const FuturesContract& c = *order.contract;
    // The closing lots first; what finds nothing left to close opens.
    const int closing = std::min(lots, std::max(0, order.closeLots - order.matchVol));
    int opening = lots - closing;
    if (closing > 0) {
        // Must come before BookDeal, which passes over frozen lots and would otherwise miss the
        // ones held for this very order.
        Release(order, closing);
        opening += BookDeal(order, "C", closing, price, pushes);
    }
    if (opening > 0)
        BookDeal(order, "O", opening, price, pushes);
    order.matchVol += lots;
    order.matchAmount += lots * price;
    // Volume-weighted average over all fills: 3 lots at 100 and 2 at 101 give 502 / 5 = 100.4.
    order.matchPrice = c.Price(order.matchAmount / order.matchVol);
    order.state = order.matchVol >= order.vol ? state::kFilled : state::kPartFilled;
    pushes.push_back({2, OrderRow(order)});
    if (Currency* currency = CurrencyOf(c))
        PushMoney(*currency, pushes);
}

// Ends the unfilled rest; lots already matched stay as they are. The state changes before the
// funds are pushed, because FundsOf still counts a working order's frozen deposit and fee.
void FuturesAccount::End(Order& order, const char* over, std::vector<Push>& pushes)
{
    Release(order, order.frozen);
    order.state = over;
    pushes.push_back({2, OrderRow(order)});
    if (Currency* c = CurrencyOf(*order.contract))
        PushMoney(*c, pushes);
}

// False for an unknown id and for an order already filled, failed or cancelled; nothing is pushed
// then.
bool FuturesAccount::Cancel(const std::string& orderId, std::vector<Push>& pushes)
{
    for (Order& o : m_orders) {
        if (o.id != orderId)
            continue;
        if (!IsWorking(o.state))
            return false;
        End(o, state::kCancelled, pushes);
        return true;
    }
    return false;
}

void FuturesAccount::ExpireOrders(std::vector<Push>& pushes)
{
    for (Order& o : m_orders)
        if (IsWorking(o.state))
            End(o, state::kCancelled, pushes);
}

void FuturesAccount::FollowQuotes(std::vector<Push>& pushes)
{
    for (const Currency& c : m_currencies) {
        // Compares the rendered text, so a change too small to show in the printed decimals sends
        // nothing.
        if (MoneyPush(c) != m_lastMoney[c.code])
            PushMoney(c, pushes);
        const Funds f = FundsOf(c);
        // Warns once on reaching the line and again only after falling below it. With no equity
        // left, any deposit counts as at the line and the ratio is given as 100; otherwise a
        // deposit of 900 on equity of 1000 is 90.00.
        const bool atLine = f.Equity() > 0 ? f.deposit * 100 >= kWarnPercent * f.Equity() : f.deposit > 0;
        bool& warned = m_warned[c.code];
        if (atLine && !warned) {
            const std::string ratio = Fixed(f.Equity() > 0 ? f.deposit * 100 / f.Equity() : 100);
            pushes.push_back({kWarnPush, PeerJsonWriter()
                                             .Str("AccountNo", m_id)
                                             .Str("CurrencyNo", c.code)
                                             .Str("RiskRatio", ratio)
                                             .Str("Message", "风险度已达" + ratio + "%，请注意追加保证金")
                                             .Text()});
        }
        warned = atLine;
    }
}

std::string FuturesAccount::OrderNumber(const std::string& orderId) const
{
    for (const Order& o : m_orders)
        if (o.id == orderId)
            return o.systemNo;
    return {};
}

std::string FuturesAccount::OrderRow(const Order& o) const
{
    const FuturesContract& c = *o.contract;
    // The CFD family swaps the two type codes.
    const std::string type = !m_cfdRows ? o.type : o.type == "1" ? "2" : "1";
    return PeerJsonWriter()
        .Str("CommodityNo", c.commodity)
        .Str("ContractNo", c.Month())
        .Str("OrderType", type)
        .Str("Direct", o.direct)
        .Str("Offset", o.offset)
        .Str("OrderPrice", o.price)
        .Str("OrderVol", Int(o.vol))
        .Str("OrderId", o.id)
        .Str(m_cfdRows ? "OrderNo" : "SystemNo", o.systemNo)
        .Str("InsertDateTime", o.insertTime)
        .Str("OrderState", o.state)
        .Str("MatchPrice", o.matchPrice)
        .Str("MatchVol", Int(o.matchVol))
        .Str("ErrorText", o.errorText)
        .Str("Remark", o.remark)
        .Str("Name", c.SecurityName())
        .Str("Decimal", Int(c.decimals))
        .Text();
}

std::string FuturesAccount::DealRow(const Deal& d, bool withFee) const
{
    const FuturesContract& c = *d.contract;
    PeerJsonWriter w;
    w.Str("CommodityNo", c.commodity)
        .Str("ContractNo", c.Month())
        .Str("Direct", d.direct)
        .Str("Offset", d.offset);
    if (!m_cfdRows)
        w.Str("SystemNo", d.systemNo);
    w.Str("MatchNo", d.matchNo)
        .Str("MatchPrice", c.Price(d.price))
        .Str("MatchVol", Int(d.vol));
    // A deal push carries its fee and the margin per lot; the query does not.
    if (withFee)
        w.Str("MatchFee", Fixed(d.fee)).Str("Deposit", Fixed(c.deposit));
    w.Str("MatchDateTime", d.time).Str("OrderId", d.orderId);
    if (!m_cfdRows)
        w.Str("AddOne", "0");
    return w.Str("Name", c.SecurityName())
        .Str("Decimal", Int(c.decimals))
        .Text();
}

// Serves both as the push and as the text FollowQuotes compares, so a field that changes by
// itself, such as the time, would cause needless pushes.
std::string FuturesAccount::MoneyPush(const Currency& c) const
{
    Funds f = FundsOf(c);
    return PeerJsonWriter()
        .Str("Rate", Fixed(c.rate, 4))
        .Str("CurrencyNo", c.code)
        .Str("Fees", Fixed(f.fee))
        .Str("Senior", Fixed(0))
        .Str("Deposits", Fixed(f.deposit))
        .Str("InBalance", Fixed(0))
        .Str("FrozenFees", Fixed(f.frozenFee))
        .Str("OutBalance", Fixed(0))
        .Str("InitBalance", Fixed(f.initial))
        .Str("InitEquity", Fixed(f.initial))
        .Str("CloseProfit", Fixed(f.closeProfit))
        .Str("FrozenBalance", Fixed(0))
        .Str("PositionProfit", Fixed(f.positionProfit))
        .Str("FrozenDeposits", Fixed(f.frozenDeposit))
        .Str("CurBalance", Fixed(f.balance))
        .Str("CurEquity", Fixed(f.Equity()))
        .Str("CurAvailable", Fixed(f.Available()))
        .Text();
}

void FuturesAccount::PushMoney(const Currency& c, std::vector<Push>& pushes)
{
    std::string text = MoneyPush(c);
    m_lastMoney[c.code] = text;
    pushes.push_back({1, std::move(text)});
}

namespace {
std::string List(const std::vector<std::string>& rows)
{
    return PeerJsonWriter().Raw("list", PeerJsonWriter::Array(rows)).Text();
}
} // namespace

std::string FuturesAccount::MoneyBody() const
{
    auto row = [](const std::string& code, double rate, const auto& f) {
        return PeerJsonWriter()
            .Str("CurrencyNo", code)
            .Str("TradeRate", Fixed(rate, 4))
            .Str("PreEquity", Fixed(f.initial))
            .Str("Equity", Fixed(f.Equity()))
            .Str("Available", Fixed(f.Available()))
            .Str("Senior", Fixed(0))
            .Str("InSenior", Fixed(f.balance))
            .Str("CashInValue", Fixed(0))
            .Str("CashOutValue", Fixed(0))
            .Str("FrozenCashOut", Fixed(0))
            .Str("Fee", Fixed(f.fee))
            .Str("FrozenFee", Fixed(f.frozenFee))
            .Str("Deposit", Fixed(f.deposit))
            .Str("FrozenDeposit", Fixed(f.frozenDeposit))
            .Str("CloseProfit", Fixed(f.closeProfit))
            .Str("PositionProfit", Fixed(f.positionProfit))
            .Text();
    };
    std::vector<std::string> rows;
    for (const Currency& c : m_currencies)
        rows.push_back(row(c.code, c.rate, FundsOf(c)));
    // The sum over all currencies goes last as one more row, at rate 1 because BaseFunds has
    // converted already.
    rows.push_back(row(kBase, 1, BaseFunds()));
    return List(rows);
}

std::string FuturesAccount::OrderBody() const
{
    std::vector<std::string> rows;
    for (const Order& o : m_orders)
        rows.push_back(OrderRow(o));
    return List(rows);
}

std::string FuturesAccount::MatchBody() const
{
    std::vector<std::string> rows;
    for (const Deal& d : m_deals)
        rows.push_back(DealRow(d, false));
    return List(rows);
}

std::string FuturesAccount::HoldBody() const
{
    std::vector<std::string> rows;
    for (const Position& p : m_positions) {
        const FuturesContract& c = *p.contract;
        // One row per opening, so the same contract and side can appear more than once. Deposit is
        // per lot here, unlike in SettPositionBody, which multiplies by the volume.
        rows.push_back(PeerJsonWriter()
                           .Str("CommodityNo", c.commodity)
                           .Str("ContractNo", c.Month())
                           .Str("Direct", p.direct)
                           .Str("Name", c.SecurityName())
                           .Str("TradePrice", c.Price(p.price))
                           .Str("Deposit", Fixed(c.deposit))
                           .Str("TradeVol", Int(p.vol))
                           .Str("FrozenVol", Int(p.frozen))
                           .Str("Decimal", Int(c.decimals))
                           .Text());
    }
    return List(rows);
}

std::string FuturesAccount::MaxQtyBody(const FuturesContract& contract) const
{
    // Funds limit both directions alike, so one figure serves for buying and selling. buy_qty
    // counts the short lots a buy could close.
    std::string open = Int(Openable(contract));
    return PeerJsonWriter()
        .Str("buy_qty", Int(Closable(contract, "B")))
        .Str("sell_qty", Int(Closable(contract, "S")))
        .Str("open_buy_qty", open)
        .Str("open_sell_qty", open)
        .Text();
}

std::string FuturesAccount::QuoteBody(const FuturesContract& c) const
{
    PeerQuote q;
    QuoteOf(c, q);
    const size_t shown = q.bidPrice.size();
    std::vector<std::string> buy, sell;
    for (int i = 0; i < kQuoteLevels; ++i) {
        // Past the quote's own depth the book goes on a tick apart.
        size_t at = std::min(size_t(i), shown - 1);
        // Zero within the quote's depth. With 5 levels, index 7 uses the level at index 4 and goes
        // 3 ticks further, repeating that level's volume.
        double beyond = double(i - int(at)) * c.tick;
        buy.push_back(PeerJsonWriter()
                          .Str("buy_price", c.Price(double(q.bidPrice[at]) - beyond))
                          .Str("buy_count", Int((long long)q.bidVolume[at]))
                          .Text());
        sell.push_back(PeerJsonWriter()
                           .Str("sell_price", c.Price(double(q.askPrice[at]) + beyond))
                           .Str("sell_count", Int((long long)q.askVolume[at]))
                           .Text());
    }
    return PeerJsonWriter()
        .Str("lot_size", "1")
        .Str("now_price", c.Price(q.last))
        .Str("high_price", c.Price(q.high))
        .Str("low_price", c.Price(q.low))
        .Str("close_price", c.Price(q.last))
        .Str("prev_closeprice", c.Price(q.prevClose))
        .Str("open_price", c.Price(q.open))
        .Raw("buy", PeerJsonWriter::Array(buy))
        .Raw("sell", PeerJsonWriter::Array(sell))
        .Text();
}

bool FuturesAccount::Covers(const std::string& date, const std::string& type, const std::string& stamp) const
{
    // "YYYYMMDD" against the stamp's "YYYY-MM-DD".
    if (stamp.size() < 10)
        return false;
    std::string day = stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2);
    // Type 1 matches by month, on the first six digits; any other type needs the whole day.
    return type == "1" ? date.compare(0, 6, day, 0, 6) == 0 : date == day;
}

bool FuturesAccount::Settled(const std::string& date, const std::string& type) const
{
    // "YYYYMMDD" (or a monthly "YYYYMM") against today's "YYYY-MM-DD".
    const std::string now = Now();
    const std::string today = now.substr(0, 4) + now.substr(5, 2) + now.substr(8, 2);
    const size_t length = type == "1" ? 6 : 8;
    // Fixed-width digits sort by time, so text comparison is enough. Only strictly earlier periods
    // count: today and the current month are not settled, and a date that is too short gives
    // false.
    return date.size() >= length && date.compare(0, length, today, 0, length) < 0;
}

std::string FuturesAccount::SettMoneyBody(const std::string& date, const std::string& type) const
{
    std::vector<std::string> rows;
    // Three cases: a period with today in it shows live funds, an earlier one the initial funds,
    // and anything else, such as a future day, an empty list.
    const bool today = Covers(date, type, Now());
    // A settled day before today: the funds the account brought into today,
    // nothing traded or held then (every day opens the book flat).
    if (!today && !Settled(date, type))
        return List(rows);
    auto settled = [](double balance) {
        Funds f;
        f.initial = f.balance = balance;
        return f;
    };
    auto row = [&](const std::string& code, double rate, const Funds& f) {
        std::string initial = Fixed(f.initial), balance = Fixed(f.balance);
        return PeerJsonWriter()
            .Str("AccountNo", m_id)
            .Str("CurrencyNo", code)
            .Str("TradeRate", Fixed(rate, 4))
            .Str("PreBalance", initial)
            .Str("PreEquity", initial)
            .Str("CashInValue", Fixed(0))
            .Str("CashOutValue", Fixed(0))
            .Str("Fee", Fixed(f.fee))
            .Str("Deposit", Fixed(f.deposit))
            .Str("FrozenFee", Fixed(f.frozenFee))
            .Str("FrozenDeposit", Fixed(f.frozenDeposit))
            .Str("CloseProfit", Fixed(f.closeProfit))
            .Str("PositionProfit", Fixed(f.positionProfit))
            .Str("Balance", balance)
            .Str("Equity", Fixed(f.Equity()))
            .Str("Available", Fixed(f.Available()))
            .Str("InSenior", balance)
            .Str("InitialBalance", initial)
            .Str("FinalBalance", balance)
            .Text();
    };
    double baseInitial = 0;
    for (const Currency& c : m_currencies) {
        rows.push_back(row(c.code, c.rate, today ? FundsOf(c) : settled(c.initial)));
        baseInitial += c.rate * c.initial;
    }
    rows.push_back(row(kBase, 1, today ? BaseFunds() : settled(baseInitial)));
    return List(rows);
}

std::string FuturesAccount::SettDealBody(const std::string& date, const std::string& type) const
{
    std::vector<std::string> rows;
    for (const Deal& d : m_deals) {
        if (!Covers(date, type, d.time))
            continue;
        const FuturesContract& c = *d.contract;
        PeerQuote q;
        QuoteOf(c, q);
        rows.push_back(PeerJsonWriter()
                           .Str("deal_time", d.time)
                           .Str("exchange", c.exchange)
                           .Str("contract", c.Listed())
                           .Str("side", d.direct)
                           .Str("openclose", d.offset)
                           .Str("price", c.Price(d.price))
                           .Str("qty", Int(d.vol))
                           .Str("turnover", Fixed(d.price * d.vol * c.multiplier))
                           .Str("fee", Fixed(d.fee))
                           .Str("closeprofit", Fixed(d.closeProfit))
                           .Str("no", d.matchNo)
                           .Str("open_time", d.openTime)
                           .Str("open_price", c.Price(d.openPrice))
                           .Str("prev_settprice", c.Price(q.prevSettle))
                           .Text());
    }
    return List(rows);
}

std::string FuturesAccount::SettPositionBody(const std::string& date, const std::string& type) const
{
    std::vector<std::string> rows;
    for (const Position& p : m_positions) {
        // Positions are kept only as they stand now, so they show only when the period includes
        // today. The test is the same for each one, hence break.
        if (!Covers(date, type, Now()))
            break;
        const FuturesContract& c = *p.contract;
        PeerQuote q;
        QuoteOf(c, q);
        double profit = (c.Exact(q.last) - p.price) * p.vol * c.multiplier * Sign(p.direct);
        rows.push_back(PeerJsonWriter()
                           .Str("exchange_no", c.exchange)
                           .Str("commodity_no", c.commodity)
                           .Str("contract_no", c.Month())
                           .Str("side", p.direct)
                           .Str("qty", Int(p.vol))
                           .Str("open_price", c.Price(p.price))
                           .Str("match_time", p.openTime)
                           .Str("prev_settprice", c.Price(q.prevSettle))
                           .Str("settprice", c.Price(q.last))
                           .Str("profit", Fixed(profit))
                           .Str("deposit", Fixed(p.vol * c.deposit))
                           .Str("turnover", Fixed(p.price * p.vol * c.multiplier))
                           .Text());
    }
    return List(rows);
}

} // namespace peers
