/*
 * Keeps one futures account's conditional and stop-loss orders in two lists and turns them into
 * ordinary orders on that account. The Put, Set and Delete methods edit the lists, answer a
 * refusal text or success, and append what a client would be told to the caller's push list. Watch
 * runs on each market move: it tests what is still active against the account's quotes and fires
 * what is due, and firing marks the entry, pushes the change and then places a ticket. A fired
 * entry stays listed in its fired state, so later watches skip it until it is deleted. ExpireDay
 * removes the day orders that have not fired.
 */
#include "tests/peers/FuturesTriggers.h"

#include "tests/peers/PeerJsonWriter.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace peers {

namespace {
// Condition states ("CondState", the "Trigger" of its state pushes).
const char kCondWaiting[] = "0";
const char kCondFired[] = "1";
const char kCondDeleted[] = "2";
const char kCondPaused[] = "3";
// Doubles as the action code a client sends to fire by hand and as the state the condition is left
// in.
const char kCondFiredByHand[] = "4";
// Stop-loss "Trigger" codes of the pushes.
const char kStopNew[] = "0";
// A fired stop is skipped by Watch and ExpireDay and refuses amendment.
const char kStopFired[] = "1";
const char kStopDeleted[] = "2";
// An amended stop is as active as a new one, so each test for an active stop must accept both
// codes.
const char kStopChanged[] = "3";
// A day order ("TimeInForce"); anything else holds until deleted.
const char kToday[] = "0";
// Price conditions: "CondPriceType" 1 last, 2 bid, 3 ask; "CondCondition"
// 1 ">=", 2 "<=".
const char kLastPrice[] = "1";
const char kBidPrice[] = "2";
// The other codes need no constant: Due takes a price type that is neither last nor bid as the
// ask, and a comparison that is not this one as "<=".
const char kAtOrAbove[] = "1";
// The order price words, by the index of the stop-loss settings' order
// price; index 4 is the trigger price itself.
const char* const kPriceWords[] = {"对手价", "最新价", "超价", "市价"};
const char kOverPricedWord[] = "超价";
// The word a ticket carries for this price; TicketFor accepts both spellings and writes this one.
const char kOverPriced[] = "OverPriced";
// Comparing prices to half a tick absorbs the quote's float rounding.
constexpr double kHalf = 0.5;

// The side that closes a position: a long "B" closes with "S". Any text other than "B" gives "B".
std::string Opposite(const std::string& direct)
{
    return direct == "B" ? "S" : "B";
}

// Zero stands for "no price": callers use it both for a stop, profit or floating distance left
// unset and to tell a numeric order price from a price word.
double Number(const std::string& text)
{
    double value = 0;
    return FuturesAccount::ParsePrice(text, value) ? value : 0;
}

// The time of day of a wire time stamp.
std::string TimeOfDay(const std::string& stamp)
{
    // Drops the first 11 characters, so "2026-12-17 09:30:00" becomes "09:30:00"; a stamp of 11
    // characters or fewer is returned whole.
    return stamp.size() > 11 ? stamp.substr(11) : stamp;
}
} // namespace

// The account is held by reference and must outlive this object.
FuturesTriggers::FuturesTriggers(FuturesAccount& account) : m_account(account) {}

std::string FuturesTriggers::StatePush(const char* idKey, const std::string& id, const std::string& trigger)
{
    return PeerJsonWriter().Str(idKey, id).Str("Trigger", trigger).Text();
}

// With state it is a row of the query answer, without it the kind 8 push. The chain is broken up
// so that the optional members land at their places in the middle, keeping the member order of
// each form.
std::string FuturesTriggers::ConditionRow(const Condition& c, bool withState) const
{
    PeerJsonWriter w;
    w.Str("CondId", c.id)
        .Str("Name", c.contract->SecurityName())
        .Str("Commodity", c.contract->commodity)
        .Str("Contract", c.contract->Month())
        .Str("Direct", c.direct)
        .Str("Offset", c.offset)
        .Str("OrderType", c.price)
        .Str("OrderVol", std::to_string(c.vol))
        .Str("InsertTime", c.insertTime);
    if (withState)
        w.Str("TriggerTime", c.triggerTime).Str("CondState", c.state);
    w.Str("CondType", c.type)
        .Str("CondPriceType", c.priceType)
        .Str("CondCondition", c.comparison)
        .Str("CondPrice", c.condPrice)
        .Str("CondTime", c.condTime);
    if (withState)
        w.Str("Remark", c.remark);
    return w.Str("StopPrice", c.stop)
        .Str("ProfitPrice", c.profit)
        .Str("FloatPrice", c.floating)
        .Str("TimeInForce", c.timeInForce)
        .Text();
}

// The query form names the security and tells LossState, TriggerTime and Remark; the push form
// tells the state as "Trigger" right after the id.
std::string FuturesTriggers::StopRow(const StopLoss& s, bool query) const
{
    PeerJsonWriter w;
    w.Str("LossId", s.id);
    if (query)
        w.Str("Name", s.contract->SecurityName());
    else
        w.Str("Trigger", s.state);
    w.Str("Commodity", s.contract->commodity)
        .Str("Contract", s.contract->Month())
        .Str("Direct", s.direct)
        .Str("LossVol", std::to_string(s.vol))
        .Str("InsertTime", s.insertTime);
    if (query)
        w.Str("TriggerTime", s.triggerTime).Str("LossState", s.state);
    w.Str("StopPrice", s.stop).Str("ProfitPrice", s.profit).Str("FloatPrice", s.floating);
    if (query)
        w.Str("Remark", s.remark);
    return w.Str("TimeInForce", s.timeInForce)
        .Str("OrderType1", s.orderType1)
        .Str("OrderType2", s.orderType2)
        .Text();
}

std::vector<std::string> FuturesTriggers::ConditionRows() const
{
    std::vector<std::string> rows;
    for (const Condition& c : m_conditions)
        rows.push_back(ConditionRow(c, true));
    return rows;
}

std::vector<std::string> FuturesTriggers::StopRows() const
{
    std::vector<std::string> rows;
    for (const StopLoss& s : m_stops)
        rows.push_back(StopRow(s, true));
    return rows;
}

std::string FuturesTriggers::PutCondition(Condition c, const std::string& amendId, std::vector<Push>& pushes,
                                          std::string& id)
{
    // An empty amendId means a new condition. Since ids are numbers given out here, the search
    // then finds nothing, and each later use of found is guarded by amendId not being empty.
    auto found = std::find_if(m_conditions.begin(), m_conditions.end(),
                              [&](const Condition& x) { return x.id == amendId; });
    if (!amendId.empty() && found == m_conditions.end())
        return "条件单不存在：" + amendId;
    // A fired condition can only be deleted, as its state change says.
    if (!amendId.empty() && (found->state == kCondFired || found->state == kCondFiredByHand))
        return "条件单已触发：" + amendId;
    // Amending also sets a paused condition back to waiting, whatever state the caller's copy
    // carries.
    c.state = kCondWaiting;
    c.insertTime = FuturesAccount::Now();
    if (amendId.empty()) {
        // Ids count up from 1 and are not reused after a deletion, so a stale id cannot name a
        // newer condition.
        c.id = std::to_string(m_nextCondition++);
        m_conditions.push_back(c);
    } else {
        c.id = amendId;
        *found = c;
    }
    id = c.id;
    pushes.push_back({8, ConditionRow(c, false)});
    return {};
}

std::string FuturesTriggers::SetConditionState(const std::string& id, const std::string& action,
                                               std::vector<Push>& pushes)
{
    auto found = std::find_if(m_conditions.begin(), m_conditions.end(), [&](const Condition& x) { return x.id == id; });
    if (found == m_conditions.end())
        return "条件单不存在：" + id;
    // A fired condition can only be deleted.
    const bool fired = found->state == kCondFired || found->state == kCondFiredByHand;
    // Refusing here also stops a second firing by hand, which would place the order twice.
    if (fired && action != kCondDeleted)
        return "条件单已触发：" + id;
    // Fire pushes the state change itself, so this path must return before the plain state push
    // below.
    if (action == kCondFiredByHand) {
        Fire(*found, kCondFiredByHand, "手动触发", pushes);
        return {};
    }
    // The action code is stored as the new state without translation, so callers must pass only
    // the documented codes.
    found->state = action;
    pushes.push_back({7, StatePush("CondId", id, action)});
    // The push is built before the erase, which invalidates found.
    if (action == kCondDeleted)
        m_conditions.erase(found);
    return {};
}

std::string FuturesTriggers::PutStop(StopLoss s, const std::string& amendId, std::vector<Push>& pushes,
                                     std::string& id)
{
    auto found = std::find_if(m_stops.begin(), m_stops.end(), [&](const StopLoss& x) { return x.id == amendId; });
    if (!amendId.empty() && found == m_stops.end())
        return "止损止盈单不存在：" + amendId;
    // A fired stop has closed its lots: it can only be deleted.
    if (!amendId.empty() && found->state == kStopFired)
        return "止损止盈单已触发：" + amendId;
    s.insertTime = FuturesAccount::Now();
    // The row shows the order price settings as they stood when the stop was put; firing reads the
    // current settings instead, so the two can differ after a settings change.
    s.orderType1 = std::to_string(m_settings.order1);
    s.orderType2 = std::to_string(m_settings.order2);
    if (amendId.empty()) {
        s.id = std::to_string(m_nextStop++);
        s.state = kStopNew;
        m_stops.push_back(s);
    } else {
        // The whole entry is replaced, run counts and best price included, so a freshly filled
        // StopLoss starts its trailing and its count of quotes anew.
        s.id = amendId;
        s.state = kStopChanged;
        *found = s;
    }
    id = s.id;
    pushes.push_back({9, StopRow(s, false)});
    return {};
}

bool FuturesTriggers::DeleteStop(const std::string& id, std::vector<Push>& pushes)
{
    auto found = std::find_if(m_stops.begin(), m_stops.end(), [&](const StopLoss& x) { return x.id == id; });
    if (found == m_stops.end())
        return false;
    pushes.push_back({7, StatePush("LossId", id, kStopDeleted)});
    m_stops.erase(found);
    return true;
}

// Turns a price word or number into a ticket. A positive number is used as typed, the known words
// are resolved from the quote or passed on, and anything else, the market word included, becomes
// type "1" at price "0".
FuturesAccount::Ticket FuturesTriggers::TicketFor(const FuturesContract& contract, const std::string& direct,
                                                  int vol, const std::string& priceWord) const
{
    FuturesAccount::Ticket t;
    t.contract = &contract;
    t.direct = direct;
    t.vol = vol;
    t.type = "2";   // a limit, but for the market word
    PeerQuote q;
    m_account.QuoteOf(contract, q);
    if (Number(priceWord) > 0) {
        t.price = priceWord;
    } else if (priceWord == kPriceWords[0]) {
        // The opposite side's best price, which the order meets at once.
        const float opposite = direct == "B" ? q.askPrice[0] : q.bidPrice[0];
        t.price = contract.Price(opposite);
    } else if (priceWord == kPriceWords[1]) {
        t.price = contract.Price(q.last);
    } else if (priceWord == kOverPricedWord || priceWord == kOverPriced) {
        t.price = kOverPriced;
    } else {
        t.type = "1";
        t.price = "0";
    }
    // The over-price word has no numeric value and must be exempt here. A side without a quote
    // gives a zero price, and a limit at zero would be meaningless.
    if (t.type == "2" && t.price != kOverPriced && Number(t.price) <= 0) {
        t.type = "1";   // no price to name: at the market
        t.price = "0";
    }
    return t;
}

// Marks and pushes the firing before placing the order, so a client sees the condition's change
// ahead of the order's own pushes.
void FuturesTriggers::Fire(Condition& c, const std::string& state, const std::string& remark,
                           std::vector<Push>& pushes)
{
    c.state = state;
    c.triggerTime = FuturesAccount::Now();
    c.remark = remark;
    pushes.push_back({7, PeerJsonWriter()
                             .Str("CondId", c.id)
                             .Str("Trigger", c.state)
                             .Str("Remark", c.remark)
                             .Str("TriggerTime", c.triggerTime)
                             .Text()});
    FuturesAccount::Ticket t = TicketFor(*c.contract, c.direct, c.vol, c.price);
    t.offset = c.offset;
    // The remark ties the order to its condition: id 3 gives "条件单3".
    t.remark = "条件单" + c.id;
    m_account.Place(t, pushes);
}

// A time condition compares time texts, which orders them correctly only when condTime has the
// same zero-padded form as the clock. A time already past is due at the next watch.
bool FuturesTriggers::Due(const Condition& c) const
{
    if (c.type != "0")
        return TimeOfDay(FuturesAccount::Now()) >= c.condTime;
    PeerQuote q;
    m_account.QuoteOf(*c.contract, q);
    const double price = double(c.priceType == kLastPrice ? q.last : c.priceType == kBidPrice ? q.bidPrice[0]
                                                                                            : q.askPrice[0]);
    // With a tick of 0.01 and a trigger of 75.10 the test passes from 75.095 up. The float quote
    // 75.1 is about 75.0999985 and would miss an exact ">=".
    const double trigger = Number(c.condPrice), half = kHalf * c.contract->tick;
    // A missing quote or an unreadable trigger counts as not due; otherwise a zero price would
    // satisfy any "<=" condition.
    if (price <= 0 || trigger <= 0)
        return false;
    return c.comparison == kAtOrAbove ? price >= trigger - half : price <= trigger + half;
}

// Tests one quote and updates the stop's run counts and best price, so it must be called once per
// quote. The stop-loss is decided before the take-profit when both are ready.
int FuturesTriggers::Reached(StopLoss& s, std::string& triggerPrice) const
{
    const FuturesContract& c = *s.contract;
    PeerQuote q;
    m_account.QuoteOf(c, q);
    const bool isLong = s.direct == "B";
    // The bid or ask is the one the closing order meets.
    const double met = double(isLong ? q.bidPrice[0] : q.askPrice[0]);
    const double stopBasis = m_settings.price1 == 1 ? met : double(q.last);
    const double profitBasis = m_settings.price2 == 1 ? met : double(q.last);
    const double half = kHalf * c.tick;
    // Beyond a price against the position: below it for a long one.
    auto against = [&](double price, double level) { return isLong ? price <= level + half : price >= level - half; };
    auto with = [&](double price, double level) { return isLong ? price >= level - half : price <= level + half; };

    const double stop = Number(s.stop), profit = Number(s.profit), floating = Number(s.floating);
    // A fixed stop that is hit names the trigger price, and the floating stop below then leaves it
    // alone.
    bool stopHit = stop > 0 && stopBasis > 0 && against(stopBasis, stop);
    if (stopHit)
        triggerPrice = s.stop;
    if (floating > 0 && stopBasis > 0) {
        // The floating stop trails the best price since it was set.
        s.extreme = s.extreme <= 0 ? stopBasis : isLong ? std::max(s.extreme, stopBasis) : std::min(s.extreme, stopBasis);
        // The best price is updated first. A long position whose best price is 76.0 with a
        // floating distance of 0.5 has its level at 75.5; a short one mirrors this with the lowest
        // price plus the distance.
        const double level = isLong ? s.extreme - floating : s.extreme + floating;
        if (!stopHit && against(stopBasis, level)) {
            stopHit = true;
            triggerPrice = c.Price(level);
        }
    }
    const bool profitHit = profit > 0 && profitBasis > 0 && with(profitBasis, profit);
    // A single quote that misses resets the run. With loss1 at 3, the sequence hit, hit, miss, hit
    // stands at 1 and does not fire.
    s.stopRun = stopHit ? s.stopRun + 1 : 0;
    s.profitRun = profitHit ? s.profitRun + 1 : 0;
    // The test for a run above zero keeps a setting of 0 from firing a stop that was not hit.
    if (s.stopRun > 0 && s.stopRun >= m_settings.loss1)
        return 1;
    if (s.profitRun > 0 && s.profitRun >= m_settings.loss2) {
        triggerPrice = s.profit;
        return 2;
    }
    return 0;
}

void FuturesTriggers::FireStop(StopLoss& s, const std::string& remark, long long orderPrice,
                               const std::string& triggerPrice, std::vector<Push>& pushes)
{
    s.state = kStopFired;
    s.triggerTime = FuturesAccount::Now();
    s.remark = remark;
    pushes.push_back({7, PeerJsonWriter()
                             .Str("LossId", s.id)
                             .Str("Trigger", s.state)
                             .Str("LossVol", std::to_string(s.vol))
                             .Str("StopPrice", s.stop)
                             .Text()});
    const std::string closing = Opposite(s.direct);
    // What working closes hold is theirs; with nothing left the order fails.
    const int closable = m_account.Closable(*s.contract, closing);
    const int vol = closable > 0 ? std::min(s.vol, closable) : s.vol;
    // Settings 0 to 3 pick a price word. Index 4, or one out of range, uses the trigger price,
    // which TicketFor takes as a number.
    const bool byIndex = orderPrice >= 0 && orderPrice < std::ssize(kPriceWords);
    FuturesAccount::Ticket t =
        TicketFor(*s.contract, closing, vol, byIndex ? kPriceWords[orderPrice] : triggerPrice);
    t.offset = "C";
    t.remark = remark;
    m_account.Place(t, pushes);
}

// Conditions go first, so the check for a held position below sees the account after their orders
// were placed.
void FuturesTriggers::Watch(std::vector<Push>& pushes)
{
    for (Condition& c : m_conditions)
        if (c.state == kCondWaiting && Due(c))
            Fire(c, kCondFired, c.type == "0" ? "价格条件满足" : "时间条件满足", pushes);

    std::vector<std::string> gone;
    for (StopLoss& s : m_stops) {
        if (s.state != kStopNew && s.state != kStopChanged)
            continue;
        if (m_account.Held(*s.contract, s.direct) < 1) {
            // Only the id is noted: erasing from m_stops inside this loop would invalidate its
            // iterator.
            gone.push_back(s.id);   // its position was closed
            continue;
        }
        std::string triggerPrice;
        const int reached = Reached(s, triggerPrice);
        if (reached == 1)
            FireStop(s, "止损触发", m_settings.order1, triggerPrice, pushes);
        else if (reached == 2)
            FireStop(s, "止盈触发", m_settings.order2, triggerPrice, pushes);
    }
    for (const std::string& id : gone)
        DeleteStop(id, pushes);
}

void FuturesTriggers::ExpireDay(std::vector<Push>& pushes)
{
    // Ids are collected first because both deletions erase from the lists being walked. Paused day
    // conditions expire too, while fired entries stay.
    std::vector<std::string> conditions, stops;
    for (const Condition& c : m_conditions)
        if (c.timeInForce == kToday && (c.state == kCondWaiting || c.state == kCondPaused))
            conditions.push_back(c.id);
    for (const StopLoss& s : m_stops)
        if (s.timeInForce == kToday && (s.state == kStopNew || s.state == kStopChanged))
            stops.push_back(s.id);
    for (const std::string& id : conditions)
        SetConditionState(id, kCondDeleted, pushes);
    for (const std::string& id : stops)
        DeleteStop(id, pushes);
}

} // namespace peers
