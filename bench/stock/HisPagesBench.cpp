// The history deals page over a HisMatch answer of 20,000 rows: the answer
// parsed, sorted newest first and listed (item count set, one screen of
// cells formatted), and each of the two summaries of it.

#include <benchmark/benchmark.h>

#include "engine/TradeAccount.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/stock/JyStockQueryHisDealWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/QueryHisDealRequest.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kRows = 20000;
// Rows of one screen of the list.
constexpr int kScreenRows = 40;

std::string HisMatchAnswer()
{
    std::string rows;
    // A row comes to under 300 bytes, so 320 a row holds the whole list without the string growing
    // again.
    rows.reserve(size_t(kRows) * 320);
    for (int i = 0; i < kRows; ++i) {
        // Thirty days, the rows in no order of time.
        char time[32];
        // 7919 and 20000 share no factor, so k takes each value from 0 to 19999 once. Row 1 gets k
        // = 7919 and the time 20240330115911. The parts of the time together repeat only after
        // 25200 values of k, so no two rows share a time.
        const int k = int((i * 7919LL) % kRows);
        std::snprintf(time, sizeof time, "202403%02d%02d%02d%02d", 1 + k % 30, 9 + k % 7, k % 60, (k / 60) % 60);
        const bool hk = i % 3 == 0;
        if (i)
            rows += ',';
        // The amount is the quantity at 10.50, so the two must change together: row 4 has a
        // quantity of 500 and an amount of 5250.00.
        rows += "{\"ClientNo\":\"bench\",\"MatchID\":\"" + std::to_string(i) + "\",\"MatchQty\":\"" +
                std::to_string(100 * (1 + i % 9)) + "\",\"Market\":\"" + (hk ? "hk" : "sz") +
                "\",\"OrderNo\":\"O" + std::to_string(i / 2) + "\",\"Currency\":\"" + (hk ? "HKD" : "CNY") +
                "\",\"OrderSide\":\"" + (i % 2 ? "Sell" : "Buy") + "\",\"StockCode\":\"" +
                std::to_string(600000 + i % 400) + "\",\"StockName\":\"浦发银行\",\"MatchTime\":\"" + time +
                "\",\"MatchPrice\":\"10.50\",\"TradeFee\":\"1.20\",\"TradeAmount\":\"" +
                std::to_string(1050 * (1 + i % 9)) + ".00\"}";
    }
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}

// The page as the view creates it.
struct DealsPage {
    CTradeAccount account{CTradeAccount::EType(5), CTradeAccount::ECashType(1), "bench"};
    // The parent is declared before the page, so the page is destroyed first and doesn't outlive
    // the window it is a child of.
    CWnd parent;
    mirrel::CJyStockQueryHisDealWnd page;
    bool ready = false;

    DealsPage()
    {
        mirrel::CMirrelView::RegisterTemplates();
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 900, 600}, nullptr, 0);
        page.m_account = account;
        // Create looks its template up through the current resource handle, which is shared state:
        // it points at the stock module only for this call and is put back whether or not Create
        // succeeds.
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(mirrel::CMirrel::kModuleName));
        ready = page.Create(mirrel::CJyStockQueryHisDealWnd::IDD, &parent) != FALSE;
        AfxSetResourceHandle(before);
        page.MoveWindow(0, 0, 880, 580, TRUE);
    }
    // The answer read by a request and handed to the page, then one screen
    // of cells.
    size_t Answer(const std::string& text)
    {
        // The request is ended by Release, not delete, and only after the page has been handed it.
        auto* request = new mirrel::CQueryHisDealRequest();
        request->m_account = account;
        // _OnResponse takes a writable buffer, so it gets a copy and the caller's text stays fit
        // for the next iteration.
        std::string copy = text;
        request->_OnResponse(copy.data(), int(copy.size()));
        page.OnResponse(request);
        request->Release();
        return Screen();
    }
    size_t Screen()
    {
        // The summed length gives the caller a result that depends on the cells, so their
        // formatting can't be optimised away.
        size_t bytes = 0;
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < page.GetList().GetColumnCount(); ++column)
                bytes += page.CellText(row, column).size();
        return bytes;
    }
};

void BM_HisMatchAnswerListed(benchmark::State& state)
{
    DealsPage deals;
    if (!deals.ready) {
        state.SkipWithError("no page");
        return;
    }
    const std::string answer = HisMatchAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(deals.Answer(answer));
    state.counters["rows"] = deals.page.GetList().GetItemCount();
}
BENCHMARK(BM_HisMatchAnswerListed)->Unit(benchmark::kMillisecond);

void Summary(benchmark::State& state, int mode)
{
    DealsPage deals;
    if (!deals.ready) {
        state.SkipWithError("no page");
        return;
    }
    // The answer goes in once, untimed; an iteration then covers ShowSummary and one screen of
    // cells.
    deals.Answer(HisMatchAnswer());
    for (auto _ : state) {
        deals.page.ShowSummary(mode);
        benchmark::DoNotOptimize(deals.Screen());
    }
    state.counters["rows"] = deals.page.GetList().GetItemCount();
}

void BM_HisMatchSummaryByStock(benchmark::State& state) { Summary(state, 1); }
BENCHMARK(BM_HisMatchSummaryByStock)->Unit(benchmark::kMillisecond);

void BM_HisMatchSummaryByDay(benchmark::State& state) { Summary(state, 2); }
BENCHMARK(BM_HisMatchSummaryByDay)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
void BM_HisMatchParseOnly(benchmark::State& state)
{
    const std::string answer = HisMatchAnswer();
    for (auto _ : state) {
        // The same request and copy as in DealsPage::Answer but no page, so the gap between this
        // time and that of BM_HisMatchAnswerListed is what the page and its cells cost.
        auto* request = new mirrel::CQueryHisDealRequest();
        std::string copy = answer;
        request->_OnResponse(copy.data(), int(copy.size()));
        benchmark::DoNotOptimize(request->rows.size());
        request->Release();
    }
}
BENCHMARK(BM_HisMatchParseOnly)->Unit(benchmark::kMillisecond);
} // namespace
