// Quote board work on the market database: formatting columns, merging
// bars, block membership.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/FileCache.h"
#include "engine/KLine.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "platform/core/File.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/MarketInitAnswer.h"

namespace {

// A market of `count` stocks with live prices, in a folder of its own.
class BoardMarket {
public:
    // Feeds the store a built server answer, then writes the live prices straight into each
    // entry's report, so no quote traffic is needed.
    explicit BoardMarket(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-board-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        core::file::CreateFolderChain(m_root + "/data");
        CQuoteStore& store = CQuoteStore::GetInstance();
        // The store is one for the whole process, so it is released before it is pointed at this
        // market's folders.
        store.Release();
        store.SetFolders(m_root + "/data/", m_root + "/");
        MarketInitAnswer answer;
        answer.market = 1;
        answer.AddStockExchangeDay();
        for (int i = 0; i < count; ++i) {
            char code[16];
            // Codes are the index padded to six digits, 42 giving "000042". The benchmarks build
            // their handles with the same format, which is how they name these stocks.
            snprintf(code, sizeof code, "%06d", i);
            answer.stocks.push_back({code, "平安银行", 0x0200, 2, 0, 100, 0, 1e6f});
        }
        std::string bytes = answer.Build();
        store.ApplyInitAnswer(bytes.data(), bytes.size());
        for (CStockImpl& entry : store.FindMarket(1)->m_entries) {
            // The same figures go to all stocks: 10.37 against a previous close of 10.00 is a rise
            // of 3.7 percent.
            TLiveReport& r = *entry.m_report;
            r.prevClose = 10.0f;
            r.last = 10.37f;
            r.open = 10.1f;
            r.high = 10.5f;
            r.low = 9.8f;
            r.volume = 1234500.0f;
            r.amount = 12834567.0f;
            r.activeBuyVolume = 700000.0f;
            r.date = 20240102;
            r.time = 103000;
            for (int level = 0; level < 5; ++level) {
                // Bids step down from 10.36 to 10.32 and asks up from 10.37 to 10.41 over the five
                // levels, so the two sides do not cross.
                r.bidPrice[level] = 10.36f - 0.01f * level;
                r.askPrice[level] = 10.37f + 0.01f * level;
                r.bidVolume[level] = 1000.0f * (level + 1);
                r.askVolume[level] = 900.0f * (level + 1);
            }
        }
    }
    // The store and the file cache outlive this object, so both are emptied here before the next
    // benchmark makes its own market.
    ~BoardMarket()
    {
        CQuoteStore::GetInstance().Release();
        CFileCache::GetInstance().Clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    CMarketImpl* Market() { return CQuoteStore::GetInstance().FindMarket(1); }

private:
    std::string m_root;
};

// Times one full redraw's worth of text, 100 rows by 30 columns; the market and the handles are
// made outside the timed loop.
void BM_FormatBoard(benchmark::State& state)
{
    BoardMarket market(100);
    std::vector<CStock> rows;
    for (int i = 0; i < 100; ++i) {
        char code[16];
        snprintf(code, sizeof code, "%06d", i);
        rows.emplace_back(1, code);
    }
    // The length of this list is repeated in the item count below, 100 * 30 = 3000 per iteration;
    // change both together.
    const int columns[30] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 45,
        55, 65, 75, 85, 86, 95};
    std::string text;
    COLORREF colour = 0;
    for (auto _ : state) {
        for (const CStock& row : rows) {
            for (int column : columns) {
                row.GetFieldStrValue(column, text, colour);
                // Keeps the compiler from dropping the formatting, as nothing else reads the text.
                benchmark::DoNotOptimize(text.data());
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100 * 30);
}
BENCHMARK(BM_FormatBoard)->Unit(benchmark::kMicrosecond);

// Writes 100000 minute bars to the stock's data file once, then times reading them back through
// GetKLineDataALL as period 60.
void BM_MergeMinuteBarsIntoHours(benchmark::State& state)
{
    BoardMarket market(1);
    ByteBuilder bars;
    for (int i = 0; i < 100000; ++i) {
        // 240 bars make a day and 28 days a month: bar 240 falls on 20240102 and bar 6720 on
        // 20240201. Stopping at 28 keeps each date valid in any month.
        int day = 20240101 + (i / 240) % 28 + (i / 240 / 28) % 12 * 100;
        // Minutes since midnight, running from 09:31 to 13:30 with no midday break. The next line
        // turns 571 into 9 * 10000 + 31 * 100 = 93100.
        int clock = 9 * 60 + 30 + i % 240 + 1;
        bars.I32(day).I32(clock / 60 * 10000 + clock % 60 * 100);
        bars.F32(10).F32(10.5f).F32(9.5f).F32(10.2f).F32(100).F32(1000).U32(0).U32(0).U32(0);
    }
    // "000000" is the only stock of a market made with a count of 1, and the handle below uses the
    // same code.
    std::string path = market.Market()->GetPeriodDir(60) + "/000000.dat";
    core::file::WriteFile(path, bars.Data());
    CStock stock(1, "000000");
    std::vector<CKLine> hours;
    for (auto _ : state) {
        stock.GetKLineDataALL(60, hours, KLINE_CQ_NONE);
        benchmark::DoNotOptimize(hours.data());
    }
    state.counters["hours"] = double(hours.size());
    // Counts the minute bars put in, not the hour bars that come out; those are in the "hours"
    // counter.
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_MergeMinuteBarsIntoHours)->Unit(benchmark::kMillisecond);

void BM_BlockMembership(benchmark::State& state)
{
    BoardMarket market(40000);
    // The block store is shared by the process, so it is reset before the run and again at the
    // end.
    CBlockStore::GetInstance().Reset();
    CBlock root;
    root.AddBlock("大板块");
    CBlock block("大板块");
    std::vector<CStock> members;
    // Only even codes become members, 20000 of the 40000 stocks.
    for (int i = 0; i < 40000; i += 2) {
        char code[16];
        snprintf(code, sizeof code, "%06d", i);
        members.emplace_back(1, code);
    }
    block.SetStockList(members);
    std::vector<CStock> probes;
    for (int i = 0; i < 1000; ++i) {
        char code[16];
        // Steps of 37 spread the probes from 0 to 36963. An even i gives an even code, so half the
        // probes are members (74 for i = 2) and half are not (37 for i = 1).
        snprintf(code, sizeof code, "%06d", (i * 37) % 40000);
        probes.emplace_back(1, code);
    }
    block.IsStockIn(probes[0]);     // builds the sorted copy once
    int found = 0;
    for (auto _ : state) {
        for (const CStock& probe : probes)
            found += block.IsStockIn(probe);
    }
    // Using the total keeps the lookups from being optimised away.
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(probes.size()));
    CBlockStore::GetInstance().Reset();
}
BENCHMARK(BM_BlockMembership)->Unit(benchmark::kMicrosecond);

} // namespace
