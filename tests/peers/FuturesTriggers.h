#pragma once

#include "tests/peers/FuturesAccount.h"

#include <string>
#include <vector>

namespace peers {

// The conditional and stop-loss orders one futures account keeps on the
// server, and their watch. A condition waits for its price (the last price,
// best bid or best ask at or beyond its trigger) or its time of day; a
// stop-loss order guards a position and fires when the price reaches its
// stop-loss, take-profit or floating stop for as many quotes in a row as
// the account's settings ask. A firing pushes its state change (kind 7)
// and then places its order on the account as an ordinary one.
class FuturesTriggers {
public:
    using Push = TradeBook::Push;

    struct Condition {
        std::string id;
        const FuturesContract* contract = nullptr;
        std::string direct, offset;
        std::string price;   // the order price: a number or a price word ("市价", "对手价", "最新价", "超价")
        std::string insertTime, triggerTime, state, remark;
        std::string type;    // "0" a price condition, "1" a time condition
        std::string priceType, comparison, condPrice, condTime;
        std::string stop, profit, floating, timeInForce;
        int vol = 0;
    };
    struct StopLoss {
        std::string id;
        const FuturesContract* contract = nullptr;
        std::string direct;   // of the position it guards
        std::string insertTime, triggerTime, state, stop, profit, floating, remark, timeInForce, orderType1,
            orderType2;
        int vol = 0;
        // The watch: quotes in a row at or beyond the stop and the take-profit
        // price, and the best price since the order was set (floating stop).
        int stopRun = 0, profitRun = 0;
        double extreme = 0;
    };
    // The account's stop-loss trigger settings ("SetLoss"): quotes in a row
    // (loss1, loss2), the price compared (price1, price2: 0 the last price,
    // 1 the bid or ask the close meets) and the order price (order1,
    // order2: 0 对手价, 1 最新价, 2 超价, 3 市价, 4 the trigger price). A
    // reset restores these: one quote at the last price, at the market.
    struct LossSettings {
        long long loss1 = 1, price1 = 0, order1 = 3, loss2 = 1, price2 = 0, order2 = 3;
    };

    explicit FuturesTriggers(FuturesAccount& account);

    // A new condition, or the one of amendId replaced; waits from now and is
    // pushed (kind 8). The refusal, nothing changed, when amendId is unknown
    // or fired; empty when done.
    std::string PutCondition(Condition c, const std::string& amendId, std::vector<Push>& pushes, std::string& id);
    // "0" start, "3" pause, "2" delete, "4" fire now; the refusal, or empty
    // when done (pushes: the state change, then a fired order's).
    std::string SetConditionState(const std::string& id, const std::string& action, std::vector<Push>& pushes);
    // A new stop-loss order, or the one of amendId replaced (its state "3"),
    // pushed (kind 9). The refusal when amendId is unknown or fired; empty
    // when done.
    std::string PutStop(StopLoss s, const std::string& amendId, std::vector<Push>& pushes, std::string& id);
    // False when there is no such order.
    bool DeleteStop(const std::string& id, std::vector<Push>& pushes);

    // The rows of the "Cond" and "Loss" answers.
    std::vector<std::string> ConditionRows() const;
    std::vector<std::string> StopRows() const;
    LossSettings& Settings() { return m_settings; }

    // The market moved: waiting conditions and active stop-loss orders whose
    // price or time has come fire; stops of positions no longer held go.
    void Watch(std::vector<Push>& pushes);
    // The trading day closed: day orders ("TimeInForce" "0") still waiting go.
    void ExpireDay(std::vector<Push>& pushes);

private:
    bool Due(const Condition& c) const;
    void Fire(Condition& c, const std::string& state, const std::string& remark, std::vector<Push>& pushes);
    void FireStop(StopLoss& s, const std::string& remark, long long orderPrice, const std::string& triggerPrice,
                  std::vector<Push>& pushes);
    // Which price of a stop has come: 0 none, 1 the stop-loss (or floating
    // stop), 2 the take-profit; triggerPrice the price reached.
    int Reached(StopLoss& s, std::string& triggerPrice) const;
    FuturesAccount::Ticket TicketFor(const FuturesContract& contract, const std::string& direct, int vol,
                                     const std::string& priceWord) const;
    std::string ConditionRow(const Condition& c, bool withState) const;
    std::string StopRow(const StopLoss& s, bool query) const;
    static std::string StatePush(const char* idKey, const std::string& id, const std::string& trigger);

    FuturesAccount& m_account;
    std::vector<Condition> m_conditions;
    std::vector<StopLoss> m_stops;
    LossSettings m_settings;
    int m_nextCondition = 1, m_nextStop = 1;
};

} // namespace peers
