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

using namespace futures;
using namespace futuresrows;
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

// The server's book of one account: funds in USD, positions per contract
// and direction at their average price, today's orders and deals,
// conditional and stop-loss orders. Each change returns its pushes.
class CBook {
public:
    explicit CBook(bool amounts) : m_amounts(amounts) {}

    struct TOrder {
        int contract = 0;
        std::string direct, offset, state = "3";
        int vol = 0, matched = 0;
    };

    TChange Funds(int available)
    {
        m_available = available;
        return {{1, MoneyPush(Figure("%.2f", available))}};
    }

    TChange NewOrder(int contract, const std::string& direct, const std::string& offset, int vol)
    {
        const std::string id = "O" + std::to_string(++m_serial);
        m_orders[id] = TOrder {contract, direct, offset, "3", vol, 0};
        if (offset == "C")
            m_positions[{contract, Opposite(direct)}].frozen += vol;
        return {{2, OrderJson(id)}};
    }

    // Fills `vol` lots of a working order at `price`: its order push and its
    // deal push, the order's first when `orderFirst`. `numbered`: the deal
    // has an id.
    TChange Fill(const std::string& id, int vol, int price, bool numbered, int second, bool orderFirst)
    {
        TOrder& order = m_orders[id];
        order.matched += vol;
        order.state = order.matched == order.vol ? "B" : "4";
        if (order.offset == "O") {
            TPosition& position = m_positions[{order.contract, order.direct}];
            position.price = (position.price * position.vol + double(price) * vol) / (position.vol + vol);
            position.vol += vol;
        } else {
            const TKey key {order.contract, Opposite(order.direct)};
            TPosition& position = m_positions[key];
            position.vol -= vol;
            position.frozen -= vol;
            if (position.vol == 0)
                m_positions.erase(key);
        }
        const std::string number = numbered ? "M" + std::to_string(++m_serial) : std::string();
        const std::string time = "2019-06-08 09:31:" + std::string(second < 10 ? "0" : "") + std::to_string(second);
        m_deals.push_back(Deal(number, order.direct, order.offset, vol, id, std::to_string(price) + ".00", time,
                               kContracts[order.contract]));
        m_dealLines.push_back("deal " + number + " order " + id + " " + order.offset + " " + std::to_string(vol)
                              + " at " + std::to_string(price) + ".00");
        const convergence::TPush orderPush {2, OrderJson(id)};
        const convergence::TPush dealPush {3, m_deals.back()};
        return orderFirst ? TChange {orderPush, dealPush} : TChange {dealPush, orderPush};
    }

    TChange Cancel(const std::string& id)
    {
        TOrder& order = m_orders[id];
        order.state = "9";
        if (order.offset == "C")
            m_positions[{order.contract, Opposite(order.direct)}].frozen -= order.vol - order.matched;
        return {{2, OrderJson(id)}};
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
        if (trigger == "2")
            m_conditions.erase(id);
        else
            m_conditions[id] = trigger;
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
        if (trigger == "2")
            m_stopLosses.erase(id);
        else
            m_stopLosses[id].first = trigger;
        return {{7, Object({Text("LossId", id), Text("Trigger", trigger)})}};
    }

    // The answer of each step of the futures chain; the CFD chain asks the
    // first five.
    std::vector<std::string> Answers() const
    {
        const std::string money = Figure("%.2f", m_available);
        std::vector<std::string> orders, holds, conditions, losses;
        for (const auto& [id, order] : m_orders)
            orders.push_back(OrderJson(id));
        for (const auto& [key, position] : m_positions)
            holds.push_back(Hold(key.second, position.vol, position.frozen, Figure("%.12g", position.price),
                                 kContracts[key.first]));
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
            lines.push_back("order " + id + " " + order.offset + " state " + order.state + " matched "
                            + std::to_string(order.matched));
        lines.insert(lines.end(), m_dealLines.begin(), m_dealLines.end());
        for (const auto& [key, position] : m_positions)
            lines.push_back(PositionLine(kContracts[key.first].commodity + kContracts[key.first].contract, key.second,
                                         position.vol, position.frozen, position.price,
                                         m_amounts ? position.vol * position.price : 0));
        for (const auto& [id, state] : m_conditions)
            lines.push_back("condition " + id + " state " + state);
        for (const auto& [id, loss] : m_stopLosses)
            lines.push_back(StopLossLine(id, loss.first, loss.second));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // A seeded random change, none when the one drawn cannot be made;
    // conditional and stop-loss orders with `conditions`.
    TChange RandomChange(std::mt19937& random, bool conditions)
    {
        std::vector<std::string> working;
        for (const auto& [id, order] : m_orders)
            if (order.state == "3" || order.state == "4")
                working.push_back(id);
        switch (random() % (conditions ? 10 : 5)) {
        case 0: return Funds(900 + int(random() % 200));
        case 1: {
            const int contract = int(random() % 2);
            for (const auto& [key, position] : m_positions) {
                const int free = position.vol - position.frozen;
                if (key.first == contract && free > 0 && random() % 2 == 0)
                    return NewOrder(contract, Opposite(key.second), "C", 1 + int(random() % free));
            }
            return NewOrder(contract, random() % 2 ? "B" : "S", "O", 1 + int(random() % 3));
        }
        case 2:
        case 3: {
            if (working.empty())
                return {};
            const std::string id = working[random() % working.size()];
            const TOrder& order = m_orders[id];
            const int vol = 1 + int(random() % (order.vol - order.matched));
            // Deals without an id at one second and price may look alike.
            return Fill(id, vol, 60 + int(random() % 3), random() % 2 == 0, int(random() % 2), random() % 2 == 0);
        }
        case 4: return working.empty() ? TChange {} : Cancel(working[random() % working.size()]);
        case 5: return AddCondition();
        case 6: {
            if (m_conditions.empty())
                return {};
            auto row = std::next(m_conditions.begin(), std::ptrdiff_t(random() % m_conditions.size()));
            return CondState(row->first, row->second == "0" && random() % 2 ? "1" : "2");
        }
        case 7: return AddStopLoss(std::to_string(55 + random() % 5) + ".00");
        case 8:
        case 9: {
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
        int vol = 0, frozen = 0;
        double price = 0;
    };

    std::string OrderJson(const std::string& id) const
    {
        const TOrder& order = m_orders.at(id);
        return Order(id, order.direct, order.offset, order.vol, order.state, order.matched,
                     kContracts[order.contract]);
    }

    const bool m_amounts;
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
        lines.push_back("order " + row.OrderId + " " + row.Offset + " state " + row.OrderState + " matched "
                        + std::to_string(CHalvaneCache::Whole(row.MatchVol)));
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
                                   std::mt19937& random)
    {
        MakeCache(flavour);
        static const char* const kWords[] = {"contract", "money", "order", "match", "hold", "cond", "loss"};
        convergence::Drive(*cache, account, changes, runs, StepRecords(flavour),
                           [&](size_t step, size_t changed) {
                               account.SetData(flavour.family.Key(kWords[step]), books[changed].Answers()[step]);
                           },
                           random);
        return Figures(*cache);
    }

    // Every seed: random changes of a fresh book heard in random runs.
    void Converges(const TFlavour& flavour)
    {
        convergence::ExpectEverySeedConverges(
            CBook(flavour.cache.holdAmount), StepRecords(flavour).size(),
            [&](CBook& book, std::mt19937& random) { return book.RandomChange(random, flavour.conditionOrders); },
            [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
                return Drive(flavour, books, changes, runs, random);
            });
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
    };
    convergence::ExpectCasesConverge(
        CBook(true), cases, [&](const auto& books, const auto& changes, const auto& runs, std::mt19937& random) {
            return Drive(TFlavour::Futures(), books, changes, runs, random);
        });
}
