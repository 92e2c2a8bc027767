// Pushes heard while the view's chain of queries runs, wherever they fall
// among its answers: each effect of a push counts once, so the cache after
// the run holds what a run started after the push would have loaded.

#include "tests/futures/FuturesRows.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/futures/ViewFixture.h"
#include "tests/support/AccountQueryRequest.h"
#include "tests/support/JsonTexts.h"
#include "tests/support/PlacedPushes.h"

#include "platform/core/WinApi.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

using namespace futures;
using namespace futuresrows;

namespace {

using testjson::kOk;
using testjson::List;
using testjson::ListByKey;
using testjson::Object;
using testjson::Text;

// The account on the server, as its answers list it: CL1906 only.
struct TBook {
    // Both the USD and the Base row carry this figure, which fits because both rates are 1.0000.
    std::string available = "1000.00";       // USD, the only currency
    // Frozen lots are part of the held ones, not on top of them: 3 held with 1 frozen leaves 2
    // free to close. The frozen lot is the one under O8 in StartingBook, so the two must change
    // together.
    int held = 3, frozen = 1;                // the long position
    int shortHeld = 0;                       // a short one
    // Keyed by id, so that setting a known id replaces its row and a new id adds one.
    std::map<std::string, std::string> orders, deals, conditions, stopLosses; // rows by id

    // Builds the whole set of answers afresh from the current figures, keyed by the query words
    // RunTable hands to CPlacedPushes. RunTable calls it on the book before and after a change,
    // which gives the two states of the server between which the push falls.
    CPlacedPushes::Answers Answers() const
    {
        const std::string money = Object({Text("CurrencyNo", "USD"), Text("TradeRate", "1.0000"),
                                          Text("Available", available), Text("Equity", "5000.00")});
        const std::string base = Object({Text("CurrencyNo", "Base"), Text("TradeRate", "1.0000"),
                                         Text("Available", available), Text("Equity", "5000.00")});
        std::vector<std::string> holds;
        // A side without lots is left out of the list instead of being sent with a volume of 0.
        if (held > 0)
            holds.push_back(Hold("B", held, frozen));
        if (shortHeld > 0)
            holds.push_back(Hold("S", shortHeld, 0));
        return {{"ContractList", std::string(kOk) + "{}}"},
                {"Money", List({money, base})},
                {"Order", ListByKey(orders)},
                {"Match", ListByKey(deals)},
                {"Hold", List(holds)},
                {"Cond", ListByKey(conditions)},
                {"Loss", ListByKey(stopLosses)}};
    }
};

// One kind of push: what the account holds before it, what the push
// changes, and the pushes the server sends for that change.
struct TRow {
    const char* name;
    bool conditions; // a row of conditional and stop-loss orders, which the CFD build has not
    // May be empty, which leaves the starting book as it is; RunTable tests for that before the
    // call.
    std::function<void(TBook&)> before;
    // Works on a copy of the book from before. Held and frozen lots are set by hand here, while
    // the pushes carry no position row: the cache has to work those lots out from the orders and
    // deals.
    std::function<void(TBook&)> change;
    // Each text goes with the number of its kind: in this table 1 stands with funds, 2 with an
    // order, 3 with a deal, 7 with a changed trigger, 8 with a conditional order and 9 with a
    // stop-loss order.
    CPlacedPushes::Pushes pushes;
};

// Every row starts from a long position of 3 lots, one of them held by the
// working close order O8, a waiting conditional order C1 and a stop-loss
// order L1.
const TRow kRows[] = {
    {"new open order", false, {}, [](TBook& b) { b.orders["O9"] = Order("O9", "B", "O", 1, "3", 0); },
     {{2, Order("O9", "B", "O", 1, "3", 0)}}},
    {"new close order", false, {},
     [](TBook& b) {
         // The order claims one of the 2 free lots: frozen goes from 1 to 2 while held stays 3.
         b.orders["O9"] = Order("O9", "S", "C", 1, "3", 0);
         b.frozen = 2;
     },
     {{2, Order("O9", "S", "C", 1, "3", 0)}}},
    {"close order cancelled", false,
     [](TBook& b) {
         b.orders["O9"] = Order("O9", "S", "C", 1, "3", 0);
         b.frozen = 2;
     },
     [](TBook& b) {
         // The cancel gives O9's lot back, so frozen falls from 2 to the 1 under O8, and held does
         // not move.
         b.orders["O9"] = Order("O9", "S", "C", 1, "9", 0);
         b.frozen = 1;
     },
     {{2, Order("O9", "S", "C", 1, "9", 0)}}},
    {"close order partly filled, with its deal", false,
     [](TBook& b) {
         b.orders["O9"] = Order("O9", "S", "C", 2, "3", 0);
         b.frozen = 3;
     },
     [](TBook& b) {
         // One of O9's 2 lots is filled: held goes from 3 to 2, and frozen from 3 to 2, one lot
         // for O8 and one for the rest of O9. The deal and the order push tell of the same fill,
         // so taking a lot off for each would leave held at 1.
         b.orders["O9"] = Order("O9", "S", "C", 2, "4", 1);
         b.deals["M9"] = Deal("M9", "S", "C", 1, "O9");
         b.held = 2;
         b.frozen = 2;
     },
     {{3, Deal("M9", "S", "C", 1, "O9")}, {2, Order("O9", "S", "C", 2, "4", 1)}}},
    {"close order filled", false,
     [](TBook& b) {
         b.orders["O9"] = Order("O9", "S", "C", 2, "3", 0);
         b.frozen = 3;
     },
     [](TBook& b) {
         // Both lots fill: held is 3 - 2 = 1 and frozen 3 - 2 = 1, which leaves just the lot under
         // O8.
         b.orders["O9"] = Order("O9", "S", "C", 2, "B", 2);
         b.deals["M9"] = Deal("M9", "S", "C", 2, "O9");
         b.held = 1;
         b.frozen = 1;
     },
     {{3, Deal("M9", "S", "C", 2, "O9")}, {2, Order("O9", "S", "C", 2, "B", 2)}}},
    {"open order placed and filled", false, {},
     [](TBook& b) {
         b.orders["O9"] = Order("O9", "B", "O", 2, "B", 2);
         b.deals["M9"] = Deal("M9", "B", "O", 2, "O9");
         b.held = 5;
     },
     {{2, Order("O9", "B", "O", 2, "3", 0)},
      {3, Deal("M9", "B", "O", 2, "O9")},
      {2, Order("O9", "B", "O", 2, "B", 2)}}},
    {"open order filled by two deals", false, {},
     [](TBook& b) {
         // Each deal adds one lot, 3 + 1 + 1 = 5. The last order push repeats a matched total of 2
         // that the deals have already booked.
         b.orders["O9"] = Order("O9", "B", "O", 2, "B", 2);
         b.deals["M9"] = Deal("M9", "B", "O", 1, "O9");
         b.deals["M10"] = Deal("M10", "B", "O", 1, "O9", "61.00");
         b.held = 5;
     },
     {{2, Order("O9", "B", "O", 2, "2", 0)},
      {3, Deal("M9", "B", "O", 1, "O9")},
      {3, Deal("M10", "B", "O", 1, "O9", "61.00")},
      {2, Order("O9", "B", "O", 2, "B", 2)}}},
    // The test server's booking of a close of 5 against 2 free lots.
    {"close beyond the position, booked as close then open deals", false, {},
     [](TBook& b) {
         // Two lots close, so held ends at 1, still frozen for O8, and the other 3 open a short
         // position. One order thus has a closing and an opening deal, so the position has to
         // follow the offset of the deal and not that of the order.
         b.orders["O9"] = Order("O9", "S", "C", 5, "B", 5);
         b.deals["M9"] = Deal("M9", "S", "C", 2, "O9");
         b.deals["M10"] = Deal("M10", "S", "O", 3, "O9");
         b.held = 1;
         b.shortHeld = 3;
     },
     {{2, Order("O9", "S", "C", 5, "2", 0)},
      {3, Deal("M9", "S", "C", 2, "O9")},
      {3, Deal("M10", "S", "O", 3, "O9")},
      {2, Order("O9", "S", "C", 5, "B", 5)},
      {1, MoneyPush("1000.00")}}},
    {"close order refused in its first push", false, {},
     [](TBook& b) { b.orders["O9"] = Order("O9", "S", "C", 9, "A", 0, {}, "没有可平的持仓"); },
     {{2, Order("O9", "S", "C", 9, "A", 0, {}, "没有可平的持仓")}}},
    {"funds", false, {}, [](TBook& b) { b.available = "900.00"; }, {{1, MoneyPush("900.00")}}},
    {"condition fired", true, {}, [](TBook& b) { b.conditions["C1"] = Condition("C1", "1"); },
     {{7, Object({Text("CondId", "C1"), Text("Trigger", "1"), Text("TriggerTime", "09:40:00")})}}},
    {"condition paused", true, {}, [](TBook& b) { b.conditions["C1"] = Condition("C1", "3"); },
     {{7, Object({Text("CondId", "C1"), Text("Trigger", "3")})}}},
    {"condition deleted", true, {}, [](TBook& b) { b.conditions.erase("C1"); },
     {{7, Object({Text("CondId", "C1"), Text("Trigger", "2")})}}},
    {"condition added", true, {}, [](TBook& b) { b.conditions["C9"] = Condition("C9", "0"); },
     {{8, Condition("C9", "0")}}},
    {"stop-loss order fired", true, {}, [](TBook& b) { b.stopLosses["L1"] = StopLoss("L1", "1", "59.00"); },
     {{7, Object({Text("LossId", "L1"), Text("Trigger", "1")})}}},
    {"stop-loss order added", true, {}, [](TBook& b) { b.stopLosses["L9"] = StopLoss("L9", "0", "58.00"); },
     {{9, StopLossPush("L9", "0", "58.00")}}},
    {"stop-loss order amended", true, {}, [](TBook& b) { b.stopLosses["L1"] = StopLoss("L1", "3", "58.50"); },
     {{9, StopLossPush("L1", "3", "58.50")}}},
};

// Built anew for each row of the table, so what one row changes does not reach the next.
TBook StartingBook()
{
    TBook book;
    book.orders["O8"] = Order("O8", "S", "C", 1, "3", 0);
    book.conditions["C1"] = Condition("C1", "0");
    book.stopLosses["L1"] = StopLoss("L1", "0", "59.00");
    return book;
}

// What a trader reads off the cache, one line per figure, in no order.
std::vector<std::string> Figures(const CHalvaneCache& cache)
{
    // Equity and deal prices are not among the figures, so a difference in those alone does not
    // fail a row.
    std::vector<std::string> lines;
    std::vector<TMoneyRecord> money;
    cache.GetMoneyList(money);
    char amount[64];
    for (const TMoneyRecord& row : money) {
        std::snprintf(amount, sizeof amount, "%.2f", row.Available);
        lines.push_back("funds " + row.CurrencyNo + " " + amount);
    }
    for (const TOrderRecord& row : cache.Orders())
        lines.push_back("order " + row.OrderId + " " + row.Offset + " state " + row.OrderState + " matched "
                        + std::to_string(CHalvaneCache::Whole(row.MatchVol)) + " " + row.ErrorText);
    for (const TMatchRecord& row : cache.Matches())
        lines.push_back("deal " + row.MatchNo + " " + row.Offset + " " + row.MatchVol);
    std::vector<THoldRecord> holds;
    cache.GetHoldList(holds);
    for (const THoldRecord& row : holds)
        lines.push_back("position " + row.CommodityNo + row.ContractNo + " " + row.Direct + " "
                        + std::to_string(row.TradeVol) + " frozen " + std::to_string(row.FrozenVol));
    std::vector<TCondRecord> conditions;
    cache.GetConditionList(conditions);
    for (const TCondRecord& row : conditions)
        lines.push_back("condition " + row.Id + " state " + row.State);
    cache.GetStopLossList(conditions);
    // A stop-loss order that counts as active prints that word instead of its state, so two active
    // ones whose state codes differ compare as equal.
    for (const TCondRecord& row : conditions)
        lines.push_back("stop-loss " + row.Id + (IsActiveStopLoss(row) ? " active" : " state " + row.State) + " at "
                        + row.StopPrice + " for " + row.OrderVol);
    // Sorting takes the order of rows out of the comparison but keeps duplicates: a deal entered
    // twice still shows as a line too many.
    std::sort(lines.begin(), lines.end());
    return lines;
}

class PushPlacesTest : public FuturesServerFixture {
protected:
    void SetUp() override
    {
        FuturesServerFixture::SetUp();
        CHalvaneCache::GetCacheList();
        SetTimer(nullptr, CHalvaneCache::kTimerId, CHalvaneCache::kTickMs, &CHalvaneCache::CacheTimerProc);
    }
    void TearDown() override
    {
        // The view goes first and the messages still queued are dispatched next, while the server
        // fixture they may need is still up.
        view.reset();
        core::MessageQueue::Instance().DispatchPending();
        FuturesServerFixture::TearDown();
    }

    // Every row at every place of the flavour's chain of queries. A run is
    // the futures view's "刷新"; the CFD view's chain runs at its start only,
    // so each of its runs is a new view (a new login).
    void RunTable(const TFlavour& flavour, const CTradeAccount& account, std::vector<std::string> words)
    {
        const bool refreshes = flavour.view.parentCommands;
        // The callbacks start a run, tell whether it is still going, run the loop until a
        // condition holds, commit a probe query, and tell whether all is quiet, which takes both
        // an empty cache queue and a chain with no question out.
        CPlacedPushes placed(server, account.m_id, std::move(words),
                             {[&] {
                                  if (!refreshes) {
                                      view.reset();
                                      view = MakeView(flavour, parent, &account);
                                      return;
                                  }
                                  CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
                                  CCommand::SendTo(view.get(), &parent, &refresh);
                              },
                              [&] { return view->GetChain().IsRunning(); },
                              [&](const std::function<bool()>& done) { return RunUntil(done); },
                              [&] { return Commit(new AccountQueryRequest(account, "Probe")); },
                              [&] { return view->GetCache()->Queue().empty() && !view->GetChain().IsAsking(); }});
        // Has to come before MakeView, whose chain starts with the view and asks for these
        // answers.
        placed.SetAnswers(StartingBook().Answers());
        view = MakeView(flavour, parent, &account);
        // The view's first run must end before the table starts, or a refresh would meet a chain
        // still busy.
        ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));

        for (const TRow& row : kRows) {
            if (row.conditions && !flavour.conditionOrders)
                continue;
            TBook before = StartingBook();
            if (row.before)
                row.before(before);
            TBook after = before;
            row.change(after);
            // The figures are read through the current view at each call, because a run of the CFD
            // kind replaces the view.
            placed.ExpectEveryPlace(row.name, before.Answers(), after.Answers(), row.pushes,
                                    [&] { return Figures(*view->GetCache()); });
            // A fatal assertion only leaves the function it stands in, so without this check the
            // loop would go on with the next row.
            if (HasFatalFailure())
                return;
        }
    }

    ViewParent parent;
    ViewPtr view;
};

} // namespace

TEST_F(PushPlacesTest, FuturesCacheCountsEveryPushOnceWhereverItFallsInARun)
{
    RunTable(TFlavour::Futures(), futuresAccount, {"ContractList", "Money", "Order", "Match", "Hold", "Cond", "Loss"});
}

TEST_F(PushPlacesTest, CfdCacheCountsEveryPushOnceWhereverItFallsInARun)
{
    // Cond and Loss are left out, the two queries whose answers the conditional and stop-loss rows
    // change.
    RunTable(TFlavour::Cfd(), cfdAccount, {"ContractList", "Money", "Order", "Match", "Hold"});
}
