// A ranked quote list over a large market: 4,000 and 8,000 securities, each
// with its own previous close, last price (some not traded yet, some matched
// in the opening auction) and volume, served by the test quote server.
// - BM_RankingAnswer: the now-field answers of a ranking by 涨幅 are taken
//   and the market put in their order, as the list does at every answer.
// - BM_RankedRefill: a market initialisation's notice reaches a list shown
//   ranked by 涨幅: the list fills again in ranked order (and asks anew).
// Each is timed beside a bare sort of the same keys (the figures the rows
// rank by, as doubles) in the same iteration; "ratio" is the one over the
// other, so a busy machine shows in both and the ratio holds.

#include "bench/quotemods/QuoteBenchServer.h"
#include "engine/AlterRequest.h"
#include "engine/MarketImpl.h"
#include "engine/NowFieldRequest.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/QuoteRanking.h"
#include "platform/qt/QtPlatform.h"
#include "tests/peers/QuoteAnswers.h"
#include "tests/peers/TestQuoteServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTradeDate = 20261216;
// The sizes ranked: a market of each, by its number of securities.
constexpr int kSizes[] = {4000, 8000};
// The report time of the server's pushes: mid-morning.
constexpr int32_t kReportTime = 103000;
const char* const kRankedField = "涨幅";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// One market of `count` securities with quotes that spread: a tenth not
// traded yet, of those half matched in the auction (bid 1 = ask 1).
peers::PeerMarket BenchMarket(uint8_t id, int count)
{
    peers::PeerMarket market;
    market.id = id;
    market.name = "市场" + std::to_string(count);
    market.tradeDate = kTradeDate;
    market.periods = {{kTradeDate, 93000, kTradeDate, 113000}, {kTradeDate, 130000, kTradeDate, 150000}};
    uint32_t state = 2463534242u + uint32_t(count);
    auto next = [&] {   // xorshift: the same market every run
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state % 100000) / 100000.0f;
    };
    for (int i = 0; i < count; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d", 300000 + i);
        peers::PeerSecurity s;
        s.code = code;
        s.name = "证券";
        s.fiveDayVolume = 1.0e6f;
        peers::PeerQuote& q = s.quote;
        q.prevClose = 5.0f + 95.0f * next();
        const float move = (next() - 0.5f) * 0.2f;
        if (i % 10 == 0) {
            if (i % 20 == 0)
                q.bidPrice[0] = q.askPrice[0] = q.prevClose * (1 + move);
        } else {
            q.last = q.high = q.low = q.open = q.prevClose * (1 + move);
            q.volume = 1000.0f + 1.0e6f * next();
            q.amount = q.volume * q.last;
        }
        market.securities.push_back(s);
    }
    return market;
}

// The ranked market's id.
constexpr uint8_t kMarket = 2;

// The server's value of a now-field for each security, as it answers.
std::vector<QuoteRequest::TNowFieldValue> Answer(const peers::PeerMarket& market, int field)
{
    std::vector<QuoteRequest::TNowFieldValue> values;
    for (const peers::PeerSecurity& s : market.securities)
        values.push_back({1, std::bit_cast<uint32_t>(peers::quote::NowFieldValue(field, s))});
    return values;
}

// The time a bare sort of these keys takes, highest first.
double BareSortSeconds(const std::vector<double>& keys)
{
    std::vector<double> sorted = keys;
    const auto start = Clock::now();
    std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    const auto end = Clock::now();
    benchmark::DoNotOptimize(sorted.data());
    return Seconds(start, end);
}

// The figures the rows rank by, in the list's order.
std::vector<double> KeysOf(const CQuoteRanking& ranking, const std::vector<CStock>& stocks)
{
    std::vector<double> keys;
    keys.reserve(stocks.size());
    for (const CStock& stock : stocks) {
        double value = 0;
        keys.push_back(ranking.RankValue(stock, value) ? value : 0.0);
    }
    return keys;
}

void Report(benchmark::State& state, double seconds, double bare, size_t count)
{
    state.counters["ms"] = benchmark::Counter(seconds * 1e3 / double(state.iterations()));
    state.counters["bare_ms"] = benchmark::Counter(bare * 1e3 / double(state.iterations()));
    state.counters["ratio"] = bare > 0 ? seconds / bare : 0;
    state.counters["securities"] = double(count);
}

void BM_RankingAnswer(benchmark::State& state)
{
    const QuoteBenchServer home("orvel-rank", BenchMarket(kMarket, int(state.range(0))), kTradeDate, kReportTime);
    if (!home.Ready()) {
        state.SkipWithError("no test quote server");
        return;
    }
    const std::vector<CStock> stocks = home.Stocks();
    CQuoteRanking ranking;
    ranking.Set(CStock::GetFieldType(kRankedField), true);
    // The answers the server gives to the ranking's questions.
    std::vector<QuoteRequest::CNowFieldRequest*> answers = ranking.NewRequests(stocks);
    for (QuoteRequest::CNowFieldRequest* answer : answers)
        answer->m_values = Answer(home.Market(), answer->m_field);
    double seconds = 0, bare = 0;
    for (auto _ : state) {
        for (QuoteRequest::CNowFieldRequest* request : ranking.NewRequests(stocks))
            request->Release();
        const auto start = Clock::now();
        for (const QuoteRequest::CNowFieldRequest* answer : answers)
            ranking.Take(*answer);
        std::vector<CStock> ordered = ranking.Order(stocks);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(ordered.data());
        seconds += Seconds(start, end);
        state.SetIterationTime(Seconds(start, end));
        bare += BareSortSeconds(KeysOf(ranking, stocks));
    }
    for (QuoteRequest::CNowFieldRequest* answer : answers)
        answer->Release();
    Report(state, seconds, bare, stocks.size());
}

void BM_RankedRefill(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QuoteBenchServer home("orvel-rank", BenchMarket(kMarket, count), kTradeDate, kReportTime);
    if (!home.Ready()) {
        state.SkipWithError("no test quote server");
        return;
    }
    CQuoteListView list;
    list.SetCategory(std::string(CQuoteRanking::kPrefix) + kRankedField + "." + home.Market().name);
    if (!PumpUntil([&] { return !list.IsRanking(); }) || list.GetStocks().size() != size_t(count)) {
        state.SkipWithError("the ranking was not answered");
        return;
    }
    CAlterRequest notice(kMarketInitTopic);
    double seconds = 0, bare = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        list.OnReply(&notice);
        const auto end = Clock::now();
        seconds += Seconds(start, end);
        state.SetIterationTime(Seconds(start, end));
        bare += BareSortSeconds(KeysOf(list.GetRanking(), home.Stocks()));
        // The answers to the refill's questions, before the next.
        if (!PumpUntil([&] { return !list.IsRanking(); })) {
            state.SkipWithError("the ranking stopped being answered");
            break;
        }
    }
    Report(state, seconds, bare, list.GetStocks().size());
}

}

BENCHMARK(BM_RankingAnswer)->Arg(kSizes[0])->Arg(kSizes[1])->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankedRefill)->Arg(kSizes[0])->Arg(kSizes[1])->UseManualTime()->Unit(benchmark::kMillisecond);
