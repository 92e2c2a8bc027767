// Pushes heard while the stock view's chain of queries runs, wherever they
// fall among its answers: each effect of a push counts once, so the cache
// after the run holds what a run started after the push would have loaded.

#include "engine/Command.h"
#include "platform/core/WinApi.h"
#include "tests/stock/StockServerFixture.h"
#include "tests/support/AccountQueryRequest.h"
#include "tests/support/AreaStandIn.h"
#include "tests/support/JsonTexts.h"
#include "tests/support/PlacedPushes.h"
#include "trade/futures/PlainPage.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace mirrel;

namespace {

using testjson::ListByKey;
using testjson::Object;
using testjson::Text;

// Rows and pushes in the stock server's form, all of 00700.
std::string Order(const std::string& number, const char* side, int qty, int outstanding, int matched, int stream)
{
    // The status text follows the outstanding quantity alone, and the match price follows the
    // matched one. A sell of 100 with 60 outstanding and 40 matched reads 已报 with price 350.000,
    // while a cancelled one, with 0 and 0, reads 已完 with price "0".
    return Object({Text("Market", "hk"), Text("StockCode", "00700"), Text("StockName", "腾讯控股"),
                   Text("OSQty", std::to_string(outstanding)), Text("OrderQty", std::to_string(qty)),
                   Text("MatchQty", std::to_string(matched)), Text("StreamId", std::to_string(stream)),
                   Text("OrderType", "0"), Text("ErrorText", ""), Text("Remark", ""), Text("OrderNo", number),
                   Text("Currency", "HKD"), Text("OrderSide", side), Text("InsertTime", "09:30:00"),
                   Text("OrderStatus", outstanding > 0 ? "已报" : "已完"), Text("OrderPrice", "350.000"),
                   Text("MatchPrice", matched ? "350.000" : "0")});
}

std::string Deal(const std::string& id, const char* side, int qty, const std::string& order)
{
    // An empty id is sent as an empty MatchID, which is how the table makes deals that have
    // nothing to tell them apart by.
    return Object({Text("MatchID", id), Text("MatchQty", std::to_string(qty)), Text("Market", "hk"),
                   Text("OrderNo", order), Text("Currency", "HKD"), Text("OrderSide", side),
                   Text("StockCode", "00700"), Text("StockName", "腾讯控股"), Text("MatchTime", "09:31:00"),
                   Text("MatchPrice", "350.000")});
}

// The account on the server, as its answers list it.
struct TBook {
    std::string available = "100000.00"; // HKD, the only currency
    // The 100 on hold equal what S8 has outstanding in StartingBook. A row that adds another
    // working sell has to raise onHold by that order's outstanding quantity.
    int held = 300, onHold = 100;        // 00700
    // The key is separate from the row's text. A deal without an id still needs a key of its own
    // here ("~1", "~2"), or it would replace another such deal in the map.
    std::map<std::string, std::string> orders, deals; // rows by number or id

    // Built afresh from the fields at each call, so a copied and changed book gives the server's
    // answers after the change with no other step.
    CPlacedPushes::Answers Answers() const
    {
        std::map<std::string, std::string> money, holds;
        // Both rows follow `available`. After the funds change the answers show 90000.00 under HKD
        // and under Base, although the push names HKD alone.
        for (const char* currency : {"HKD", "Base"})
            money[currency] = Object({Text("CurrencyNo", currency), Text("TradeRate", "1.0000"),
                                      Text("Available", available), Text("Equity", "200000.00")});
        // An account without shares lists no row at all, not a row of zero.
        if (held > 0)
            holds["00700"] = Object({Text("Qty", std::to_string(held)), Text("T1Qty", "0"),
                                     Text("T2Qty", std::to_string(held)), Text("QtyOnHold", std::to_string(onHold)),
                                     Text("Market", "hk"), Text("Currency", "HKD"), Text("StockCode", "00700"),
                                     Text("StockName", "腾讯控股"), Text("AvgPrice", "300.000"),
                                     Text("NewPrice", "350.000"), Text("PositionProfit", "0")});
        return {{"Money", ListByKey(money)},
                {"Order", ListByKey(orders)},
                {"Match", ListByKey(deals)},
                {"Hold", ListByKey(holds)}};
    }
};

// One kind of push: what the account holds before it, what the push
// changes, and the pushes the server sends for that change.
struct TRow {
    const char* name;
    // May be empty when the starting book serves as it is, so the test checks it before the call;
    // calling an empty std::function throws.
    std::function<void(TBook&)> before;
    // Called without a check, so each row must give one.
    std::function<void(TBook&)> change;
    // In sending order, each a kind and a body. In this table kind 1 carries funds, 2 an order and
    // 3 a deal; a fill sends its deal before the order's new state.
    CPlacedPushes::Pushes pushes;
};

// Every row starts from 300 shares, 100 of them held by the working sell
// S8, and an earlier buy deal that came without an id.
const TRow kRows[] = {
    {"new buy order", {}, [](TBook& b) { b.orders["B9"] = Order("B9", "Buy", 100, 100, 0, 1); },
     {{2, Order("B9", "Buy", 100, 100, 0, 0)}}},
    {"new sell order", {},
     [](TBook& b) {
         b.orders["S9"] = Order("S9", "Sell", 100, 100, 0, 1);
         // A working sell freezes its shares: 100 for S8 and 100 for S9 make 200. The order push
         // itself names no holding, so the cache has to derive this figure.
         b.onHold = 200;
     },
     {{2, Order("S9", "Sell", 100, 100, 0, 0)}}},
    {"sell order cancelled",
     [](TBook& b) {
         b.orders["S9"] = Order("S9", "Sell", 100, 100, 0, 1);
         b.onHold = 200;
     },
     [](TBook& b) {
         // Cancelled: nothing outstanding and nothing matched. The holding stays at 300 and only
         // the 100 frozen for S9 come free.
         b.orders["S9"] = Order("S9", "Sell", 100, 0, 0, 2);
         b.onHold = 100;
     },
     {{2, Order("S9", "Sell", 100, 0, 0, 2)}}},
    {"sell order partly filled, with its deal",
     [](TBook& b) {
         b.orders["S9"] = Order("S9", "Sell", 100, 100, 0, 1);
         b.onHold = 200;
     },
     [](TBook& b) {
         // The 40 matched leave 60 outstanding. The shares go from 300 to 260 and the frozen ones
         // from 200 to 160; deal and order pushes both tell of these 40, which must be taken off
         // once.
         b.orders["S9"] = Order("S9", "Sell", 100, 60, 40, 2);
         b.deals["D9"] = Deal("D9", "Sell", 40, "S9");
         b.held = 260;
         b.onHold = 160;
     },
     {{3, Deal("D9", "Sell", 40, "S9")}, {2, Order("S9", "Sell", 100, 60, 40, 2)}}},
    {"sell order filled",
     [](TBook& b) {
         b.orders["S9"] = Order("S9", "Sell", 100, 100, 0, 1);
         b.onHold = 200;
     },
     [](TBook& b) {
         b.orders["S9"] = Order("S9", "Sell", 100, 0, 100, 2);
         b.deals["D9"] = Deal("D9", "Sell", 100, "S9");
         // 300 less the 100 sold. The 100 still frozen belong to S8.
         b.held = 200;
         b.onHold = 100;
     },
     {{3, Deal("D9", "Sell", 100, "S9")}, {2, Order("S9", "Sell", 100, 0, 100, 2)}}},
    {"buy order placed and filled", {},
     [](TBook& b) {
         b.orders["B9"] = Order("B9", "Buy", 100, 0, 100, 2);
         b.deals["D9"] = Deal("D9", "Buy", 100, "B9");
         // 300 and the 100 bought. A buy freezes no shares, so onHold keeps its 100.
         b.held = 400;
     },
     {{2, Order("B9", "Buy", 100, 100, 0, 0)}, {3, Deal("D9", "Buy", 100, "B9")},
      {2, Order("B9", "Buy", 100, 0, 100, 2)}}},
    {"buy order filled by a deal without an id", {},
     [](TBook& b) {
         b.orders["B9"] = Order("B9", "Buy", 100, 0, 100, 2);
         // "~1" is taken by the starting book's deal. The account now has two deals with an empty
         // id, of 200 and 100 shares, and both must stay in the list.
         b.deals["~2"] = Deal("", "Buy", 100, "B9");
         b.held = 400;
     },
     {{2, Order("B9", "Buy", 100, 100, 0, 0)}, {3, Deal("", "Buy", 100, "B9")},
      {2, Order("B9", "Buy", 100, 0, 100, 2)}}},
    {"funds", {}, [](TBook& b) { b.available = "90000.00"; },
     {{1, Object({Text("Rate", "1.0000"), Text("CurrencyNo", "HKD"), Text("CurEquity", "200000.00"),
                  Text("CurAvailable", "90000.00")})}}},
};

// Gives a new book at each call, so no row of the table sees what an earlier one changed.
TBook StartingBook()
{
    TBook book;
    book.orders["S8"] = Order("S8", "Sell", 100, 100, 0, 1);
    book.deals["~1"] = Deal("", "Buy", 200, "B7");
    return book;
}

// What a trader reads off the cache, one line per figure, in no order.
std::vector<std::string> Figures(const CStockCache& cache)
{
    // Plain text lines let two states of the cache be compared by value, and a mismatch can be
    // read as it stands. Only the figures printed here take part; prices, status texts and stream
    // numbers do not.
    std::vector<std::string> lines;
    char amount[64];
    for (const TStockMoneyRecord& row : cache.Money()) {
        std::snprintf(amount, sizeof amount, "%.2f", row.Available);
        lines.push_back("funds " + row.CurrencyNo + " " + amount);
    }
    for (const TStockOrderRecord& row : cache.Orders())
        lines.push_back("order " + row.orderNo + " " + row.side + " outstanding " + std::to_string(row.osQty)
                        + " matched " + std::to_string(row.matchQty));
    for (const TStockDealRecord& row : cache.Deals())
        lines.push_back("deal " + row.matchId + " " + row.side + " " + std::to_string(row.matchQty));
    std::vector<TStockHoldRecord> holds;
    cache.GetMergedHolds(holds);
    for (const TStockHoldRecord& row : holds)
        lines.push_back("holding " + row.code + " " + std::to_string(row.Qty) + " frozen "
                        + std::to_string(row.QtyOnHold));
    // Records added by a push may stand elsewhere than in a freshly loaded list. Sorting keeps
    // that from counting as a difference.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The view with plain pages: the table looks at its cache only.
class PlainPagesView : public CMirrelView {
protected:
    std::unique_ptr<CTradeView> MakePage(int id, UINT& dialog) const override
    {
        if (id == ePageQuery || id == ePageSettings)
            return nullptr;
        // Set before the page is made, because the page is constructed from it and the caller
        // reads it back.
        dialog = IDD_LOG;
        return std::make_unique<futures::CPlainPage>(dialog);
    }
};

class StockPushPlacesTest : public StockServerFixture {
protected:
    void SetUp() override
    {
        StockServerFixture::SetUp();
        CStockCache::GetCacheList();
        // Set for each test after the base fixture is up, so that the cache's tick runs on this
        // test's loop.
        SetTimer(nullptr, CStockCache::kTimerId, CStockCache::kTickMs, &CStockCache::CacheTimerProc);
        CMirrelView::RegisterTemplates();
    }
    void TearDown() override
    {
        // The view is still null if a test stopped before making it. The window goes before its
        // object, and both before the base fixture is taken down.
        if (view) {
            view->DestroyWindow();
            view.reset();
        }
        StockServerFixture::TearDown();
    }

    CAreaStandIn parent;
    std::unique_ptr<PlainPagesView> view;
};

} // namespace

TEST_F(StockPushPlacesTest, StockCacheCountsEveryPushOnceWhereverItFallsInARun)
{
    // The callbacks, in order, start a run, tell whether it is running, pump until a condition
    // holds, send a probe request, and tell whether the cache has no push queued and the chain
    // asks nothing. They look up `view` when called, so they can be made while it is still null.
    CPlacedPushes placed(server, account.m_id, {"Money", "Order", "Match", "Hold"},
                         {[&] {
                              CCommand refresh("onbuttonclick", CCmdVal("刷新"), "");
                              view->OnCommandEx(&parent, &refresh);
                          },
                          [&] { return view->GetChain().IsRunning(); },
                          [&](const std::function<bool()>& done) { return RunUntil(done); },
                          [&] { return Commit(new AccountQueryRequest(account, "Probe")); },
                          [&] { return view->GetCache()->Queue().empty() && !view->GetChain().IsAsking(); }});
    // Must come before the view gets its account: that command starts the first run, which already
    // asks for these answers.
    placed.SetAnswers(StartingBook().Answers());
    view = std::make_unique<PlainPagesView>();
    ASSERT_TRUE(view->CreateView(&parent));
    CCommand start("账号", CCmdVal(), "");
    start.m_account = account;
    view->OnCommandEx(&parent, &start);
    // The first run has to end before the table starts, so that each row begins with an idle
    // chain.
    ASSERT_TRUE(RunUntil([&] { return !view->GetChain().IsRunning(); }));

    for (const TRow& row : kRows) {
        TBook before = StartingBook();
        if (row.before)
            row.before(before);
        // Copied after `before` is complete, so the two books differ by the row's change and
        // nothing else.
        TBook after = before;
        row.change(after);
        placed.ExpectEveryPlace(row.name, before.Answers(), after.Answers(), row.pushes,
                                [&] { return Figures(*view->GetCache()); });
        // A fatal failure inside the helper returns from the helper only. Without this check the
        // loop would go on to the next row.
        if (HasFatalFailure())
            return;
    }
}
