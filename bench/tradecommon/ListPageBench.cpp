// The stock orders page over 10,000 cached orders: a refill (copy, sort
// newest first, item count of the virtual list) and the export of every
// shown row to .xls, cells made on demand as the page makes them.

#include <benchmark/benchmark.h>

#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/common/ListModel.h"

#include "outside/brennic/SortListCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOrders = 10000;
// Must match Cell, which has a text for columns 0 to 16.
constexpr int kColumns = 17;

// The fields of a cached stock order the page shows.
struct Order {
    std::string market, code, name, orderType, errorText, remark, orderNo, currency, side, insertTime, status;
    int osQty = 0, orderQty = 0, matchQty = 0;
    double orderPrice = 0, matchPrice = 0;
    std::string priceFormat;
};

std::vector<Order> CachedOrders()
{
    std::vector<Order> orders;
    orders.reserve(kOrders);
    for (int i = 0; i < kOrders; ++i) {
        Order o;
        o.market = i % 3 ? "sz" : "hk";
        o.code = std::to_string(600000 + i % 800);
        o.name = "浦发银行";
        o.orderType = "限价盘";
        o.orderNo = "OS" + std::to_string(2026121700000 + i);
        o.currency = "CNY";
        o.side = i % 2 ? "1" : "2";
        // Times in the cache's order are not sorted: pushes come late.
        char time[32];
        // The three parts repeat every 60 orders, so the 10,000 rows share 60 distinct times and
        // the sort meets many equal keys. Order 1 gets 20261217101301.
        std::snprintf(time, sizeof time, "20261217%02d%02d%02d", 9 + (i * 7) % 6, (i * 13) % 60, i % 60);
        o.insertTime = time;
        o.status = "2";
        o.orderQty = 100 * (1 + i % 10);
        // Half is matched and the rest outstanding, so the parts add up to the quantity: order 2
        // has 300, 150 and 150.
        o.matchQty = o.orderQty / 2;
        o.osQty = o.orderQty - o.matchQty;
        o.orderPrice = 10 + (i % 100) / 100.0;
        o.matchPrice = o.orderPrice;
        o.priceFormat = o.market == "hk" ? "%.3f" : "%.2f";
        orders.push_back(o);
    }
    return orders;
}

// Makes the text of one cell. Column 6 can be a fixed text because CachedOrders half-fills every
// order; the default branch serves column 16 and whatever lies beyond.
std::string Cell(const Order& o, int column)
{
    switch (column) {
    // Drops the eight digits of the date: 20261217101301 shows as 101301. substr throws on a time
    // shorter than eight characters.
    case 0: return o.insertTime.substr(8);
    case 1: return o.code;
    case 2: return o.name;
    case 3: return o.side == "1" ? "证券买入" : "证券卖出";
    case 4: return o.orderType;
    case 5: return std::to_string(o.orderQty);
    case 6: return "部分成交";
    case 7: return tradecommon::FormatPrice(o.priceFormat, o.orderPrice);
    case 8: return std::to_string(o.matchQty);
    case 9: return tradecommon::FormatAmount(o.matchQty * o.matchPrice);
    case 10: return tradecommon::FormatPrice(o.priceFormat, o.matchPrice);
    case 11: return std::to_string(o.osQty);
    case 12: return o.market == "hk" ? "港股" : "深股通";
    case 13: return o.orderNo;
    case 14: return "88001234";
    case 15: return "人民币";
    // A remark goes in brackets before the error text. Both are empty in these orders, so the cell
    // is too.
    default: return o.remark.empty() ? o.errorText : "[" + o.remark + "] " + o.errorText;
    }
}

// The page: a virtual list whose cells come from the model.
class OrdersPage : public CWnd {
public:
    tradecommon::CListModel<Order> model;
    CSortListCtrl list;

    OrdersPage()
    {
        CreateEx(0, nullptr, "orders", WS_POPUP, RECT{0, 0, 900, 600}, nullptr, 0);
        // LVS_OWNERDATA makes the list hold no text: it asks its parent, this window, by
        // LVN_GETDISPINFO, and OnNotify answers. The parent must therefore exist before the list
        // is created.
        list.Create(LVS_REPORT | LVS_OWNERDATA | WS_VISIBLE, RECT{0, 0, 880, 580}, this, 2012);
        std::vector<std::string> headings;
        for (int c = 0; c < kColumns; ++c)
            headings.push_back("列" + std::to_string(c));
        list.SetHeadings(headings.data(), kColumns);
        list.SetDefaultSort(0);
    }
    void Refill(const std::vector<Order>& cache)
    {
        // The model is filled before the count is set, so that a row the list asks for is there.
        // The declared return type keeps the key a reference; without it the lambda would copy the
        // string at each call.
        model.FillNewestFirst(cache, [](const Order& o) -> const std::string& { return o.insertTime; });
        list.SetItemCount(model.RowCount());
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            // A row the model has no record for gets the result -1 and no text.
            const Order* order = model.Record(info->item.iItem);
            if (!order) {
                *result = -1;
                return TRUE;
            }
            // Text is wanted only when the mask says so. It is copied into the list's own buffer
            // because Cell returns a temporary that is gone after this statement.
            if (info->item.mask & LVIF_TEXT)
                tradecommon::CopyCellText(Cell(*order, info->item.iSubItem), info->item.pszText,
                                          info->item.cchTextMax);
        }
        *result = 0;
        return TRUE;
    }
};

void BM_OrdersPageRefill(benchmark::State& state)
{
    const std::vector<Order> cache = CachedOrders();
    OrdersPage page;
    for (auto _ : state) {
        page.Refill(cache);
        benchmark::DoNotOptimize(page.list.GetItemCount());
    }
}
BENCHMARK(BM_OrdersPageRefill)->Unit(benchmark::kMillisecond);

void BM_OrdersPageExport(benchmark::State& state)
{
    OrdersPage page;
    page.Refill(CachedOrders());
    char folder[] = "/tmp/orders-export-bench-XXXXXX";
    // mkdtemp writes the final name over the X's, so folder is a writable array and the path is
    // built only afterwards.
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/orders.xls";
    for (auto _ : state) {
        // FromList runs inside the loop, so making the cells is timed together with the writing.
        // Each pass writes to the same path.
        if (!tradecommon::CListExport::WriteXls(path, tradecommon::CListExport::FromList(page.list))) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    // The file goes first, as rmdir removes only an empty folder. A failed export comes through
    // here too.
    std::remove(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_OrdersPageExport)->Unit(benchmark::kMillisecond);

// The cells read through the list control alone, without the file.
void BM_OrdersPageReadCells(benchmark::State& state)
{
    OrdersPage page;
    page.Refill(CachedOrders());
    std::vector<std::string> cells;
    for (auto _ : state) {
        // The table makes a row's cells when cellsOf is called, so the loop must visit the rows
        // for the reading to be timed.
        const auto table = tradecommon::CListExport::FromList(page.list);
        for (int row = 0; row < table.rows; ++row)
            table.cellsOf(row, cells);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_OrdersPageReadCells)->Unit(benchmark::kMillisecond);

} // namespace
