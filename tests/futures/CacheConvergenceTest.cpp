// The futures and CFD account caches agree with the server's book whatever
// order its pushes and the answers of the view's runs come in: a small model
// of the book makes seeded random changes, their pushes fall at random
// places among the answers, and at the end the cache holds what the book
// holds.

#include "tests/futures/CacheFixture.h"
#include "tests/futures/FuturesRows.h"
#include "tests/support/CacheConvergence.h"
#include "tests/support/JsonTexts.h"

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace futures;
using namespace futuresrows;
using convergence::EFirst;
using convergence::Figure;
using convergence::Millionths;
using convergence::TChange;
using convergence::TRun;
using testjson::kOk;
using testjson::List;
using testjson::Object;
using testjson::Text;

namespace {

const futuresrows::TContract kContracts[] = {{"CL", "1906"}, {"GC", "1908"}};

// Kinds of change the book makes, each counted when made.
using namespace convergence; // the kinds both books make
const char kCloseThenOpen[] = "a close beyond the position booked as close then open deals";
const char kPartialClose[] = "a partial close of a position built from fills at several prices";
const char kCloseBesideHeld[] = "a close filled at once beside lots another close order holds";
const char kCloseDealBeforeFirstBesideHeld[] =
    "a closing deal heard before its order's first push, beside lots another close order holds";
const char kHeldBack[] = "an order held back: a new state without a fill";
const char kCloseCancelled[] = "a close order cancelled, its lots given back";
const char kCondDeleted[] = "a conditional order deleted";
const char kLossDeleted[] = "a stop-loss order deleted";

// The reason the book gives a refused order.
const char kRefusal[] = "可用资金不足";

std::string Opposite(const std::string& direct)
{
    return direct == "B" ? "S" : "B";
}

std::string PositionLine(const std::string& code, const std::string& direct, int vol, int frozen, double price,
                         double amount)
{
    return "position " + code + " " + direct + " " + std::to_string(vol) + " frozen " + std::to_string(frozen)
        + " price " + Millionths(price) + " amount " + Millionths(amount);
}

std::string StopLossLine(const std::string& id, const std::string& state, const std::string& stop)
{
    // A changed ("3") and a new ("0") order both guard their position.
    const bool active = state == "0" || state == "3";
    return "stop-loss " + id + (active ? " active" : " state " + state) + " at " + stop;
}

// One deal of a fill: its lots, its price, whether it has an id, its second.
using TPart = convergence::TDealPart;

// The server's book of one account: funds in USD, positions per contract
// and direction as the lots of each opening fill at its price, closed the
// oldest lots first, today's orders and deals, conditional and stop-loss
// orders. A working close order holds its lots frozen. Each change returns
// its pushes and counts its kinds.
class CBook {
public:
    explicit CBook(bool amounts, convergence::CKinds* kinds = nullptr) : m_amounts(amounts), m_kinds(kinds) {}

    struct TOrder {
        int contract = 0;
        std::string direct, offset, state = "3";
        int vol = 0, matched = 0;
        std::string error;
    };

    TChange Funds(int available)
    {
        m_available = available;
        return {{1, MoneyPush(Figure("%.2f", available))}};
    }

    // A working order; a close order holds its lots, which must be free.
    TChange NewOrder(int contract, const std::string& direct, const std::string& offset, int vol)
    {
        const std::string id = "O" + std::to_string(++m_serial);
        m_orders[id] = TOrder {contract, direct, offset, "3", vol, 0, {}};
        if (offset == "C")
            m_positions[{contract, Opposite(direct)}].frozen += vol;
        return {OrderPush(id)};
    }

    // An order refused at once: its one push tells why.
    TChange Refuse(int contract, const std::string& direct, const std::string& offset, int vol)
    {
        const std::string id = "O" + std::to_string(++m_serial);
        m_orders[id] = TOrder {contract, direct, offset, "A", vol, 0, kRefusal};
        Count(kFirstRefused);
        return {OrderPush(id)};
    }

    // Fills `parts` of a working order: its order push at `orderAt` among
    // the deals' pushes.
    TChange Fill(const std::string& id, const std::vector<TPart>& parts, size_t orderAt)
    {
        TOrder& order = m_orders[id];
        std::vector<convergence::TPush> deals;
        for (const TPart& part : parts) {
            order.matched += part.quantity;
            // A working close order's lots were held for it.
            if (order.offset == "C")
                m_positions[{order.contract, Opposite(order.direct)}].frozen -= part.quantity;
            deals.push_back(BookDeal(id, order.offset, part));
        }
        order.state = order.matched == order.vol ? "B" : "4";
        CountFill(parts);
        orderAt = std::min(orderAt, deals.size());
        for (size_t i = 0; i < orderAt; ++i)
            deals[i].lands.push_back(convergence::kDealFirst);
        deals.insert(deals.begin() + std::ptrdiff_t(orderAt), OrderPush(id));
        return deals;
    }
    // The same with one deal, the order's push first or last.
    TChange Fill(const std::string& id, int vol, double price, bool numbered, int second, bool orderFirst)
    {
        return Fill(id, {{vol, price, numbered, second}}, orderFirst ? 0 : 1);
    }

    // An order filled in full at once. A close takes the free lots only,
    // and what finds none left to close opens. As the test server books it:
    // its first push says it is accepted, then come the deals, the push
    // that says it is filled, and the funds; else its one push already says
    // it is filled, its deals after it. `first`: that first push comes
    // after the deals (not as the test server), or is lost (as it).
    TChange PlaceFilled(int contract, const std::string& direct, const std::string& offset, int vol,
                        std::vector<TPart> parts, bool asTestServer, EFirst first = EFirst::eHeard)
    {
        const std::string id = "O" + std::to_string(++m_serial);
        m_orders[id] = TOrder {contract, direct, offset, "2", vol, 0, {}};
        const convergence::TPush accepted = OrderPush(id);
        std::vector<convergence::TPush> pushes;
        bool besideHeld = false;
        if (offset == "C") {
            const int closing = std::min(vol, Free(contract, Opposite(direct)));
            if (closing < 1) {
                m_orders.erase(id);
                return {};
            }
            besideHeld = m_positions[{contract, Opposite(direct)}].frozen > 0;
            if (besideHeld)
                Count(kCloseBesideHeld);
            const TPart like = parts.front();
            parts = {{closing, like.price, like.numbered, like.second}};
            if (vol > closing) {
                parts.push_back({vol - closing, like.price, like.numbered, like.second});
                Count(kCloseThenOpen);
            }
        }
        TOrder& order = m_orders[id];
        for (size_t i = 0; i < parts.size(); ++i) {
            const bool opens = offset == "O" || i > 0;
            pushes.push_back(BookDeal(id, opens ? "O" : "C", parts[i]));
            order.matched += parts[i].quantity;
        }
        order.state = "B";
        CountFill(parts);
        // Deals heard before the order's first push: a closing one takes
        // none of the lots another close order holds.
        if (first != EFirst::eHeard)
            for (size_t i = 0; i < pushes.size(); ++i) {
                pushes[i].lands.push_back(convergence::kDealBeforeFirstPush);
                if (besideHeld && i == 0)
                    pushes[i].lands.push_back(kCloseDealBeforeFirstBesideHeld);
            }
        if (asTestServer) {
            Count(kAsTestServer);
            if (first != EFirst::eLost)
                pushes.insert(pushes.begin(), accepted);
            pushes.push_back(OrderPush(id));
            pushes.push_back({1, MoneyPush(Figure("%.2f", m_available))});
        } else {
            Count(kFirstFilled);
            pushes.insert(first == EFirst::eAfterDeals ? pushes.end() : pushes.begin(), OrderPush(id));
        }
        if (first == EFirst::eLost)
            pushes.front().lands.push_back(convergence::kFirstPushLost);
        return pushes;
    }

    // A working order held back at the exchange, still working.
    TChange HoldBack(const std::string& id)
    {
        m_orders[id].state = "5";
        Count(kHeldBack);
        return {OrderPush(id)};
    }

    TChange Cancel(const std::string& id)
    {
        TOrder& order = m_orders[id];
        order.state = "9";
        if (order.offset == "C") {
            m_positions[{order.contract, Opposite(order.direct)}].frozen -= order.vol - order.matched;
            Count(kCloseCancelled);
        }
        return {OrderPush(id)};
    }

    TChange AddCondition()
    {
        const std::string id = "C" + std::to_string(++m_serial);
        m_conditions[id] = "0";
        return {{8, Condition(id, "0")}};
    }
    // The id is a copy: a deletion erases the key it may have been.
    TChange CondState(const std::string id, const std::string& trigger)
    {
        if (trigger == "2") {
            m_conditions.erase(id);
            Count(kCondDeleted);
        } else {
            m_conditions[id] = trigger;
        }
        return {{7, Object({Text("CondId", id), Text("Trigger", trigger)})}};
    }
    TChange AddStopLoss(const std::string& stop)
    {
        const std::string id = "L" + std::to_string(++m_serial);
        m_stopLosses[id] = {"0", stop};
        return {{9, StopLossPush(id, "0", stop)}};
    }
    TChange AmendStopLoss(const std::string& id, const std::string& stop)
    {
        m_stopLosses[id] = {"3", stop};
        return {{9, StopLossPush(id, "3", stop)}};
    }
    TChange LossState(const std::string id, const std::string& trigger)
    {
        if (trigger == "2") {
            m_stopLosses.erase(id);
            Count(kLossDeleted);
        } else {
            m_stopLosses[id].first = trigger;
        }
        return {{7, Object({Text("LossId", id), Text("Trigger", trigger)})}};
    }

    // The answer of each step of the futures chain; the CFD chain asks the
    // first five. The positions are listed a row per opening fill, the
    // frozen lots on the first rows.
    std::vector<std::string> Answers() const
    {
        const std::string money = Figure("%.2f", m_available);
        std::vector<std::string> orders, holds, conditions, losses;
        for (const auto& [id, order] : m_orders)
            orders.push_back(OrderJson(id));
        for (const auto& [key, position] : m_positions) {
            int frozen = position.frozen;
            for (const auto& [vol, price] : position.lots) {
                const int held = std::min(vol, frozen);
                frozen -= held;
                holds.push_back(Hold(key.second, vol, held, Figure("%.2f", price), kContracts[key.first]));
            }
        }
        for (const auto& [id, state] : m_conditions)
            conditions.push_back(Condition(id, state));
        for (const auto& [id, loss] : m_stopLosses)
            losses.push_back(StopLoss(id, loss.first, loss.second));
        return {std::string(kOk) + "{}}",
                List({Object({Text("CurrencyNo", "USD"), Text("TradeRate", "1.0000"), Text("Available", money)}),
                      Object({Text("CurrencyNo", "Base"), Text("TradeRate", "1.0000"), Text("Available", money)})}),
                List(orders),
                List(m_deals),
                List(holds),
                List(conditions),
                List(losses)};
    }

    // What the cache must show, as Figures() reads it.
    std::vector<std::string> Figures() const
    {
        const std::string money = Figure("%.2f", m_available);
        std::vector<std::string> lines {"funds USD " + money, "funds Base " + money};
        for (const auto& [id, order] : m_orders)
            lines.push_back(OrderLine(id, order.offset, order.state, order.matched, order.error));
        lines.insert(lines.end(), m_dealLines.begin(), m_dealLines.end());
        for (const auto& [key, position] : m_positions) {
            int vol = 0;
            double amount = 0;
            for (const auto& [lots, price] : position.lots) {
                vol += lots;
                amount += double(lots) * price;
            }
            lines.push_back(PositionLine(kContracts[key.first].commodity + kContracts[key.first].contract, key.second,
                                         vol, position.frozen, amount / vol, m_amounts ? amount : 0));
        }
        for (const auto& [id, state] : m_conditions)
            lines.push_back("condition " + id + " state " + state);
        for (const auto& [id, loss] : m_stopLosses)
            lines.push_back(StopLossLine(id, loss.first, loss.second));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::string OrderLine(const std::string& id, const std::string& offset, const std::string& state,
                                 int matched, const std::string& error)
    {
        return "order " + id + " " + offset + " state " + state + " matched " + std::to_string(matched)
            + (error.empty() ? "" : " refused " + error);
    }

    // A seeded random change, none when the one drawn cannot be made;
    // conditional and stop-loss orders with `conditions`.
    TChange RandomChange(std::mt19937& random, bool conditions)
    {
        std::vector<std::string> working;
        for (const auto& [id, order] : m_orders)
            if (order.state == "3" || order.state == "4" || order.state == "5")
                working.push_back(id);
        const int contract = int(random() % 2);
        // The position of the contract a close may take free lots of.
        const TKey* closable = nullptr;
        for (const auto& [key, position] : m_positions)
            if (key.first == contract && Free(key.first, key.second) > 0)
                closable = &key;
        // Trading mostly; conditional and stop-loss orders now and then.
        const unsigned draw = random() % (conditions ? 16 : 11);
        switch (draw) {
        case 0: return Funds(900 + int(random() % 200));
        case 1:
        case 2:
        case 3:
            if (closable && random() % 3 != 0)
                return NewOrder(contract, Opposite(closable->second), "C",
                                1 + int(random() % Free(closable->first, closable->second)));
            return NewOrder(contract, random() % 2 ? "B" : "S", "O", 1 + int(random() % 3));
        case 4:
        case 5:
        case 6: {
            if (working.empty())
                return {};
            const std::string id = working[random() % working.size()];
            const TOrder& order = m_orders[id];
            const std::vector<TPart> parts = RandomParts(random, 1 + int(random() % (order.vol - order.matched)));
            return Fill(id, parts, random() % (parts.size() + 1));
        }
        case 7:
            if (working.empty())
                return {};
            if (random() % 3 == 0 && m_orders[working.front()].state != "5")
                return HoldBack(working.front());
            return Cancel(working[random() % working.size()]);
        case 8: return Refuse(contract, random() % 2 ? "B" : "S", random() % 2 ? "O" : "C", 1 + int(random() % 3));
        case 9:
        case 10: {
            // A close, beyond the position now and then; mostly one beside
            // lots a working close order holds.
            // Now and then its first push comes after its deals or is lost;
            // mostly so for a close beside one that works.
            const bool beside = closable && m_positions[*closable].frozen > 0;
            const bool asTestServer = random() % 2 == 0;
            const EFirst first = (beside && random() % 2 == 0) || random() % 3 == 0
                ? (asTestServer ? EFirst::eLost : EFirst::eAfterDeals)
                : EFirst::eHeard;
            if (closable && (beside || random() % 2 == 0))
                return PlaceFilled(contract, Opposite(closable->second), "C",
                                   Free(closable->first, closable->second) - 1 + int(random() % 3),
                                   RandomParts(random, 1), asTestServer, first);
            const int vol = 1 + int(random() % 3);
            return PlaceFilled(contract, random() % 2 ? "B" : "S", "O", vol, RandomParts(random, vol), asTestServer,
                               first);
        }
        case 11: return AddCondition();
        case 12: {
            if (m_conditions.empty())
                return {};
            auto row = std::next(m_conditions.begin(), std::ptrdiff_t(random() % m_conditions.size()));
            return CondState(row->first, row->second == "0" && random() % 2 ? "1" : "2");
        }
        case 13: return AddStopLoss(std::to_string(55 + random() % 5) + ".00");
        default: {
            if (m_stopLosses.empty())
                return {};
            auto row = std::next(m_stopLosses.begin(), std::ptrdiff_t(random() % m_stopLosses.size()));
            const bool active = row->second.first == "0" || row->second.first == "3";
            switch (active ? random() % 3 : 2) {
            case 0: return AmendStopLoss(row->first, std::to_string(50 + random() % 5) + ".50");
            case 1: return LossState(row->first, "1");
            default: return LossState(row->first, "2");
            }
        }
        }
        return {};
    }

    const std::map<std::string, TOrder>& Orders() const { return m_orders; }

private:
    using TKey = std::pair<int, std::string>; // contract, direction
    struct TPosition {
        std::vector<std::pair<int, double>> lots; // of each opening fill: lots, price
        int frozen = 0;
    };

    // `vol` lots as one deal or, now and then, two at two prices; deals
    // without an id at one second and price may look alike.
    static std::vector<TPart> RandomParts(std::mt19937& random, int vol)
    {
        const auto part = [&](int lots) {
            return TPart {lots, 58.0 + double(random() % 5), random() % 2 == 0, int(random() % 2)};
        };
        if (vol < 2 || random() % 2 == 0)
            return {part(vol)};
        const int first = 1 + int(random() % (vol - 1));
        return {part(first), part(vol - first)};
    }

    int Free(int contract, const std::string& direct) const
    {
        auto found = m_positions.find({contract, direct});
        if (found == m_positions.end())
            return 0;
        int vol = 0;
        for (const auto& lots : found->second.lots)
            vol += lots.first;
        return vol - found->second.frozen;
    }

    void Count(const char* kind) { convergence::Count(m_kinds, kind); }
    void CountFill(const std::vector<TPart>& parts) { convergence::CountFill(m_kinds, parts); }

    // One deal of the order: an opening deal adds its lots at its price, a
    // closing one takes the oldest lots of the opposite position.
    convergence::TPush BookDeal(const std::string& id, const std::string& offset, const TPart& part)
    {
        const TOrder& order = m_orders[id];
        if (offset == "O") {
            m_positions[{order.contract, order.direct}].lots.push_back({part.quantity, part.price});
        } else {
            const TKey key {order.contract, Opposite(order.direct)};
            TPosition& position = m_positions[key];
            std::set<double> prices;
            for (const auto& lots : position.lots)
                prices.insert(lots.second);
            int left = part.quantity;
            while (left > 0 && !position.lots.empty()) {
                const int take = std::min(left, position.lots.front().first);
                position.lots.front().first -= take;
                left -= take;
                if (position.lots.front().first == 0)
                    position.lots.erase(position.lots.begin());
            }
            if (prices.size() > 1 && !position.lots.empty())
                Count(kPartialClose);
            if (position.lots.empty())
                m_positions.erase(key);
        }
        const std::string number = part.numbered ? "M" + std::to_string(++m_serial) : std::string();
        const std::string time = "2019-06-08 09:31:0" + std::to_string(part.second);
        const std::string price = Figure("%.2f", part.price);
        m_deals.push_back(Deal(number, order.direct, offset, part.quantity, id, price, time, kContracts[order.contract]));
        m_dealLines.push_back("deal " + number + " order " + id + " " + offset + " " + std::to_string(part.quantity) + " at "
                              + price);
        return {3, m_deals.back(), true};
    }

    // The order's push; a close order's changes the lots it holds.
    convergence::TPush OrderPush(const std::string& id) const
    {
        return {2, OrderJson(id), m_orders.at(id).offset == "C"};
    }

    std::string OrderJson(const std::string& id) const
    {
        const TOrder& order = m_orders.at(id);
        return Order(id, order.direct, order.offset, order.vol, order.state, order.matched,
                     kContracts[order.contract], order.error);
    }

    const bool m_amounts;
    convergence::CKinds* m_kinds;
    int m_serial = 0;
    int m_available = 1000;
    std::map<TKey, TPosition> m_positions;
    std::map<std::string, TOrder> m_orders;
    std::vector<std::string> m_deals;
    std::vector<std::string> m_dealLines;
    std::map<std::string, std::string> m_conditions;
    std::map<std::string, std::pair<std::string, std::string>> m_stopLosses; // state, stop price
};

// What a trader reads off the cache, one line per figure, sorted.
std::vector<std::string> Figures(const CHalvaneCache& cache)
{
    std::vector<std::string> lines;
    std::vector<TMoneyRecord> money;
    cache.GetMoneyList(money);
    for (const TMoneyRecord& row : money)
        lines.push_back("funds " + row.CurrencyNo + " " + Figure("%.2f", row.Available));
    for (const TOrderRecord& row : cache.Orders())
        lines.push_back(
            CBook::OrderLine(row.OrderId, row.Offset, row.OrderState, CHalvaneCache::Whole(row.MatchVol), row.ErrorText));
    for (const TMatchRecord& row : cache.Matches())
        lines.push_back("deal " + row.MatchNo + " order " + row.OrderId + " " + row.Offset + " " + row.MatchVol + " at "
                        + row.MatchPrice);
    std::vector<THoldRecord> holds;
    cache.GetHoldList(holds);
    for (const THoldRecord& row : holds)
        lines.push_back(PositionLine(row.CommodityNo + row.ContractNo, row.Direct, row.TradeVol, row.FrozenVol,
                                     row.TradePrice, row.Amount));
    std::vector<TCondRecord> conditions;
    cache.GetConditionList(conditions);
    for (const TCondRecord& row : conditions)
        lines.push_back("condition " + row.Id + " state " + row.State);
    cache.GetStopLossList(conditions);
    for (const TCondRecord& row : conditions)
        lines.push_back(StopLossLine(row.Id, row.State, row.StopPrice));
    std::sort(lines.begin(), lines.end());
    return lines;
}

class CacheConvergenceTest : public CacheFixture {
protected:
    // The kinds of record each step of the flavour's chain loads.
    static std::vector<unsigned> StepRecords(const TFlavour& flavour)
    {
        using Place = tradecommon::CPushPlace;
        std::vector<unsigned> steps {Place::eContracts, Place::eFunds, Place::eOrders, Place::eDeals, Place::eHolds};
        if (flavour.conditionOrders)
            steps.push_back(Place::eConditions);
        if (flavour.stopLossOrders)
            steps.push_back(Place::eStopLosses);
        return steps;
    }

    // The book's changes heard by a fresh account's cache as `runs` place
    // them; the cache's figures at the end.
    std::vector<std::string> Drive(const TFlavour& flavour, const std::vector<CBook>& books,
                                   const std::vector<TChange>& changes, const std::vector<TRun>& runs,
                                   std::mt19937& random, convergence::CKinds* kinds = nullptr,
                                   const std::vector<convergence::TAsked>* asked = nullptr)
    {
        MakeCache(flavour);
        static const char* const kWords[] = {"contract", "money", "order", "match", "hold", "cond", "loss"};
        convergence::Drive(
            *cache, account, changes, runs, StepRecords(flavour),
            [&](size_t step, size_t changed) {
                account.SetData(flavour.family.Key(kWords[step]), books[changed].Answers()[step]);
            },
            random, kinds, asked);
        return Figures(*cache);
    }

    // Every seed: random changes of a fresh book heard in random runs; each
    // kind of change and placing made at least once.
    void Converges(const TFlavour& flavour)
    {
        std::vector<std::string> expected {kSeveralDeals,
                                           kTwoPrices,
                                           kDealFirst,
                                           kDealBeforeFirstPush,
                                           kFirstPushLost,
                                           kNoId,
                                           kCloseThenOpen,
                                           kFirstRefused,
                                           kFirstFilled,
                                           kAsTestServer,
                                           kPartialClose,
                                           kCloseCancelled,
                                           kCloseBesideHeld,
                                           kCloseDealBeforeFirstBesideHeld,
                                           kHeldBack};
        if (flavour.conditionOrders) {
            expected.push_back(kCondDeleted);
            expected.push_back(kLossDeleted);
        }
        expected.insert(expected.end(), convergence::kPlacings.begin(), convergence::kPlacings.end());
        convergence::CKinds kinds;
        convergence::ExpectEverySeedConverges(
            CBook(flavour.cache.holdAmount, &kinds), StepRecords(flavour).size(),
            [&](CBook& book, std::mt19937& random) { return book.RandomChange(random, flavour.conditionOrders); },
            [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
                return Drive(flavour, books, changes, runs, random, &kinds);
            },
            kinds, expected);
    }
};

} // namespace

TEST_F(CacheConvergenceTest, FuturesCacheEndsAsTheBookWhateverOrderPushesAndAnswersComeIn)
{
    Converges(TFlavour::Futures());
}

TEST_F(CacheConvergenceTest, CfdCacheEndsAsTheBookWhateverOrderPushesAndAnswersComeIn)
{
    Converges(TFlavour::Cfd());
}

// Cases the random runs make too, each written out once.
TEST_F(CacheConvergenceTest, ReportedCases)
{
    const auto openLong = [](CBook& book) { return book.NewOrder(0, "B", "O", 3); };
    const auto sevenAnswers = [](size_t at) { return std::vector<size_t>(7, at); };
    const std::vector<convergence::TCase<CBook>> cases = {
        // Long 3, a close order sells 2 and fills: its order push comes
        // after the deals answer and before the positions answer, which
        // holds the fill, its deal after the run.
        {"a fill split around the positions answer",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "S", "C", 2); },
          [](CBook& b) { return b.Fill("O3", 2, 61, true, 0, true); }},
         {{0, true, sevenAnswers(0)}, {4, false, {4, 4, 4, 4, 5, 5, 5}}}},
        // Long 5, an open of 2 fills with a deal without an id: the deals
        // answer lists it when its push comes.
        {"a deal without an id the deals answer lists already",
         {[](CBook& b) { return b.NewOrder(0, "B", "O", 5); },
          [](CBook& b) { return b.Fill("O1", 5, 60, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "B", "O", 2); },
          [](CBook& b) { return b.Fill("O3", 2, 61, false, 0, true); }},
         {{0, true, sevenAnswers(0)}, {4, false, sevenAnswers(5)}}},
        // Added before the view existed, deleted afterwards, then 刷新.
        {"a deleted conditional and stop-loss order replayed",
         {[](CBook& b) { return b.AddCondition(); }, [](CBook& b) { return b.AddStopLoss("59.00"); },
          [](CBook& b) { return b.CondState("C1", "2"); }, [](CBook& b) { return b.LossState("L2", "2"); }},
         {{2, true, sevenAnswers(2)}, {4, false, sevenAnswers(4)}}},
        // Bought 2 at 58, closed 1: the amount follows the volume.
        {"a partly closed position",
         {[](CBook& b) { return b.NewOrder(0, "B", "O", 2); },
          [](CBook& b) { return b.Fill("O1", 2, 58, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "S", "C", 1); },
          [](CBook& b) { return b.Fill("O3", 1, 59, true, 1, false); }},
         {{0, true, sevenAnswers(0)}}},
        // Long 3, a close of 5 booked as the test server books it: accepted,
        // deal C 3, deal O 2, filled, funds. The positions answer falls
        // between the two deals and holds all of it: short 2, not 4.
        {"a close beyond the position, the positions answered between its two deals",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.PlaceFilled(0, "S", "C", 5, {{5, 61}}, true); }},
         {{0, true, sevenAnswers(0)}, {3, false, {3, 3, 3, 3, 5, 5, 5}}}},
        // A buy of 2 filled by two deals of 1, the positions answered
        // between them: long 2, not 3.
        {"an open filled by two deals, the positions answered between them",
         {[](CBook& b) { return b.PlaceFilled(0, "B", "O", 2, {{1, 60}, {1, 60}}, true); }},
         {{0, true, {0, 0, 0, 0, 2, 2, 2}}}},
        // Long 3; a close of 2 is placed just before the positions answer,
        // which holds its lots already, and its push comes after the run.
        {"the positions answer holds a close order whose push comes later",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "S", "C", 2); }},
         {{3, true, sevenAnswers(3), 1u << 4}}},
        // CL bought at 67.12 then 68.35, 平仓50%: the oldest lot goes, the
        // row shows 68.35.
        {"a position of two fills half closed",
         {[](CBook& b) { return b.PlaceFilled(0, "B", "O", 1, {{1, 67.12}}, true); },
          [](CBook& b) { return b.PlaceFilled(0, "B", "O", 1, {{1, 68.35}}, true); },
          [](CBook& b) { return b.PlaceFilled(0, "S", "C", 1, {{1, 68.80}}, true); }},
         {{0, true, sevenAnswers(0)}}},
        // GC bought 1 then 2, 平仓33%: the remaining two lots at their price.
        {"a position of 1 and 2 lots, a third closed",
         {[](CBook& b) { return b.PlaceFilled(1, "B", "O", 1, {{1, 2350.0}}, true); },
          [](CBook& b) { return b.PlaceFilled(1, "B", "O", 2, {{2, 2358.4}}, true); },
          [](CBook& b) { return b.NewOrder(1, "S", "C", 1); },
          [](CBook& b) { return b.Fill("O5", 1, 2361.0, true, 0, false); }},
         {{0, true, sevenAnswers(0)}}},
        // Refused with its reason, filled at once: each says so in one push.
        {"a first push already refused, another already filled",
         {[](CBook& b) { return b.Refuse(0, "B", "O", 2); },
          [](CBook& b) { return b.PlaceFilled(0, "B", "O", 2, {{2, 60}}, false); }},
         {{0, true, sevenAnswers(0)}}},
        // Long 3, a close of 5 booked as the test server books it: the
        // positions asked again are answered between its deals C 3 and O 2,
        // and hold all of it: short 2, not 4.
        {"the positions asked again answered between a close's two deals",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.PlaceFilled(0, "S", "C", 5, {{5, 61}}, true); }},
         {{0, true, sevenAnswers(0)}},
         {{5, false}}},
        // Long 1, then an open of 2 filled by two deals of 1, the positions
        // asked again answered between them: long 3, not 4.
        {"the positions asked again answered between an open's two deals",
         {[](CBook& b) { return b.PlaceFilled(0, "B", "O", 1, {{1, 60}}, true); },
          [](CBook& b) { return b.PlaceFilled(0, "B", "O", 2, {{1, 60}, {1, 60}}, true); }},
         {{0, true, sevenAnswers(0)}},
         {{6, false}}},
        // The same, the asked answer one change ahead of the pushes: it holds
        // the open of 2 before any of its pushes come.
        {"the positions asked again answered ahead of an open's pushes",
         {[](CBook& b) { return b.PlaceFilled(0, "B", "O", 1, {{1, 60}}, true); },
          [](CBook& b) { return b.PlaceFilled(0, "B", "O", 2, {{1, 60}, {1, 60}}, true); }},
         {{0, true, sevenAnswers(0)}},
         {{4, true}}},
        // Long 3, a working close of 1, then a close of 2 filled at once, its
        // deal before its first push, or its first push lost: frozen 1.
        {"a closing deal before its order's first push, beside a working close",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "S", "C", 1); },
          [](CBook& b) { return b.PlaceFilled(0, "S", "C", 2, {{2, 61}}, false, EFirst::eAfterDeals); }},
         {{0, true, sevenAnswers(0)}}},
        {"a close's first push lost, beside a working close",
         {openLong, [](CBook& b) { return b.Fill("O1", 3, 60, true, 0, true); },
          [](CBook& b) { return b.NewOrder(0, "S", "C", 1); },
          [](CBook& b) { return b.PlaceFilled(0, "S", "C", 2, {{2, 61}}, true, EFirst::eLost); }},
         {{0, true, sevenAnswers(0)}}},
    };
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        SCOPED_TRACE(flavour->build == TFlavour::eFutures ? "futures" : "CFD");
        convergence::ExpectCasesConverge(CBook(flavour->cache.holdAmount), cases,
                                         [&](const auto& books, const auto& changes, const auto& runs,
                                             std::mt19937& random, const std::vector<convergence::TAsked>* asked) {
                                             return Drive(*flavour, books, changes, runs, random, nullptr, asked);
                                         });
    }
}
