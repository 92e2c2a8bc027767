// The trade lists' .xls export: 10,000 rows of ten columns, from the calls
// the list pages make to the renamed file on disk.

#include <benchmark/benchmark.h>

#include "outside/brennic/ExcelCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRows = 10000;

// The cells depend on the index alone, so each run exports the same data. Row 0 is order 100000 on
// CL1900 at 7000.50 with remark "-"; prices repeat after 500 rows, and six remarks in seven are
// empty.
std::vector<std::vector<std::string>> OrderRows()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(100000 + i);
        rows.push_back({n, "CL" + std::to_string(1900 + i % 12), i % 2 ? "买" : "卖", i % 3 ? "开仓" : "平仓",
                        std::to_string(7000 + i % 500) + ".50", std::to_string(1 + i % 20), "已成交",
                        "2026-12-16 09:" + std::to_string(10 + i % 50) + ":05", "OS" + n, i % 7 ? "" : "-"});
    }
    return rows;
}

void BM_ExportTenThousandRows(benchmark::State& state)
{
    const auto rows = OrderRows();
    const std::vector<std::string> headings = {"委托号", "合约", "买卖", "开平", "委托价", "委托量", "状态",
                                               "委托时间", "系统号", "备注"};
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/export-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/orders.xls";
    for (auto _ : state) {
        // Built inside the loop, so each iteration pays for a whole export, from the empty object
        // to Commit, to the same path.
        CExcelCtrl excel(path, "导出查询表格信息", true);
        excel.BeginTransaction();
        excel.AddHeaders(headings, false);
        for (const auto& r : rows)
            excel.AddRow(r, 0, false);
        if (!excel.Commit())
            state.SkipWithError("export failed");
    }
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_ExportTenThousandRows)->Unit(benchmark::kMillisecond);

} // namespace
