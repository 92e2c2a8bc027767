// A trade list of 10,000 rows of ten columns: filled, then sorted by a
// number column, as a heading click does.

#include <benchmark/benchmark.h>

#include "outside/brennic/SortListCtrl.h"

#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;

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

void BM_FillAndSortByNumber(benchmark::State& state)
{
    const auto rows = Rows();
    CWnd parent;
    parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, 0);
    std::vector<std::string> headings;
    for (int c = 0; c < kColumns; ++c)
        headings.push_back("列" + std::to_string(c));
    for (auto _ : state) {
        CSortListCtrl list;
        list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 780, 580}, &parent, 1);
        list.SetHeadings(headings.data(), kColumns);
        for (const auto& row : rows)
            list.AddItem(row);
        // By the price column, as a click on its heading does.
        list.SetSortColumn(4);
        list.SetSortingDir(1);
        list.ReSort();
        list.DestroyWindow();
    }
}
BENCHMARK(BM_FillAndSortByNumber)->Unit(benchmark::kMillisecond);

} // namespace
