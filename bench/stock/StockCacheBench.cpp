// The stock account cache: one tick applying 1,000 pushes (orders new and
// updated, deals both ways, funds) over 10,000 orders and 500 holdings.

#include <benchmark/benchmark.h>

#include "engine/TradeAccount.h"
#include "trade/futures/CacheOwner.h"
#include "trade/stock/StockCache.h"

#include <string>
#include <vector>

using namespace mirrel;

namespace {

constexpr int kOrders = 10000;
constexpr int kHolds = 500;
constexpr int kPushes = 1000;
// Codes the holdings and orders spread over: two raw rows a code.
constexpr int kCodes = 250;

// Counts the notifications the cache sends its owner. The count isn't reset between iterations, so
// the "notifies" counter is the total of a whole run, with any raised by the untimed loading.
class CountingOwner : public futures::CCacheOwner {
public:
    void OnNotify(int&) override { ++calls; }
    int calls = 0;
};

// Wraps the index round the codes: 7 and 257 both give "10007".
std::string Code(int i)
{
    return std::to_string(10000 + i % kCodes);
}

// Puts the rows in the answer's envelope. No rows gives an empty list, which is how the benchmark
// loads an account without deals.
std::string List(const std::vector<std::string>& rows)
{
    std::string text = "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[";
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? "," : "") + rows[i];
    return text + "]}}";
}

// The number sets both the order number and the stock code, so a push made with the number of a
// loaded order names that same order and stock.
std::string Order(int no, const char* side, int os, int qty, int matched, int stream)
{
    return "{\"Market\":\"hk\",\"StockCode\":\"" + Code(no) + "\",\"StockName\":\"腾讯控股\",\"OSQty\":\""
        + std::to_string(os) + "\",\"OrderQty\":\"" + std::to_string(qty) + "\",\"MatchQty\":\"" + std::to_string(matched)
        + "\",\"StreamId\":\"" + std::to_string(stream) + "\",\"OrderType\":\"ELO\",\"ErrorText\":\"\",\"Remark\":\"\","
          "\"OrderNo\":\"" + std::to_string(no) + "\",\"Currency\":\"HKD\",\"OrderSide\":\"" + side
        + "\",\"InsertTime\":\"20261216093015\",\"OrderStatus\":\"2\",\"OrderPrice\":\"388.200\",\"MatchPrice\":\"0\"}";
}

std::string Deal(int id, const char* side, int code)
{
    return "{\"MatchID\":\"" + std::to_string(id) + "\",\"MatchQty\":\"100\",\"Market\":\"hk\",\"OrderNo\":\""
        + std::to_string(code) + "\",\"Currency\":\"HKD\",\"OrderSide\":\"" + side + "\",\"StockCode\":\"" + Code(code)
        + "\",\"StockName\":\"腾讯控股\",\"MatchTime\":\"20261216093016\",\"MatchPrice\":\"388.400\"}";
}

std::string Hold(int i)
{
    return "{\"Qty\":\"100000\",\"T1Qty\":\"500\",\"T2Qty\":\"500\",\"QtyOnHold\":\"0\",\"Market\":\"hk\","
           "\"Currency\":\"HKD\",\"StockCode\":\"" + Code(i) + "\",\"StockName\":\"腾讯控股\",\"AvgPrice\":\"350.000\","
           "\"NewPrice\":\"388.200\",\"PositionProfit\":\"3820.00\"}";
}

std::string Money(const char* currency, const char* rate)
{
    return std::string("{\"CurrencyNo\":\"") + currency + "\",\"TradeRate\":\"" + rate
        + "\",\"Available\":\"1000\",\"Equity\":\"1000\"}";
}

// A funds push names its figures differently from the loaded answer of Money: CurAvailable and
// CurEquity here, Available and Equity there.
std::string MoneyPush(int i)
{
    return "{\"Rate\":\"1\",\"CurrencyNo\":\"HKD\",\"CurAvailable\":\"" + std::to_string(1000 + i)
        + "\",\"CurEquity\":\"2000\",\"CurBalance\":\"2000\",\"Fees\":\"1\"}";
}

void BM_TickOfAThousandPushes(benchmark::State& state)
{
    std::vector<std::string> orders, holds;
    for (int i = 0; i < kOrders; ++i)
        orders.push_back(Order(i, i % 2 ? "Sell" : "Buy", 300, 300, 0, 1));
    for (int i = 0; i < kHolds; ++i)
        holds.push_back(Hold(i));
    const std::string orderAnswer = List(orders);
    const std::string holdAnswer = List(holds);
    const std::string moneyAnswer = List({Money("HKD", "1"), Money("CNY", "1.1"), Money("USD", "7.8"), Money("Base", "1")});

    // Updates ending sells, new sells, deals both ways and funds.
    std::vector<std::pair<int, std::string>> pushes;
    for (int i = 0; i < kPushes; ++i) {
        // The five cases get 200 pushes each, interleaved in the queue. The first of the pair is
        // the kind QueuePush takes: 2 for an order, 3 for a deal, 1 for funds.
        switch (i % 5) {
        // Odd numbers were loaded as sells, and | 1 makes the number odd: i = 10 gives 70, then
        // 71. The largest is 6965, inside the loaded orders, so these are updates; they bring the
        // outstanding quantity from 300 to 0.
        case 0: pushes.push_back({2, Order(i * 7 % kOrders | 1, "Sell", 0, 300, 100, 2)}); break;
        // Numbers from 10000 up are past the loaded ones, so these orders are new to the cache.
        case 1: pushes.push_back({2, Order(kOrders + i, "Sell", 300, 300, 0, 0)}); break;
        case 2: pushes.push_back({3, Deal(100000 + i, "Sell", i)}); break;
        case 3: pushes.push_back({3, Deal(100000 + i, "Buy", i)}); break;
        default: pushes.push_back({1, MoneyPush(i)}); break;
        }
    }

    CountingOwner owner;
    const CTradeAccount account(CTradeAccount::EType(5), CTradeAccount::ECashType(1), "BENCH");
    CStockCache* cache = CStockCache::GetCache(CStockCache::GetCacheList(), account, &owner);
    for (auto _ : state) {
        state.PauseTiming();
        // A tick changes the cache, so each iteration loads the same state again and queues the
        // same pushes off the clock; only OnTimer is timed.
        cache->Reset();
        cache->LoadMoney(moneyAnswer);
        cache->ParseOrders(orderAnswer);
        cache->ParseMatches(List({}));
        cache->ParseHolds(holdAnswer);
        for (const auto& [kind, json] : pushes)
            cache->QueuePush(kind, json);
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache->OnTimer());
    }
    state.counters["orders"] = double(cache->Orders().size());
    state.counters["raw_holds"] = double(cache->RawHolds().size());
    state.counters["notifies"] = double(owner.calls);
    // The owner is a local of this function, so it is detached before it goes out of scope; the
    // cache must not keep its address.
    CStockCache::Detach(&owner);
}

} // namespace

BENCHMARK(BM_TickOfAThousandPushes)->Unit(benchmark::kMillisecond);
