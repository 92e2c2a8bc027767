// The futures account cache: one tick applying a large queue of pushes with
// its log lines going to a real file, and the seven loaders over a large
// snapshot of stored answers.

#include <benchmark/benchmark.h>

#include "engine/JsonAnswer.h"
#include "tests/support/ProgramHome.h"
#include "trade/futures/CacheOwner.h"
#include "trade/futures/Flavour.h"
#include "trade/futures/HalvaneCache.h"

#include <string>
#include <vector>

using namespace futures;

namespace {

constexpr int kOrders = 5000;
constexpr int kDeals = 5000;
constexpr int kHolds = 500;
constexpr int kSnapshotHolds = 1000;
// Each block of ten pushes holds six orders, three deals and one funds push: 6,000, 3,000 and
// 1,000 in total.
constexpr int kPushes = 10000;
// Contracts the positions and orders spread over.
constexpr int kContracts = 250;

// Counts the notifications and leaves their argument untouched. The count is not reset between
// iterations, so readers divide it by the number of ticks.
class CountingOwner : public CCacheOwner {
public:
    void OnNotify(int&) override { ++calls; }
    int calls = 0;
};

// Gives 1900 to 2149 and then starts over: 249 gives 2149, 250 gives 1900 again.
std::string Contract(int i)
{
    return std::to_string(1900 + i % kContracts);
}

// The index makes both OrderId and SystemNo, so a later call with the same index describes the
// same order. Index 7 is ORD7, SYS7 on contract 1907; the other arguments then play the part of
// its new state.
std::string Order(int i, const char* offset, const char* direct, const char* state, int matched)
{
    return "{\"CommodityNo\":\"CL\",\"ContractNo\":\"" + Contract(i) + "\",\"OrderType\":\"2\",\"Direct\":\"" + direct
        + "\",\"Offset\":\"" + offset + "\",\"OrderPrice\":\"60.55\",\"OrderVol\":\"3\",\"OrderId\":\"ORD"
        + std::to_string(i) + "\",\"SystemNo\":\"SYS" + std::to_string(i)
        + "\",\"InsertDateTime\":\"2026-12-16 09:31:05\",\"OrderState\":\"" + state + "\",\"MatchPrice\":\"60.50\","
          "\"MatchVol\":\"" + std::to_string(matched) + "\",\"ErrorText\":\"\",\"Remark\":\"委托备注\",\"Name\":\"美原油\","
          "\"Decimal\":\"2\",\"AccountNo\":\"ACC0001\",\"CurrencyNo\":\"USD\",\"ExchangeNo\":\"NYMEX\"}";
}

// The index goes into MatchNo, SystemNo and OrderId alike. Callers use separate ranges, from
// 100000 for the snapshot and from 200000 for pushes, so match numbers do not repeat and do not
// meet the order numbers, which stay below 11000.
std::string Deal(int i, const char* offset, const char* direct)
{
    return "{\"CommodityNo\":\"CL\",\"ContractNo\":\"" + Contract(i) + "\",\"Direct\":\"" + direct + "\",\"Offset\":\""
        + offset + "\",\"SystemNo\":\"SYS" + std::to_string(i) + "\",\"MatchNo\":\"MAT" + std::to_string(i)
        + "\",\"MatchPrice\":\"60.50\",\"MatchVol\":\"1\",\"MatchFee\":\"2.50\",\"MatchDateTime\":"
          "\"2026-12-16 09:31:06\",\"OrderId\":\"ORD" + std::to_string(i) + "\",\"Deposit\":\"1200.00\",\"AddOne\":\"0\","
          "\"Name\":\"美原油\",\"Decimal\":\"2\",\"AccountNo\":\"ACC0001\",\"CurrencyNo\":\"USD\",\"Remark\":\"成交备注\"}";
}

// The direction flips after each full round of contracts: 0 to 249 are B, 250 to 499 are S, 500 is
// B again. The tick's 500 holds are therefore distinct pairs of contract and direction, while in
// the loaders' 1,000 each pair comes twice.
std::string Hold(int i)
{
    return "{\"CommodityNo\":\"CL\",\"ContractNo\":\"" + Contract(i) + "\",\"Direct\":\"" + (i / kContracts % 2 ? "S" : "B")
        + "\",\"Name\":\"美原油\",\"TradeVol\":\"20\",\"FrozenVol\":\"0\",\"TradePrice\":\"60.25\",\"Deposit\":\"1200\","
          "\"Decimal\":\"2\"}";
}

// Pushes come here with i = 9, 19, 29 and so on, whose remainders by 3 are 0, 1, 2, so the
// currencies take turns. CurAvailable grows with i, so successive pushes for one currency differ.
std::string FundsPush(int i)
{
    static const char* const kCurrencies[] = {"USD", "HKD", "CNY"};
    return std::string("{\"CurrencyNo\":\"") + kCurrencies[i % 3] + "\",\"Rate\":\"7.1\",\"Fees\":\"12.5\","
        "\"Senior\":\"100\",\"Deposits\":\"5000\",\"InBalance\":\"0\",\"FrozenFees\":\"1\",\"OutBalance\":\"0\","
        "\"InitBalance\":\"100000\",\"InitEquity\":\"100000\",\"CloseProfit\":\"250\",\"FrozenBalance\":\"0\","
        "\"PositionProfit\":\"-35\",\"FrozenDeposits\":\"300\",\"CurBalance\":\"100250\",\"CurEquity\":\"100215\","
        "\"CurAvailable\":\"" + std::to_string(90000 + i) + "\",\"Remark\":\"资金推送\"}";
}

// Wraps finished JSON objects in a successful answer. The rows are joined unchecked, so each must
// be valid JSON already; no rows give an empty list.
std::string List(const std::vector<std::string>& rows)
{
    std::string text = "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[";
    for (size_t i = 0; i < rows.size(); ++i)
        text += (i ? "," : "") + rows[i];
    return text + "]}}";
}

struct TSnapshot {
    std::string contracts, money, orders, deals, holds, conds, losses;
};

// Only the number of holds varies between callers; the other answers have fixed sizes. A contract
// entry is built from three parts, such as "CL:2:美原油1912" for index 12.
TSnapshot Snapshot(int holds)
{
    TSnapshot s;
    s.contracts = "{\"errno\":\"0\",\"body\":{\"CL\":[";
    for (int i = 0; i < kContracts; ++i)
        s.contracts += (i ? ",\"CL:" : "\"CL:") + std::to_string(i % 10) + ":美原油" + Contract(i) + "\"";
    s.contracts += "]}}";
    s.money = List({R"({"CurrencyNo":"Base","TradeRate":"1","Equity":"100000","Available":"90000"})",
                    R"({"CurrencyNo":"USD","TradeRate":"7.1","Equity":"10000","Available":"9000"})",
                    R"({"CurrencyNo":"HKD","TradeRate":"0.9","Equity":"10000","Available":"9000"})",
                    R"({"CurrencyNo":"CNY","TradeRate":"1","Equity":"10000","Available":"9000"})"});
    std::vector<std::string> rows;
    // Offset and direction run through all four pairs in turn: O/B, C/B, O/S, C/S for indices 0 to
    // 3.
    for (int i = 0; i < kOrders; ++i)
        rows.push_back(Order(i, i % 2 ? "C" : "O", i % 4 < 2 ? "B" : "S", "4", 0));
    s.orders = List(rows);
    rows.clear();
    // Offset by 100000, so a stored deal never names a stored order.
    for (int i = 0; i < kDeals; ++i)
        rows.push_back(Deal(100000 + i, "O", "B"));
    s.deals = List(rows);
    rows.clear();
    for (int i = 0; i < holds; ++i)
        rows.push_back(Hold(i));
    s.holds = List(rows);
    rows.clear();
    for (int i = 0; i < 50; ++i)
        rows.push_back("{\"CondId\":\"C" + std::to_string(i) + "\",\"Commodity\":\"CL\",\"Contract\":\"" + Contract(i)
                       + "\",\"CondType\":\"0\",\"CondPrice\":\"61\",\"OrderVol\":\"1\",\"CondState\":\"0\"}");
    s.conds = List(rows);
    rows.clear();
    for (int i = 0; i < 50; ++i)
        rows.push_back("{\"LossId\":\"L" + std::to_string(i) + "\",\"Commodity\":\"CL\",\"Contract\":\"" + Contract(i)
                       + "\",\"LossVol\":\"1\",\"LossState\":\"0\",\"StopPrice\":\"58\"}");
    s.losses = List(rows);
    return s;
}

// Both cache benchmarks call this before their first Reload, which needs the answers in place. The
// seven texts are kept under the account given, so the cache must be made for that same account.
void Store(const CTradeAccount& account, const TSnapshot& s)
{
    account.SetData("futures_contract", s.contracts);
    account.SetData("futures_money", s.money);
    account.SetData("futures_order", s.orders);
    account.SetData("futures_match", s.deals);
    account.SetData("futures_hold", s.holds);
    account.SetData("futures_cond", s.conds);
    account.SetData("futures_loss", s.losses);
}

// 60 % orders (updates of listed orders and new ones, half of them closing),
// 30 % deals (opening and closing), 10 % funds.
std::vector<TPushItem> Pushes(size_t& bytes)
{
    std::vector<TPushItem> pushes;
    bytes = 0;
    for (int i = 0; i < kPushes; ++i) {
        TPushItem item;
        const int slot = i % 10;
        if (slot < 6) {
            item.kind = CHalvaneCache::ePushOrder;
            // Numbers the order pushes without gaps, skipping the deal and funds slots: i = 25 has
            // slot 5 and gives 2 * 6 + 5 = 17. The last one, i = 9995, gives 5999.
            const int n = i / 10 * 6 + slot;
            // Odd n updates a stored order, even n adds a new one. 17 updates ORD17 as a C order
            // in state 5; 16 adds ORD5016. Odd n above 5000 wraps, so 5001 updates ORD1 a second
            // time.
            item.json = n % 2 ? Order(n % kOrders, n % 4 == 1 ? "C" : "O", "B", n % 3 ? "5" : "9", 1)
                              : Order(kOrders + n, "C", "S", "1", 0);
        } else if (slot < 9) {
            item.kind = CHalvaneCache::ePushMatch;
            // The offset alternates with i and the direction changes after every two values of i,
            // so opening and closing deals occur on both sides.
            item.json = Deal(200000 + i, i % 2 ? "C" : "O", i % 4 < 2 ? "S" : "B");
        } else {
            item.kind = CHalvaneCache::ePushMoney;
            item.json = FundsPush(i);
        }
        // Counts the JSON only, for the throughput figure.
        bytes += item.json.size();
        pushes.push_back(std::move(item));
    }
    return pushes;
}

// Times one OnTimer call with the whole queue waiting. The account's name differs from the
// loaders' benchmark, which keeps the two sets of stored answers apart.
void BM_TickOfTenThousandPushes(benchmark::State& state)
{
    ProgramHome home;
    const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "BENCH-TICK");
    CountingOwner owner;
    CHalvaneCache* cache =
        CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), account, &owner, TFlavour::Futures());
    Store(account, Snapshot(kHolds));
    size_t bytes = 0;
    const std::vector<TPushItem> pushes = Pushes(bytes);
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Loads the stored answers again before each tick, so the pushes meet the snapshot and not
        // the outcome of the previous tick. This and the queueing are kept out of the timing.
        cache->Reload();
        for (const TPushItem& push : pushes)
            cache->QueuePush(push.kind, push.json);
        state.ResumeTiming();
        cache->OnTimer();
        ++ticks;
    }
    state.counters["push_MB"] = double(bytes) / 1e6;
    // The owner also counts whatever the untimed Reload notifies, so the figure covers the whole
    // iteration.
    state.counters["notifies_per_tick"] = double(owner.calls) / ticks;
    // Read after the last tick, so it shows the stored orders together with those the pushes
    // added.
    state.counters["orders"] = double(cache->Orders().size());
    state.counters["raw_holds"] = double(cache->RawHolds().size());
    state.SetBytesProcessed(int64_t(bytes) * ticks);
}
BENCHMARK(BM_TickOfTenThousandPushes)->Unit(benchmark::kMillisecond);

// Repeats Reload over unchanged answers, so each iteration parses and builds the same data. The
// counters of orders, deals and holds show whether the loaders really took the rows in.
void BM_SevenLoaders(benchmark::State& state)
{
    const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "BENCH-LOAD");
    CountingOwner owner;
    CHalvaneCache* cache =
        CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), account, &owner, TFlavour::Futures());
    const TSnapshot snapshot = Snapshot(kSnapshotHolds);
    Store(account, snapshot);
    for (auto _ : state)
        cache->Reload();
    const size_t bytes = snapshot.contracts.size() + snapshot.money.size() + snapshot.orders.size()
        + snapshot.deals.size() + snapshot.holds.size() + snapshot.conds.size() + snapshot.losses.size();
    state.counters["answers_MB"] = double(bytes) / 1e6;
    state.counters["orders"] = double(cache->Orders().size());
    state.counters["deals"] = double(cache->Matches().size());
    state.counters["holds"] = double(cache->RawHolds().size());
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_SevenLoaders)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// What the reader of answers and pushes alone costs for the tick's pushes
// and the loaders' answers: the part of the figures above the cache does not
// control.
void BM_ReaderAloneOnTheTicksPushes(benchmark::State& state)
{
    // Builds the same pushes as the tick benchmark, so the two times can be set side by side.
    size_t bytes = 0;
    const std::vector<TPushItem> pushes = Pushes(bytes);
    for (auto _ : state) {
        // One reader serves all the pushes of an iteration, so storage it may reuse is not paid
        // for anew with each push.
        CJsonAnswer answer;
        size_t members = 0;
        for (const TPushItem& push : pushes) {
            answer.Parse(push.json);
            // Summing the member counts makes the parsed result matter, so the work cannot be
            // optimised away.
            members += answer.Root().Size();
        }
        benchmark::DoNotOptimize(members);
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_ReaderAloneOnTheTicksPushes)->Unit(benchmark::kMillisecond);

void BM_ReaderAloneOnTheSnapshot(benchmark::State& state)
{
    // Uses the loaders' number of holds; a smaller snapshot would make the comparison with
    // BM_SevenLoaders meaningless.
    const TSnapshot s = Snapshot(kSnapshotHolds);
    const std::string* answers[] = {&s.contracts, &s.money, &s.orders, &s.deals, &s.holds, &s.conds, &s.losses};
    size_t bytes = 0;
    for (const std::string* text : answers)
        bytes += text->size();
    for (auto _ : state) {
        for (const std::string* text : answers) {
            // A fresh reader for each of the seven answers, unlike the shared one for the pushes.
            CJsonAnswer answer;
            answer.Parse(*text);
            benchmark::DoNotOptimize(answer.Errno());
        }
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_ReaderAloneOnTheSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
