/*
 * Drives CStockCache with JSON built by small helpers and checks the holdings, orders, deals and
 * funds it ends up with. Server answers go in through the parse and load calls or through Reload,
 * which takes them from the account, while pushes are queued by kind and only take effect when
 * OnTimer runs. The fixture ties one cache to one account and to an owner that records the flags
 * it is told, so a test can check both the resulting rows and what was reported. In the pushes
 * used here kind 1 carries funds, 2 an order and 3 a deal.
 */
#include "engine/TradeAccount.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/StockCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace mirrel;

namespace {

// Keeps the flags of every notification in order, so a test can tell "not told" (an empty list)
// from "told with 0".
class Owner : public futures::CCacheOwner {
public:
    void OnNotify(int& flags) override { calls.push_back(flags); }
    std::vector<int> calls;
};

// Wraps rows in a successful answer. Several rows must be joined with commas by the caller; an
// empty string gives a valid answer with an empty list, which is not the same as a failed one.
std::string List(const std::string& rows)
{
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}

// All numbers are sent as JSON strings. NewPrice and PositionProfit are fixed at 12 and 5, so a
// row showing 0 for them cannot have come from this helper. The frozen argument becomes QtyOnHold.
std::string Hold(const char* code, int qty, int frozen, int t1 = 0, int t2 = 0, double avg = 10,
                 const char* market = "hk")
{
    return "{\"Qty\":\"" + std::to_string(qty) + "\",\"T1Qty\":\"" + std::to_string(t1) + "\",\"T2Qty\":\""
        + std::to_string(t2) + "\",\"QtyOnHold\":\"" + std::to_string(frozen) + "\",\"Market\":\"" + market
        + "\",\"Currency\":\"HKD\",\"StockCode\":\"" + code + "\",\"StockName\":\"n\",\"AvgPrice\":\""
        + std::to_string(avg) + "\",\"NewPrice\":\"12\",\"PositionProfit\":\"5\"}";
}

// os is the quantity still outstanding, so os 0 with matched below qty is an order that ended
// partly filled. A higher stream marks a later update; the tests for old and repeated updates
// depend on it.
std::string Order(const char* no, const char* side, int os, int qty, int matched, int stream, const char* code = "00700")
{
    return std::string("{\"Market\":\"hk\",\"StockCode\":\"") + code + "\",\"StockName\":\"n\",\"OSQty\":\""
        + std::to_string(os) + "\",\"OrderQty\":\"" + std::to_string(qty) + "\",\"MatchQty\":\"" + std::to_string(matched)
        + "\",\"StreamId\":\"" + std::to_string(stream) + "\",\"OrderNo\":\"" + no + "\",\"OrderSide\":\"" + side
        + "\",\"OrderStatus\":\"2\",\"OrderPrice\":\"10\",\"MatchPrice\":\"0\"}";
}

// OrderNo is fixed at "1", so each deal built here belongs to order 1 and a test that pairs a deal
// with its order must give that order this number. The id is text so that "05" and an empty id can
// be sent as they are.
std::string Deal(const std::string& id, const char* side, int qty, const char* code = "00700", double price = 10)
{
    return "{\"MatchID\":\"" + id + "\",\"MatchQty\":\"" + std::to_string(qty)
        + "\",\"Market\":\"hk\",\"OrderNo\":\"1\",\"Currency\":\"HKD\",\"OrderSide\":\"" + side + "\",\"StockCode\":\""
        + code + "\",\"StockName\":\"n\",\"MatchTime\":\"093000\",\"MatchPrice\":\"" + std::to_string(price) + "\"}";
}
std::string Deal(int id, const char* side, int qty, const char* code = "00700", double price = 10)
{
    return Deal(std::to_string(id), side, qty, code, price);
}

// An answer names its fields TradeRate, Available and Equity, where the push in MoneyPush has
// Rate, CurAvailable and CurEquity, so the two helpers cannot stand in for each other.
std::string Money(const char* currency, const char* rate, double available)
{
    return std::string("{\"CurrencyNo\":\"") + currency + "\",\"TradeRate\":\"" + rate + "\",\"Available\":\""
        + std::to_string(available) + "\",\"Equity\":\"" + std::to_string(available) + "\"}";
}

// std::to_string writes six decimals, so an amount is rounded to 1e-6 before the cache reads it.
std::string MoneyPush(const char* currency, const char* rate, double available)
{
    return std::string("{\"Rate\":\"") + rate + "\",\"CurrencyNo\":\"" + currency + "\",\"CurAvailable\":\""
        + std::to_string(available) + "\",\"CurEquity\":\"" + std::to_string(available) + "\"}";
}

// The fields stand in the order in which Raw and the expected tables fill them by position:
// quantity, frozen, T1, T2. Changing the order here silently changes the meaning of those tables.
struct TRaw {
    int qty, frozen, t1, t2;
    bool operator==(const TRaw& o) const { return qty == o.qty && frozen == o.frozen && t1 == o.t1 && t2 == o.t2; }
};
// Reads the unmerged rows in the cache's own order, so a comparison also checks which row was
// changed or dropped.
std::vector<TRaw> Raw(const CStockCache& cache)
{
    std::vector<TRaw> rows;
    for (const TStockHoldRecord& h : cache.RawHolds())
        rows.push_back({h.Qty, h.QtyOnHold, h.T1Qty, h.T2Qty});
    return rows;
}

class StockCacheTest : public ::testing::Test {
protected:
    // The cache list is shared by all tests in the process and GetCache hands back the existing
    // cache for a known account. The counter gives each test a new account ("C1", "C2" and so on),
    // so none starts with another's rows.
    StockCacheTest()
    {
        static int run = 0;
        account = CTradeAccount(CTradeAccount::EType(5), CTradeAccount::ECashType(1), "C" + std::to_string(++run));
        cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, &owner);
    }
    // The cache outlives the fixture and holds a plain pointer to the owner. This body runs before
    // the members are destroyed, so the pointer is removed while the owner still exists.
    ~StockCacheTest() override { CStockCache::Detach(&owner); }

    // The pushes, one tick; the flags it told.
    int Apply(const std::vector<std::pair<int, std::string>>& pushes)
    {
        for (const auto& [kind, json] : pushes)
            cache->QueuePush(kind, json);
        // Drops what earlier ticks told, so the value returned below belongs to this tick alone.
        owner.calls.clear();
        // OnTimer returns how many pushes it took, counting unknown kinds and broken JSON too. The
        // queue must therefore be empty when Apply is called.
        EXPECT_EQ(cache->OnTimer(), int(pushes.size()));
        // -1 means the owner was not told at all; 0 means it was told that nothing of interest
        // changed.
        return owner.calls.empty() ? -1 : owner.calls.back();
    }

    Owner owner;
    CTradeAccount account;
    // Obtained from the shared list, so the fixture does not delete it.
    CStockCache* cache = nullptr;
};

} // namespace

TEST_F(StockCacheTest, PushSequences)
{
    struct Case {
        const char* name;
        std::string holds;
        // The outer list is ticks, the inner one the pushes taken in order within a single tick.
        // Splitting pushes over ticks matters for lastFlags, which looks at the last tick only.
        std::vector<std::vector<std::pair<int, std::string>>> ticks;
        std::vector<TRaw> raw;
        // Bits of the last tick: 2 for order pushes and 4 for deal pushes, set even when a repeat
        // changes nothing, and 8 only when the holdings changed. A repeated order and deal thus
        // give 2 | 4 without 8.
        int lastFlags;
        // Distinct orders listed at the end. Updates of one order number count once, and a deal
        // alone adds no order, hence the cases with 0.
        size_t orders = 1;
    };
    // Freezing 300 over rows with 200 and 100 free fills both: 200 of 200, then 500 of 500. If
    // that order ends with 100 matched, the unfilled 200 are released from the first row, leaving
    // 0 and 500. A sell deal of 300 over rows of 100 and 500 uses up and drops the first and
    // leaves 300 in the second. T1 and T2 shares stop at 0: a deal of 100 against T2 50 leaves 0,
    // not -50.
    const Case cases[] = {
        {"a sell freezes the free quantity row by row",
         Hold("00700", 200, 0) + "," + Hold("00700", 500, 400),
         {{{2, Order("1", "Sell", 300, 300, 0, 0)}}},
         {{200, 200, 0, 0}, {500, 500, 0, 0}}, 2 | 8},
        {"its end releases what it did not fill, once",
         Hold("00700", 200, 0) + "," + Hold("00700", 500, 400),
         {{{2, Order("1", "Sell", 300, 300, 0, 0)}},
          {{2, Order("1", "Sell", 0, 300, 100, 1)}},
          {{2, Order("1", "Sell", 0, 300, 100, 2)}}},
         {{200, 0, 0, 0}, {500, 500, 0, 0}}, 2},
        {"a sell deal across two rows",
         Hold("00700", 100, 0, 100, 0) + "," + Hold("00700", 500, 0, 0, 200),
         {{{2, Order("1", "Sell", 300, 300, 0, 0)}}, {{3, Deal(1, "Sell", 300)}}},
         {{300, 0, 0, 0}}, 4 | 8, 1},
        // Its order not known yet, it takes none of the shares another sell
        // holds; its own are settled when it is known.
        {"a sell deal of an order not known yet",
         Hold("00700", 100, 0, 100, 0) + "," + Hold("00700", 500, 200, 0, 200),
         {{{3, Deal(1, "Sell", 300)}}},
         {{300, 200, 0, 0}}, 4 | 8, 0},
        {"a row of quantity 0 is skipped",
         Hold("00700", 0, 0) + "," + Hold("00700", 500, 0, 0, 500),
         {{{3, Deal(1, "Sell", 100)}}},
         {{0, 0, 0, 0}, {400, 0, 0, 400}}, 4 | 8, 0},
        {"a deal before its order: nothing goes below 0",
         Hold("00700", 500, 0, 0, 50),
         {{{3, Deal(1, "Sell", 100)}, {2, Order("1", "Sell", 0, 100, 100, 0)}},
          {{2, Order("1", "Sell", 0, 100, 100, 1)}}},
         {{400, 0, 0, 0}}, 2},
        {"a push applied twice changes nothing",
         Hold("00700", 500, 0),
         {{{2, Order("1", "Sell", 300, 300, 0, 0)}, {3, Deal(1, "Sell", 100)}, {2, Order("1", "Sell", 200, 300, 100, 1)}},
          {{2, Order("1", "Sell", 300, 300, 0, 0)}, {3, Deal(1, "Sell", 100)}, {2, Order("1", "Sell", 200, 300, 100, 1)}}},
         {{400, 200, 0, 0}}, 2 | 4},
        {"an old update does not lower the match nor reopen",
         Hold("00700", 500, 0),
         {{{2, Order("1", "Sell", 300, 300, 0, 0)}},
          {{3, Deal(1, "Sell", 300)}, {2, Order("1", "Sell", 0, 300, 300, 2)}},
          {{2, Order("1", "Sell", 200, 300, 100, 1)}}},
         {{200, 0, 0, 0}}, 2},
        // Its fill's deal, before or after it, takes the filled shares off
        // the frozen ones once: what is still to sell stays frozen.
        {"a sell whose first push carries a fill, its deal after it",
         Hold("00700", 500, 0),
         {{{2, Order("1", "Sell", 200, 300, 100, 0)}}, {{3, Deal(1, "Sell", 100)}}},
         {{400, 200, 0, 0}}, 4 | 8},
        {"a sell whose first push carries a fill, its deal before it",
         Hold("00700", 500, 0),
         {{{3, Deal(1, "Sell", 100)}}, {{2, Order("1", "Sell", 200, 300, 100, 0)}}},
         {{400, 200, 0, 0}}, 2 | 8},
        {"a sell over when first heard of holds its fill until the deal, not another sell's shares",
         Hold("00700", 500, 0),
         {{{2, Order("2", "Sell", 200, 200, 0, 0)}, {2, Order("1", "Sell", 0, 300, 100, 0)}},
          {{3, Deal(1, "Sell", 100)}}},
         {{400, 200, 0, 0}}, 4 | 8, 2},
        // An order whose first push was lost is listed from its later one.
        {"an update of an order not known yet, other kinds and broken pushes",
         Hold("00700", 500, 0),
         {{{2, Order("9", "Sell", 0, 300, 0, 3)}, {7, "{}"}, {8, "{}"}, {9, "{}"}, {1, "{not json"}}},
         {{500, 0, 0, 0}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one cache and reuse order number 1 and deal id 1. Without the reset, a
        // later case's pushes would be taken for repeats of an earlier one's.
        cache->Reset();
        ASSERT_TRUE(cache->ParseHolds(List(c.holds)));
        int flags = -1;
        for (const auto& tick : c.ticks)
            flags = Apply(tick);
        EXPECT_EQ(Raw(*cache), c.raw);
        EXPECT_EQ(flags, c.lastFlags);
        EXPECT_EQ(cache->Orders().size(), c.orders);
        // A row of quantity 0 may stay among the raw rows but must not reach the merged ones.
        for (const TStockHoldRecord& merged : cache->MergedHolds())
            EXPECT_GT(merged.Qty, 0);
    }
}

TEST_F(StockCacheTest, OnlyOtherKindsStillNotifyWithZero)
{
    // With an empty queue the tick returns 0 and the owner is left alone; the next check shows
    // that even pushes that change nothing lead to a call, with flags 0.
    EXPECT_EQ(cache->OnTimer(), 0);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(Apply({{7, "{}"}, {8, "{}"}, {9, "{}"}}), 0);
}

TEST_F(StockCacheTest, FundsPushesRecomputeTheBaseRow)
{
    // The base row is loaded with 0, so any other amount found in it later was summed by the
    // cache.
    ASSERT_TRUE(cache->LoadMoney(List(Money("HKD", "1", 500) + "," + Money("CNY", "1.1", 100) + ","
                                      + Money("Base", "1", 0))));
    EXPECT_EQ(Apply({{1, MoneyPush("HKD", "1", 1000)}}), 1);
    std::vector<TStockMoneyRecord> money;
    cache->GetMoney(money);
    ASSERT_EQ(money.size(), 3u);
    EXPECT_DOUBLE_EQ(money[0].Available, 1000);
    // Each currency counts with its rate: 1000 * 1 + 100 * 1.1 = 1110. The base row itself is not
    // part of the sum.
    EXPECT_DOUBLE_EQ(money[2].Available, 1000 * 1 + 100 * 1.1);
    EXPECT_DOUBLE_EQ(money[2].Equity, 1000 * 1 + 100 * 1.1);
    // The answer carries only the currency's code, so the name was filled in by the cache.
    EXPECT_EQ(money[1].CurrencyName.empty(), false);
    // Within 1e-6 the funds are unchanged; beyond it they changed.
    EXPECT_EQ(Apply({{1, MoneyPush("HKD", "1", 1000.0000005)}}), 0);
    EXPECT_EQ(Apply({{1, MoneyPush("HKD", "1", 1000.00001)}}), 1);
    // A currency without a row changes none, the base is still summed.
    EXPECT_EQ(Apply({{1, MoneyPush("EUR", "9", 5)}}), 0);
    cache->GetMoney(money);
    // The EUR push would have added 5 * 9 = 45 had it been counted; the sum stays at the HKD
    // amount plus 110.
    EXPECT_NEAR(money[2].Available, 1000.00001 + 110, 1e-9);
}

TEST_F(StockCacheTest, HoldingsMergeByCodeAcrossMarkets)
{
    ASSERT_TRUE(cache->ParseHolds(List(Hold("00700", 100, 10, 1, 2, 10, "hk") + "," + Hold("00700", 300, 20, 3, 4, 20, "sz")
                                       + "," + Hold("00005", 0, 0))));
    // Two rows of one code in different markets become one, and the row of quantity 0 gives none.
    ASSERT_EQ(cache->MergedHolds().size(), 1u);
    const TStockHoldRecord& merged = cache->MergedHolds()[0];
    EXPECT_EQ(merged.Qty, 400);
    EXPECT_EQ(merged.QtyOnHold, 30);
    EXPECT_EQ(merged.T1Qty, 4);
    EXPECT_EQ(merged.T2Qty, 6);
    // Weighted by quantity: (100 * 10 + 300 * 20) / 400 = 17.5; a plain mean would give 15.
    EXPECT_DOUBLE_EQ(merged.AvgPrice, 17.5);
    // The merged row keeps the market of the first row, although the larger holding is in "sz".
    EXPECT_EQ(merged.market, "hk");
    EXPECT_EQ(merged.priceFormat, "%.3f");

    // A buy of a code not held: latest price and profit 0 until the next answer.
    EXPECT_EQ(Apply({{3, Deal(5, "Buy", 200, "AAPL", 190.5)}}), 4 | 8);
    std::vector<TStockHoldRecord> holds;
    cache->GetMergedHolds(holds);
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[1].code, "AAPL");
    EXPECT_EQ(holds[1].Qty, 200);
    EXPECT_DOUBLE_EQ(holds[1].NewPrice, 0);
    EXPECT_DOUBLE_EQ(holds[1].PositionProfit, 0);
    ASSERT_EQ(cache->Deals().size(), 1u);
    EXPECT_EQ(cache->Deals()[0].matchId, "5");
}

TEST_F(StockCacheTest, DealsAreToldApartByTheirIdsAndEveryDealWithoutOneCounts)
{
    ASSERT_TRUE(cache->ParseHolds(List(Hold("00700", 1100, 0))));
    // Ids compare as the server's texts: "5" and "05" are two deals, and a
    // repeated id is the same deal again.
    EXPECT_EQ(Apply({{3, Deal("9000000001", "Buy", 100)}, {3, Deal("9000000002", "Buy", 100)},
                     {3, Deal("9000000002", "Buy", 100)}, {3, Deal("5", "Buy", 1)}, {3, Deal("05", "Buy", 1)}}),
              4 | 8);
    ASSERT_EQ(cache->MergedHolds().size(), 1u);
    // 1100 + 100 + 100 + 1 + 1 = 1302: the repeated 9000000002 adds nothing, while "5" and "05"
    // both count.
    EXPECT_EQ(cache->MergedHolds()[0].Qty, 1302);
    ASSERT_EQ(cache->Deals().size(), 4u);
    EXPECT_EQ(cache->Deals()[1].matchId, "9000000002");
    // A deal without an id is never taken for another one.
    EXPECT_EQ(Apply({{3, Deal("", "Buy", 10)}}), 4 | 8);
    EXPECT_EQ(Apply({{3, Deal("", "Sell", 2)}, {3, Deal("", "Buy", 10)}}), 4 | 8);
    // 1302 + 10 - 2 + 10 = 1320. The two buys of 10 are alike in every field and still both count,
    // so the list grows from 4 to 7 deals.
    EXPECT_EQ(cache->MergedHolds()[0].Qty, 1320);
    EXPECT_EQ(cache->Deals().size(), 7u);
}

TEST_F(StockCacheTest, UnreadableAnswersLeaveTheListsAsTheyWere)
{
    ASSERT_TRUE(cache->ParseOrders(List(Order("1", "Buy", 100, 100, 0, 0))));
    // In turn: no text, cut-off JSON, an error number with an otherwise good list, and a list that
    // is an object instead of an array. Each must be refused before the stored order is touched.
    for (const char* bad : {"", "{", "{\"errno\":\"1\",\"body\":{\"list\":[]}}", "{\"errno\":\"0\",\"body\":{\"list\":{}}}"}) {
        EXPECT_FALSE(cache->ParseOrders(bad));
        EXPECT_EQ(cache->Orders().size(), 1u);
    }
    // A successful answer with no rows is believed and clears the list, unlike the failures above.
    EXPECT_TRUE(cache->ParseOrders(List("")));
    EXPECT_TRUE(cache->Orders().empty());
}

TEST_F(StockCacheTest, TheOwnerChangesAndADetachedOwnerIsNotTold)
{
    Owner next;
    // Asking again for a known account returns the same cache and replaces its owner.
    EXPECT_EQ(CStockCache::GetCache(CStockCache::GetCacheList(), account, &next), cache);
    EXPECT_EQ(CStockCache::Find(CStockCache::GetCacheList(), account), cache);
    EXPECT_EQ(cache->Owner(), &next);
    // next is a local that ends before the cache does, so it has to be detached within the test.
    CStockCache::Detach(&next);
    EXPECT_EQ(cache->Owner(), nullptr);
    cache->QueuePush(2, Order("1", "Buy", 1, 1, 0, 0));
    // Without an owner the push is still taken off the queue and counted; only the notification is
    // left out.
    EXPECT_EQ(cache->OnTimer(), 1);
    EXPECT_TRUE(next.calls.empty());
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(StockCacheTest, ReloadTakesTheStoredAnswersAndQueuesTheStoredPushesAgain)
{
    // Reload reads what the account keeps: answers stored with SetData and pushes stored with
    // SetFData, under these keys. The deals answer is a failed one on purpose.
    account.SetData("stock_hold", List(Hold("00700", 500, 0)));
    account.SetData("stock_order", List(Order("1", "Sell", 100, 100, 0, 0)));
    account.SetData("stock_match", "{\"errno\":\"1\"}");
    account.SetFData("push_condloss", "{\"c\":7}");
    account.SetFData("push_order", Order("1", "Sell", 100, 100, 0, 0));
    account.SetFData("push_match", Deal(3, "Sell", 100));
    account.SetFData("push_money", MoneyPush("HKD", "1", 5));
    // The second round shows that Reload leaves the account's data in place and that its rows
    // replace the earlier ones instead of adding to them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        cache->Reload();
        // Reading the mark also clears it, so the second call returns false.
        EXPECT_TRUE(cache->TakeChanged());
        EXPECT_FALSE(cache->TakeChanged());
        std::vector<int> kinds;
        for (const TStockPushEntry& entry : cache->Queue())
            kinds.push_back(entry.kind);
        // The queue follows the kinds' order, not the order of storing: the kind 7 push was stored
        // first and comes last.
        EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 7}));
        cache->OnTimer();
        // The stored pushes came before the answers: the new order is the
        // listed one, not a second freeze, and the deal the failed answer
        // lacks is listed without selling the answered holdings again.
        EXPECT_EQ(Raw(*cache), (std::vector<TRaw>{{500, 0, 0, 0}}));
        EXPECT_EQ(cache->Orders().size(), 1u);
        EXPECT_EQ(cache->Deals().size(), 1u);
    }
}

TEST_F(StockCacheTest, ARebuildStartsFromEmptyListsAndStoredPushesChangeNothingAnswered)
{
    // Answered: 500 held, HKD 900 available, order 1 working. Kept before
    // the answers: HKD at 500, order 1 as it was first heard.
    account.SetData("stock_money", List(Money("HKD", "1", 900)));
    account.SetData("stock_hold", List(Hold("00700", 500, 100)));
    account.SetData("stock_order", List(Order("1", "Sell", 60, 100, 40, 2)));
    account.SetFData("push_money", MoneyPush("HKD", "1", 500));
    // Stream 1 is older than the answered order's 2, so its outstanding 100 must not replace the
    // answered 60.
    account.SetFData("push_order", Order("1", "Sell", 100, 100, 40, 1));
    cache->Reload();
    cache->OnTimer();
    ASSERT_EQ(cache->Money().size(), 1u);
    EXPECT_DOUBLE_EQ(cache->Money()[0].Available, 900);
    ASSERT_EQ(cache->Orders().size(), 1u);
    EXPECT_EQ(cache->Orders()[0].osQty, 60);
    EXPECT_EQ(Raw(*cache), (std::vector<TRaw>{{500, 100, 0, 0}}));

    // All sold: the holdings answer has no list. The next buy brings back
    // none of the old rows.
    account.SetData("stock_hold", "{\"errno\":0,\"body\":{}}");
    cache->Reload();
    EXPECT_TRUE(cache->RawHolds().empty());
    cache->QueuePush(CStockCache::ePushMatch, Deal(8, "Buy", 200, "00005"));
    cache->OnTimer();
    // The stored sell of 00700 was queued again by the reload and runs in this same tick, but
    // leaves no row and freezes nothing; only the bought 00005 is there.
    EXPECT_EQ(Raw(*cache), (std::vector<TRaw>{{200, 0, 0, 0}}));
}
