// The stock plug-in's 今日委托 page itself over an account cache of 10,000
// orders: one refill ("刷新通知" with the orders bit: copy, sort newest
// first, item count), and the export of its 10,000 rows to .xls.

#include <benchmark/benchmark.h>

#include "engine/Command.h"
#include "engine/TradeAccount.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/common/ListExport.h"
#include "trade/stock/JyStockQueryOrderWnd.h"
#include "trade/stock/Mirrel.h"
#include "trade/stock/MirrelView.h"
#include "trade/stock/StockCache.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kOrders = 10000;

// Only the code, order number and time vary from row to row; the quantities read 50 outstanding
// and 50 matched of 100 throughout.
std::string OrdersAnswer()
{
    std::string rows;
    for (int i = 0; i < kOrders; ++i) {
        char time[32];
        // The times jump about instead of rising, so the newest-first sort has work to do: order 5
        // gets 20261217140505 and order 6 gets 20261217091806.
        std::snprintf(time, sizeof time, "20261217%02d%02d%02d", 9 + (i * 7) % 6, (i * 13) % 60, i % 60);
        if (i)
            rows += ',';
        rows += "{\"Market\":\"sz\",\"StockCode\":\"" + std::to_string(600000 + i % 800)
            + "\",\"StockName\":\"浦发银行\",\"OSQty\":\"50\",\"OrderQty\":\"100\",\"MatchQty\":\"50\",\"StreamId\":\"1\","
              "\"OrderNo\":\"OS" + std::to_string(100000 + i) + "\",\"OrderSide\":\"Buy\",\"OrderType\":\"LO\","
              "\"OrderStatus\":\"2\",\"OrderPrice\":\"10.5\",\"MatchPrice\":\"10.5\",\"InsertTime\":\"" + time
            + "\",\"Currency\":\"CNY\"}";
    }
    return "{\"errno\":\"0\",\"message\":\"\",\"body\":{\"list\":[" + rows + "]}}";
}

// The page over the cache, created as the view creates it.
struct OrdersPage {
    CTradeAccount account{CTradeAccount::EType(5), CTradeAccount::ECashType(1), "bench"};
    // Declared before the page, so that the page, its child, is destroyed first.
    CWnd parent;
    mirrel::CJyStockQueryOrderWnd page;
    bool ready = false;

    OrdersPage()
    {
        mirrel::CMirrelView::RegisterTemplates();
        // The cache is filled for the same account the page is given below, which is what ties the
        // two together here. No owner is passed, so there is none to detach later.
        mirrel::CStockCache* cache =
            mirrel::CStockCache::GetCache(mirrel::CStockCache::GetCacheList(), account, nullptr);
        // A refused answer leaves ready false, and the benchmark skips instead of timing a page
        // without orders.
        if (!cache->ParseOrders(OrdersAnswer()))
            return;
        parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 900, 600}, nullptr, 0);
        page.m_account = account;
        // The module's handle is needed only while Create finds the template; the earlier one is
        // put back on either outcome.
        HINSTANCE before = AfxGetResourceHandle();
        AfxSetResourceHandle(CDialogTemplates::RegisterModule(mirrel::CMirrel::kModuleName));
        ready = page.Create(mirrel::CJyStockQueryOrderWnd::IDD, &parent) != FALSE;
        AfxSetResourceHandle(before);
    }
};

void BM_StockOrdersPageExport(benchmark::State& state)
{
    OrdersPage orders;
    if (!orders.ready) {
        state.SkipWithError("no page");
        return;
    }
    // Called once the page exists and before FromList reads its list.
    orders.page.StartUp();
    char folder[] = "/tmp/stock-export-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/orders.xls";
    // The table is taken from the list anew each time, so an iteration covers reading the cells as
    // well as writing the file.
    for (auto _ : state)
        if (!tradecommon::CListExport::WriteXls(path, tradecommon::CListExport::FromList(orders.page.GetList()))) {
            state.SkipWithError("the export failed");
            break;
        }
    // The file goes first: rmdir takes only an empty folder.
    std::remove(path.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_StockOrdersPageExport)->Unit(benchmark::kMillisecond);

void BM_StockOrdersPageRefill(benchmark::State& state)
{
    mirrel::CMirrelView::RegisterTemplates();
    const CTradeAccount account(CTradeAccount::EType(5), CTradeAccount::ECashType(1), "bench");
    mirrel::CStockCache* cache = mirrel::CStockCache::GetCache(mirrel::CStockCache::GetCacheList(), account, nullptr);
    // The cache is filled before the page is created and outside the loop, so parsing isn't timed.
    if (!cache->ParseOrders(OrdersAnswer())) {
        state.SkipWithError("the orders answer was refused");
        return;
    }
    CWnd parent;
    parent.CreateEx(0, nullptr, "bench", WS_POPUP, RECT{0, 0, 900, 600}, nullptr, 0);
    mirrel::CJyStockQueryOrderWnd page;
    page.m_account = account;
    HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(CDialogTemplates::RegisterModule(mirrel::CMirrel::kModuleName));
    page.Create(mirrel::CJyStockQueryOrderWnd::IDD, &parent);
    AfxSetResourceHandle(before);
    // The value 2 is the orders bit. One notice serves all iterations, so a pass times the page's
    // handling of it and nothing else.
    CCommand notice("刷新通知", CCmdVal("2"), "");
    for (auto _ : state)
        page.OnCommandEx(nullptr, &notice);
    // Shows how many orders the last refill listed.
    state.counters["rows"] = page.GetList().GetItemCount();
}
BENCHMARK(BM_StockOrdersPageRefill)->Unit(benchmark::kMillisecond);

} // namespace
