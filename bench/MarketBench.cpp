// Market database: initialising markets from the server's answer, again in
// place or as a market new to the process (wall time on the calling thread,
// files included; the peak heap and the peak growth of resident memory
// against the files' bytes; the ratio to a bare pass that copies the
// records and writes them once), and handles finding their securities again
// afterwards.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/DataFile.h"
#include "engine/EmbeddedResources.h"
#include "engine/MarketRecords.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "engine/StockRecords.h"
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

// Bare passes timed for the median the ratio is taken against.
constexpr int kBarePasses = 5;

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
    const std::string& Root() const { return m_root; }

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

// The least any initialisation does with the same bytes: each answer record
// copied into its static record, and that block written to a file once.
double BarePassSeconds(const std::string& answer, size_t count, const std::string& path)
{
    constexpr size_t kAnswerHeader = 177;
    constexpr size_t kAnswerRecord = 56;
    constexpr size_t kNameAt = 12;
    const auto start = std::chrono::steady_clock::now();
    std::vector<char> block(count * sizeof(TStaticRecord));
    for (size_t i = 0; i < count; ++i)
        std::memcpy(block.data() + i * sizeof(TStaticRecord) + kNameAt, answer.data() + kAnswerHeader + i * kAnswerRecord,
                    kAnswerRecord);
    // A new file, as the market's files are.
    std::remove(path.c_str());
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(block.data(), 1, block.size(), out);
        std::fclose(out);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Resident memory: the high-water mark is set back to what is resident now,
// so that after a step it tells how far the step went above it.
size_t ResidentKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return size_t(std::strtoull(line.c_str() + std::strlen(field), nullptr, 10));
    return 0;
}
size_t ResetHighWater()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return ResidentKB("VmRSS:");
}

// Arg 1: the market is new to the process and to the data folder, as at a
// folder's first start; else it is initialised again in place.
void BM_InitialiseMarket(benchmark::State& state)
{
    BenchFolders folders;
    const size_t count = size_t(state.range(0));
    const bool fresh = state.range(1) != 0;
    std::string answer = AnswerOf(int(count));
    CQuoteStore& store = CQuoteStore::GetInstance();
    size_t peakHeap = 0;
    size_t peakResidentKB = 0;
    double wall = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            store.Release();
            std::filesystem::remove_all(folders.Root() + "/data/01");
            state.ResumeTiming();
        }
        size_t before = g_live.load();
        g_peak = before;
        const size_t residentKB = ResetHighWater();
        const auto start = std::chrono::steady_clock::now();
        store.ApplyInitAnswer(answer.data(), answer.size());
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakHeap = std::max(peakHeap, g_peak.load() - before);
        const size_t highKB = ResidentKB("VmHWM:");
        peakResidentKB = std::max(peakResidentKB, highKB > residentKB ? highKB - residentKB : 0);
    }
    // Market.Dat and Stock.Dat with their headers, and Report.dat.
    const double fileBytes = double(CDataFile::kHeaderSize + sizeof(TMarketFileRecord) + CDataFile::kHeaderSize
                                    + count * (sizeof(TStaticRecord) + sizeof(TLiveReport)));
    std::vector<double> bare;
    for (int i = 0; i < kBarePasses; ++i)
        bare.push_back(BarePassSeconds(answer, count, folders.Root() + "/bare.dat"));
    std::sort(bare.begin(), bare.end());
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["securities"] = double(count);
    state.counters["peak_heap_MB"] = double(peakHeap) / kMB;
    state.counters["peak_resident_growth_MB"] = double(peakResidentKB) * 1024.0 / kMB;
    state.counters["peak_memory/file_bytes"] = std::max(double(peakHeap), double(peakResidentKB) * 1024.0) / fileBytes;
    state.counters["ratio_to_bare_pass"] = wall / double(state.iterations()) / bare[bare.size() / 2];
}
BENCHMARK(BM_InitialiseMarket)
    ->ArgNames({"securities", "new_market"})
    ->ArgsProduct({{5000, 20000, 65000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
