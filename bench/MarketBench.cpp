// Market database: initialising markets from the server's answer, and
// handles finding their securities again afterwards.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/EmbeddedResources.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "platform/core/File.h"
#include "tests/support/MarketInitAnswer.h"

// The replaced allocation functions pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap accounting for the whole process, to report the peak a step needs.
namespace {
std::atomic<size_t> g_live {0};
std::atomic<size_t> g_peak {0};
}

void* operator new(size_t size)
{
    void* p = malloc(size + sizeof(size_t) * 2);
    if (!p)
        throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    size_t live = g_live += size;
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) { }
    return static_cast<char*>(p) + sizeof(size_t) * 2;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    char* block = static_cast<char*>(p) - sizeof(size_t) * 2;
    g_live -= *reinterpret_cast<size_t*>(block);
    free(block);
}

void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

namespace {

// A data and configuration folder of its own, with the pinyin table.
class BenchFolders {
public:
    BenchFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-bench-XXXXXX").string();
        m_root = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        core::file::CreateFolderChain(m_root + "/data");
        core::file::CreateFolderChain(m_root + "/config");
        if (const EmbeddedResource* pinyin = FindEmbeddedResource("py.dat"))
            core::file::WriteFile(m_root + "/config/py.dat",
                std::string_view(reinterpret_cast<const char*>(pinyin->data), pinyin->size));
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().SetFolders(m_root + "/data/", m_root + "/config/");
    }
    ~BenchFolders()
    {
        CQuoteStore::GetInstance().Release();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

private:
    std::string m_root;
};

std::string AnswerOf(int count)
{
    MarketInitAnswer answer;
    answer.market = 1;
    answer.name = "深圳";
    answer.AddStockExchangeDay();
    const char* names[] = {"平安银行", "万科Ａ", "国农科技", "世纪星源", "深振业Ａ", "全新好"};
    for (int i = 0; i < count; ++i) {
        char code[16];
        snprintf(code, sizeof code, "%06d", i);
        answer.stocks.push_back({code, names[i % 6], 0x0200, 2, 0, 100, 0, 1e6f});
    }
    return answer.Build();
}

void BM_InitialiseMarket(benchmark::State& state)
{
    BenchFolders folders;
    std::string answer = AnswerOf(int(state.range(0)));
    CQuoteStore& store = CQuoteStore::GetInstance();
    size_t peak = 0;
    for (auto _ : state) {
        size_t before = g_live.load();
        g_peak = before;
        store.ApplyInitAnswer(answer.data(), answer.size());
        peak = std::max(peak, g_peak.load() - before);
    }
    state.counters["securities"] = double(state.range(0));
    state.counters["peak_heap_MB"] = double(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_InitialiseMarket)->Arg(5000)->Arg(20000)->Arg(65000)->Unit(benchmark::kMillisecond);

void BM_RebindAfterInitialisation(benchmark::State& state)
{
    BenchFolders folders;
    std::string answer = AnswerOf(20000);
    CQuoteStore& store = CQuoteStore::GetInstance();
    store.ApplyInitAnswer(answer.data(), answer.size());
    std::vector<CStock> handles;
    for (int i = 0; i < 10000; ++i) {
        char code[16];
        snprintf(code, sizeof code, "%06d", i * 2);
        handles.emplace_back(1, code);
    }
    for (auto _ : state) {
        state.PauseTiming();
        store.ApplyInitAnswer(answer.data(), answer.size());
        state.ResumeTiming();
        int bound = 0;
        for (const CStock& handle : handles)
            bound += handle.IsAvailable();
        benchmark::DoNotOptimize(bound);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(handles.size()));
}
BENCHMARK(BM_RebindAfterInitialisation)->Unit(benchmark::kMicrosecond);

} // namespace
