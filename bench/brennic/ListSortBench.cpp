// A trade list of 10,000 rows of ten columns: filled, then sorted by a
// number column, as a heading click does. Printed beside it: the ratio to a
// bare pass over the same rows (copied into a vector and put in the order
// the column's keys give), the least any list could do.

#include <benchmark/benchmark.h>

#include "outside/brennic/SortKey.h"
#include "outside/brennic/SortListCtrl.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;
// The price column.
constexpr int kSortColumn = 4;
// Bare passes timed for the median the ratio is taken against.
constexpr int kBarePasses = 5;

std::vector<std::vector<std::string>> Rows()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(100000 + (i * 7919) % kRows);
        rows.push_back({n, "CL" + std::to_string(1900 + i % 12), i % 2 ? "买" : "卖", i % 3 ? "开仓" : "平仓",
                        std::to_string(7000 + (i * 31) % 500) + ".50", std::to_string(1 + i % 20), "已成交",
                        "2026-12-16 09:" + std::to_string(10 + i % 50) + ":05", "OS" + n, i % 7 ? "" : "-"});
    }
    return rows;
}

// Seconds of the bare pass: the rows copied, then ordered by their keys.
double BarePass(const std::vector<std::vector<std::string>>& rows, int column)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> copy(rows.begin(), rows.end());
    std::vector<std::string> cells;
    cells.reserve(copy.size());
    for (const auto& row : copy)
        cells.push_back(row[size_t(column)]);
    std::vector<std::vector<std::string>> sorted;
    sorted.reserve(copy.size());
    for (int i : CSortKey::Order(cells, true))
        sorted.push_back(std::move(copy[size_t(i)]));
    benchmark::DoNotOptimize(sorted.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FillAndSortByNumber(benchmark::State& state)
{
    const auto rows = Rows();
    double wall = 0;
    CWnd parent;
    parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, 0);
    std::vector<std::string> headings;
    for (int c = 0; c < kColumns; ++c)
        headings.push_back("列" + std::to_string(c));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CSortListCtrl list;
        list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 780, 580}, &parent, 1);
        list.SetHeadings(headings.data(), kColumns);
        for (const auto& row : rows)
            list.AddItem(row);
        // By the price column, as a click on its heading does.
        list.SetSortColumn(kSortColumn);
        list.SetSortingDir(1);
        list.ReSort();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        list.DestroyWindow();
    }
    std::vector<double> bare;
    for (int i = 0; i < kBarePasses; ++i)
        bare.push_back(BarePass(rows, kSortColumn));
    std::sort(bare.begin(), bare.end());
    state.counters["ratio_to_bare_pass"] = wall / double(state.iterations()) / bare[bare.size() / 2];
}
BENCHMARK(BM_FillAndSortByNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
