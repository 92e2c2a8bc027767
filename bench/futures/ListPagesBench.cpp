// The trade page's lists over a large account: the positions window's
// refresh (rows, column sizing, the quote subscription; with the ratio to a
// bare pass that only makes the cells' texts), today's orders' refresh
// (copy, sort, filter and the first screen of cells) and a quote answer
// that moves the last price of a tenth of the positions.

#include <benchmark/benchmark.h>

#include "engine/QuoteRequest.h"
#include "engine/RequestProcessor.h"
#include "engine/QuoteStore.h"
#include "engine/Stock.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "tests/support/MarketInitAnswer.h"
#include "tests/support/ProgramHome.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/JyFuturesPositionWnd.h"
#include "trade/futures/JyFuturesQueryOrderWnd.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace futures;

namespace {

constexpr int kPositions = 5000;
constexpr int kOrders = 5000;
constexpr int kMoved = 500;       // positions whose price a quote answer moves
constexpr int kScreenRows = 40;   // rows a list shows at once
// With 5,000 positions this makes 50 commodities.
constexpr int kContractsPerCommodity = 100; // the two digits of a short code
constexpr uint8_t kNewYork = 103; // where "CL…" commodities are quoted
// Bare passes timed for the median the ratio is taken against.
constexpr int kBarePasses = 5;

// Keeps the subscriptions, as the quote connection does, without answering.
class HoldingQuoteServer : public CRequestProcessor {
public:
    // Gives back the references still held from OnCommitRequest.
    ~HoldingQuoteServer() override
    {
        for (CRequest* request : pending)
            request->Release();
    }
    // Takes quote requests only and returns 0 for other kinds. The reference added here keeps the
    // request alive while it is in the list; cancelling or the destructor releases it.
    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != QUOTE_REQUEST_KIND)
            return 0;
        request->AddRef();
        pending.push_back(request);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    void OnCancelRequest(CRequestDelegate*) override {}
    // An unknown id changes nothing.
    void OnCancelRequest(int id) override
    {
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if ((*it)->GetID() == id) {
                (*it)->Release();
                // Erasing invalidates the iterator, so the loop must end here.
                pending.erase(it);
                return;
            }
    }
    int Create() override { return 1; }
    std::vector<CRequest*> pending;
};

// One commodity per hundred positions, with two letters counting in base 26: position 1234 gives c
// = 12 and "CLAM", position 2705 gives c = 27 and "CLBB". The letters last for 676 commodities;
// beyond that they would leave A to Z.
std::string Commodity(int i)
{
    const int c = i / kContractsPerCommodity;
    return std::string("CL") + char('A' + c / 26) + char('A' + c % 26);
}

// The last two digits of the index follow "27": position 1234 gives "2734". Together with
// Commodity this identifies each position uniquely.
std::string Contract(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "27%02d", i % kContractsPerCommodity);
    return text;
}

// The comma depends on the text so far being empty, so a first row must not be an empty string.
std::string List(const std::vector<std::string>& rows)
{
    std::string list;
    for (const std::string& row : rows)
        list += (list.empty() ? "" : ",") + row;
    return "{\"errno\":0,\"message\":\"\",\"body\":{\"list\":[" + list + "]}}";
}

// A process-wide set-up: the quote store with every position's contract,
// the account's cache with the positions and orders, a frame for the windows.
struct World {
    ProgramHome home;
    HoldingQuoteServer quotes;
    CTradeAccount account {CTradeAccount::EType(6), CTradeAccount::ECashType(1), "BENCH1"};
    CWnd frame;
    std::vector<CStock> stocks;

    World()
    {
        const std::string data = home.File("data") + "/";
        mkdir(data.c_str(), 0755);
        CQuoteStore::GetInstance().SetFolders(data, home.File("config") + "/");
        MarketInitAnswer market;
        market.market = kNewYork;
        market.name = "纽约期货";
        market.AddStockExchangeDay();
        std::vector<std::string> holds, contracts;
        for (int i = 0; i < kPositions; ++i) {
            // Drops the "27" to form the short code: CLAM and 2734 become CLAM34. The market's
            // stocks, the holds and the stocks vector must agree on this form for a position to
            // find its price.
            const std::string code = Commodity(i) + Contract(i).substr(2);
            market.stocks.push_back({code, code, 0x0600, 2, 0, 1, 0, 0});
            holds.push_back("{\"CommodityNo\":\"" + Commodity(i) + "\",\"ContractNo\":\"" + Contract(i) +
                            "\",\"Direct\":\"" + (i % 2 ? "S" : "B") +
                            "\",\"TradeVol\":\"3\",\"TradePrice\":\"60.25\",\"FrozenVol\":\"1\",\"Deposit\":\"1200\","
                            "\"Decimal\":\"2\",\"Name\":\"美原油\"}");
            // One contract entry per commodity, added at the first of its hundred positions.
            if (i % kContractsPerCommodity == 0)
                contracts.push_back("\"" + Commodity(i) + ":1000:美原油\"");
        }
        std::string bytes = market.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        // Made after the market's answer has been applied, and in the order of the positions, so
        // Price can use a position's number as the index.
        for (int i = 0; i < kPositions; ++i)
            stocks.emplace_back(kNewYork, Commodity(i) + Contract(i).substr(2));

        std::vector<std::string> orders;
        for (int i = 0; i < kOrders; ++i) {
            char time[32];
            // One order per second from 09:00:00; number 4999 gets 10:23:19. The times rise with
            // the index, so the sort is handed rows already in time order.
            std::snprintf(time, sizeof time, "2026-12-16 %02d:%02d:%02d", 9 + i / 3600 % 6, i / 60 % 60, i % 60);
            orders.push_back("{\"CommodityNo\":\"CL\",\"ContractNo\":\"2701\",\"OrderType\":\"2\",\"Direct\":\"B\","
                             "\"Offset\":\"O\",\"OrderPrice\":\"60.55\",\"OrderVol\":\"3\",\"OrderId\":\"ORD" +
                             std::to_string(i) + "\",\"SystemNo\":\"SYS" + std::to_string(i) +
                             "\",\"InsertDateTime\":\"" + time + "\",\"OrderState\":\"" + std::to_string(1 + i % 6) +
                             "\",\"MatchVol\":\"1\",\"Remark\":\"备注\",\"ErrorText\":\"\",\"Name\":\"美原油\"}");
        }
        // Made without an owner, as nothing here listens for notifications. Windows and BarePass
        // reach this cache through the same account.
        CHalvaneCache* cache =
            CHalvaneCache::GetCache(CHalvaneCache::GetCacheList(), account, nullptr, TFlavour::Futures());
        std::string answer = "{\"errno\":0,\"message\":\"\",\"body\":{\"x\":[";
        for (size_t i = 0; i < contracts.size(); ++i)
            answer += (i ? "," : "") + contracts[i];
        cache->LoadContracts(answer + "]}}");
        cache->LoadHolds(List(holds));
        cache->LoadOrders(List(orders));
        frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 1000, 600), nullptr, 0);
        frame.ShowWindow(SW_SHOW);
    }
    // Makes a visible window of the frame's size. The account is set before CreateView, so the
    // view is never built without one. Callers destroy the window themselves when done.
    template <class Window>
    std::unique_ptr<Window> Make()
    {
        auto window = std::make_unique<Window>(TFlavour::Futures());
        window->m_account = account;
        window->CreateView(&frame);
        window->MoveWindow(0, 0, 1000, 600, TRUE);
        window->ShowWindow(SW_SHOW);
        return window;
    }
    // Changes the stock's data directly and tells no window; the caller does that through OnReply.
    // The report starts zeroed, so fields other than last and minStep are passed as zero.
    void Price(int i, float last)
    {
        SStockReport report {};
        report.last = last;
        report.minStep = 0.01f;
        stocks[size_t(i)].GetImpl()->ApplyReport(report);
    }
};

// Kept to the end of the process: the window layer goes first.
World& TheWorld()
{
    // Built on the first call, not during static initialisation, and shared by the three
    // benchmarks, so prices moved by one remain for the next.
    static World* world = new World;
    return *world;
}

// Seconds of a bare pass over the same positions: each one's cells made as
// texts into a table, nothing shown.
double BarePass(const CTradeAccount& account)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<THoldRecord> holds;
    // The copy out of the cache is part of the timed pass. The account's cache must exist already,
    // since the result of Find is used directly.
    CHalvaneCache::Find(CHalvaneCache::GetCacheList(), account)->GetHoldList(holds);
    std::vector<std::vector<std::string>> table;
    table.reserve(holds.size());
    char text[64];
    for (const THoldRecord& h : holds) {
        std::vector<std::string> cells {h.CommodityNo + h.ContractNo, h.Direct, "-"};
        std::snprintf(text, sizeof text, "%d", h.TradeVol);
        cells.emplace_back(text);
        // Volume not frozen: 3 held and 1 frozen gives "2".
        std::snprintf(text, sizeof text, "%d", h.TradeVol - h.FrozenVol);
        cells.emplace_back(text);
        // The buffer is reused for the price, 60.25 with two decimals, and is copied into the
        // cells before the next row overwrites it.
        std::snprintf(text, sizeof text, "%.*f", h.Decimals, h.TradePrice);
        cells.insert(cells.end(), {"", "", text, "", "", "", "", h.Name});
        table.push_back(std::move(cells));
    }
    benchmark::DoNotOptimize(table.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps its own clock beside the library's because the ratio needs the mean refresh time as a
// number. The window is created and destroyed outside the timing.
void BM_PositionsRefresh5000(benchmark::State& state)
{
    World& world = TheWorld();
    auto window = world.Make<CJyFuturesPositionWnd>();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->Refresh();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(window->List().GetItemCount());
    }
    state.counters["rows"] = window->List().GetItemCount();
    std::vector<double> bare;
    for (int i = 0; i < kBarePasses; ++i)
        bare.push_back(BarePass(world.account));
    std::sort(bare.begin(), bare.end());
    // Mean refresh over median bare pass: 3 refreshes in 0.06 s against a median of 0.004 s give
    // 0.02 / 0.004 = 5. With five sorted passes the median is index 2, so one slow pass does not
    // shift it.
    state.counters["ratio_to_bare_pass"] = wall / double(state.iterations()) / bare[bare.size() / 2];
    window->DestroyWindow();
}
BENCHMARK(BM_PositionsRefresh5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OrdersRefresh5000(benchmark::State& state)
{
    World& world = TheWorld();
    auto window = world.Make<CJyFuturesQueryOrderWnd>();
    // Ticked before the loop, so each refresh has to filter as well as copy and sort.
    window->CancellableBox().SetCheck(BST_CHECKED);
    for (auto _ : state) {
        window->Refresh();
        size_t text = 0;
        // Asks for the cells of one screen only, as painting would; the summed lengths keep the
        // texts from being optimised away.
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < window->ColumnCount(); ++column)
                text += window->CellText(row, column).size();
        benchmark::DoNotOptimize(text);
    }
    // Rows left after the filter, to be read against the 5,000 loaded.
    state.counters["shown"] = double(window->Shown().size());
    window->DestroyWindow();
}
BENCHMARK(BM_OrdersRefresh5000)->Unit(benchmark::kMillisecond);

void BM_QuoteMoves500Of5000(benchmark::State& state)
{
    World& world = TheWorld();
    auto window = world.Make<CJyFuturesPositionWnd>();
    // Makes the subscription that the timed replies refer to; the newest pending request is taken
    // to be that one.
    window->Refresh();
    if (world.quotes.pending.empty()) {
        state.SkipWithError("no subscription");
        return;
    }
    CRequest* subscription = world.quotes.pending.back();
    float last = 60;
    for (auto _ : state) {
        state.PauseTiming();
        // Alternates 61 and 60, so each iteration brings a real change. Comparing floats for
        // equality works here because both values are exact.
        last = last == 60 ? 61 : 60;
        // Steps by 5000 / 500 = 10, touching positions 0, 10, up to 4990, so the moved rows are
        // spread over the whole list.
        for (int i = 0; i < kMoved; ++i)
            world.Price(i * (kPositions / kMoved), last);
        state.ResumeTiming();
        // Only the window's handling of the reply is timed; the prices were already set during the
        // pause.
        window->OnReply(subscription);
    }
    window->DestroyWindow();
}
BENCHMARK(BM_QuoteMoves500Of5000)->Unit(benchmark::kMillisecond);

} // namespace
