// The securities plug-in's history pages over 20,000 rows: a HisOrder
// answer parsed and listed (rows taken, item count set, one screen of cells
// formatted), a column sort of those rows, and the merge of 20,000 deals.
// Targets: 150 ms, 30 ms and 50 ms.

#include <benchmark/benchmark.h>

#include "platform/qt/DialogTemplates.h"
#include "trade/hkstock/JyStockQueryHisWnd.h"
#include "trade/hkstock/QueryHisDealRequest.h"
#include "trade/hkstock/QueryHisOrderRequest.h"
#include "trade/hkstock/Sablon.h"
#include "trade/hkstock/SablonTemplates.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int kRows = 20000;
// About a screenful of a list.
constexpr int kScreenRows = 40;

// Wraps comma-separated row objects in the reply envelope that both generators share. An empty
// string gives an empty list, which is still well-formed JSON.
std::string Answer(std::string rows)
{
    return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[" + rows + "]}}";
}

// Builds the order reply from the row index alone, so each run parses the same bytes. Row 1 comes
// out as order H000001 at 20261202100107, code 00001, Sell, price 42.013, quantity 200, filled 100
// and commission 1.25. Codes repeat every 800 rows, so each code has 25 orders.
std::string OrdersAnswer()
{
    std::string rows;
    // A row has to fit here with its terminator. snprintf would cut a longer one short, losing its
    // closing brace and spoiling the JSON of the whole answer, so enlarge this when adding fields.
    char row[1024];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(row, sizeof row,
                      "%s{\"OrderID\":\"H%06d\",\"AccountID\":\"H20001\",\"DateTime\":\"202612%02d%02d%02d%02d\","
                      "\"Market\":\"hk\",\"StockCode\":\"%05d\",\"StockName\":\"腾讯控股\",\"OrderSide\":\"%s\","
                      "\"OrderPrice\":\"%d.%03d\",\"OrderQty\":\"%d\",\"FilledQty\":\"%d\",\"OSQty\":\"0\","
                      "\"OrderStatus\":\"5\",\"HostMessage\":\"\",\"NetAmount\":\"0\",\"CorrBroker\":\"\","
                      "\"OrderType\":\"LO\",\"HKExShortSell\":\"N\",\"AveragePrice\":\"10.000\",\"CCY\":\"HKD\","
                      "\"ClientReferenceID\":\"\",\"DepositCharge\":\"0.50\",\"Otherfees\":\"1.00\","
                      "\"CommissionCharge\":\"%d.25\",\"OrderisCancel\":\"1\",\"NewPrice\":\"10\",\"NewQty\":\"100\","
                      "\"TransferFee\":\"0\",\"TotalFilledQty\":\"100\",\"OrderChannel\":\"Internet\","
                      "\"GroupID\":\"\",\"SettlementCCY\":\"HKD\"}",
                      i ? "," : "", i, 1 + i % 28, 9 + i % 7, i % 60, (i * 7) % 60, i % 800,
                      i % 2 ? "Sell" : "Buy", 5 + (i * 37) % 500, (i * 13) % 1000, 100 * (1 + i % 50),
                      100 * (i % 7), i % 9);
        rows += row;
    }
    return Answer(rows);
}

// Deals made the same way: row 4 is order H000004, code 00004, Buy, price 9.052, quantity 500 and
// reference T4. OrderID and TradeReference are unique to a row, while code and side repeat, so the
// number of groups a merge yields depends on which fields it compares. Code and side alone would
// give 1,600.
std::string DealsAnswer()
{
    std::string rows;
    char row[512];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(row, sizeof row,
                      "%s{\"Market\":\"hk\",\"OrderID\":\"H%06d\",\"TransactionAmount\":\"0\",\"Time\":\"20261201%06d\","
                      "\"StockCode\":\"%05d\",\"StockName\":\"腾讯控股\",\"Side\":\"%s\",\"Price\":\"%d.%03d\","
                      "\"FilledQuantity\":\"%d\",\"SettlementDate\":\"20261203\",\"Currency\":\"HKD\","
                      "\"TradeReference\":\"T%d\"}",
                      i ? "," : "", i, i, i % 800, i % 3 ? "Buy" : "Sell", 5 + i % 500, (i * 13) % 1000,
                      100 * (1 + i % 20), i);
        rows += row;
    }
    return Answer(rows);
}

// A page as the view makes it, whose answers the benchmark hands in.
template <class Page>
struct BenchPage : Page {
    using sablon::CJyStockListPage::Apply;
    using Page::OnMerge;
};

// Gives the page an account, creates it as a child of `parent` and sizes it to fill the parent. On
// false the caller must skip the benchmark. Callers declare the parent before the page, so the
// page is destroyed first.
template <class Page>
bool Make(CWnd& parent, Page& page)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so this registration is repeated within one process.
    sablon::CSablonTemplates::Register();
    parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 1200, 700}, nullptr, 0);
    // Set ahead of Create, so that start-up code of the page that reads the account finds it.
    page.m_account = CTradeAccount(CTradeAccount::EType(2), CTradeAccount::ECashType(1), "H20001");
    HINSTANCE before = AfxGetResourceHandle();
    // The dialog template is looked up through the current resource handle, so the plug-in's
    // module has to be current during Create. The result is kept in `made` so that the old handle
    // is put back whether or not creation worked.
    AfxSetResourceHandle(CDialogTemplates::RegisterModule(sablon::CSablon::kModuleName));
    const bool made = page.Create(Page::IDD, &parent) != FALSE;
    AfxSetResourceHandle(before);
    if (made)
        page.MoveWindow(0, 0, 1200, 700, TRUE);
    return made;
}

// Formats 40 rows of 17 columns, 680 cells. The byte total depends on each text, so passing it to
// DoNotOptimize keeps the formatting from being dropped as unused work.
template <class Page>
size_t FormatScreen(const Page& page)
{
    size_t bytes = 0;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < 17; ++c)
            bytes += page.CellText(r, c).size();
    return bytes;
}

void BM_HkHisOrderAnswerListed(benchmark::State& state)
{
    CWnd parent;
    BenchPage<sablon::CJyStockQueryHisOrderWnd> page;
    if (!Make(parent, page)) {
        state.SkipWithError("no page");
        return;
    }
    const std::string answer = OrdersAnswer();
    for (auto _ : state) {
        // Each pass parses its own copy, so nothing a parse does to the buffer can reach the next
        // pass. The copy and the request's allocation are inside the measured time.
        std::string text = answer;
        auto* request = new sablon::CQueryHisOrderRequest;
        request->_OnResponse(text.data(), int(text.size()));
        page.Apply(*request);
        benchmark::DoNotOptimize(FormatScreen(page));
        request->Release();
    }
    // The page is reused by all passes, so 20,000 here also shows that Apply replaces the earlier
    // rows. If it added to them, the count would grow with the number of passes.
    state.counters["rows"] = page.List().GetItemCount();
}
BENCHMARK(BM_HkHisOrderAnswerListed)->Unit(benchmark::kMillisecond);

// The page's own share of the above: the rows of an answer already read
// taken, completed and listed.
void BM_HkHisOrderRowsListed(benchmark::State& state)
{
    CWnd parent;
    BenchPage<sablon::CJyStockQueryHisOrderWnd> page;
    if (!Make(parent, page)) {
        state.SkipWithError("no page");
        return;
    }
    std::string answer = OrdersAnswer();
    // Parsed once, outside the loop, and kept as the master copy of the rows.
    auto* read = new sablon::CQueryHisOrderRequest;
    read->_OnResponse(answer.data(), int(answer.size()));
    auto* request = new sablon::CQueryHisOrderRequest;
    for (auto _ : state) {
        state.PauseTiming();
        // Apply may take the rows out of the request, so they are refilled before each call. The
        // timer is paused because copying 20,000 rows is not the page's work.
        request->m_rows = read->m_rows;
        state.ResumeTiming();
        page.Apply(*request);
        benchmark::DoNotOptimize(FormatScreen(page));
    }
    read->Release();
    request->Release();
    state.counters["rows"] = page.List().GetItemCount();
}
BENCHMARK(BM_HkHisOrderRowsListed)->Unit(benchmark::kMillisecond);

void BM_HkHisOrderColumnSort(benchmark::State& state)
{
    CWnd parent;
    BenchPage<sablon::CJyStockQueryHisOrderWnd> page;
    if (!Make(parent, page)) {
        state.SkipWithError("no page");
        return;
    }
    std::string answer = OrdersAnswer();
    auto* request = new sablon::CQueryHisOrderRequest;
    request->_OnResponse(answer.data(), int(answer.size()));
    // Listed once before the loop, so only the clicks and the screen of cells are timed.
    page.Apply(*request);
    request->Release();
    // 委托价格, 未成交, 证券代码, 交易手续费 and 讯息 in turn: numbers, a text
    // field and a shown text.
    const int columns[] = {5, 9, 1, 11, 16};
    size_t next = 0;
    for (auto _ : state) {
        // Passes 0 to 4 click columns 5, 9, 1, 11 and 16, and pass 5 starts again at 5. No click
        // repeats the column before it, and each sort starts from the order the last one left. The
        // reported time is therefore a mean over the columns.
        page.OnColumnClick(columns[next++ % std::size(columns)]);
        benchmark::DoNotOptimize(FormatScreen(page));
    }
    state.counters["rows"] = page.Shown().Count();
}
BENCHMARK(BM_HkHisOrderColumnSort)->Unit(benchmark::kMillisecond);

void BM_HkHisDealMerge(benchmark::State& state)
{
    CWnd parent;
    BenchPage<sablon::CJyStockQueryHisDealWnd> page;
    if (!Make(parent, page)) {
        state.SkipWithError("no page");
        return;
    }
    std::string answer = DealsAnswer();
    auto* request = new sablon::CQueryHisDealRequest;
    request->_OnResponse(answer.data(), int(answer.size()));
    page.Apply(*request);
    request->Release();
    // The cast leaves a null pointer null, so the check below still catches a missing control.
    CButton* box = static_cast<CButton*>(page.GetDlgItem(sablon::CJyStockQueryHisWnd::IDC_MERGE));
    if (!box) {
        state.SkipWithError("no merge box");
        return;
    }
    // Ticked once and left so: every timed OnMerge call runs with the box checked.
    box->SetCheck(BST_CHECKED);
    for (auto _ : state)
        page.OnMerge();
    // Rows shown after the last merge, reported for the reader and not compared with an expected
    // number.
    state.counters["groups"] = page.Shown().Count();
}
BENCHMARK(BM_HkHisDealMerge)->Unit(benchmark::kMillisecond);

} // namespace

