// A burst of live reports over a listed market: 2,000 securities change,
// each report is applied to its security's live record, and the quote list
// redraws the rows in view (heading, six columns, field texts and colours)
// into a frame-sized off-screen image, as its paint does.

#include "bench/BenchHome.h"
#include "engine/Engine.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteStore.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/Style.h"
#include "outside/lumeth/QuoteListView.h"
#include "platform/core/Rect.h"
#include "platform/qt/DC.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/MarketInitAnswer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kListed = 2000;
constexpr uint8_t kMarket = 1;
constexpr int32_t kTradeDate = 20261216;
// A maximised quote area on a 1920 by 1080 screen.
constexpr int kWidth = 1900;
constexpr int kHeight = 800;

void BM_QuoteListBurst(benchmark::State& state)
{
    // Declared before the engine starts, so the scratch folder outlives CEngine::Release at the
    // end.
    BenchHome home("orvel-list");
    if (!home.Made()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    CEngine::Initial();
    {
        // The market is built in memory and handed straight to the store, so no server or socket
        // takes part. The inner block makes the list, the drawing objects and the reports go
        // before the engine is released.
        MarketInitAnswer answer;
        answer.market = kMarket;
        answer.name = "深圳证券交易所";
        answer.tradeDate = kTradeDate;
        answer.periods = {{kTradeDate, 93000, kTradeDate, 113000}, {kTradeDate, 130000, kTradeDate, 150000}};
        for (int i = 0; i < kListed; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d", i);
            answer.stocks.push_back({code, "平安银行", 0x0200, 2, 0, 100, 0, 1e6f});
        }
        std::string bytes = answer.Build();
        CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());

        CQuoteListView list;
        // The list is chosen by market name, so the answer must already be applied. The size check
        // below confirms that all 2,000 securities arrived.
        list.SetCategory(answer.name);
        CMarketImpl* market = CQuoteStore::GetInstance().FindMarket(kMarket);
        if (!market || list.GetStocks().size() != size_t(kListed)) {
            state.SkipWithError("market not listed");
            return;
        }

        // Sized once and never grown, because the map in each pass keeps pointers to these
        // elements.
        std::vector<SStockReport> burst(kListed);
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        CBitmap surface;
        surface.CreateCompatibleBitmap(&screen, kWidth, kHeight);
        screen.SelectObject(&surface);
        const CRect area(0, 0, kWidth, kHeight);
        float step = 0;
        for (auto _ : state) {
            // Moves every price on each pass, so no redraw repeats the last one's figures. In the
            // first pass security 7 gets 10 + 0.01 + 0.007 = 10.017, with volume 80,000 and amount
            // about 801,360.
            step += 0.01f;
            // The batch the quote server hands the subscribed requests.
            std::map<CStock, SStockReport*> reports;
            for (int i = 0; i < kListed; ++i) {
                SStockReport& r = burst[size_t(i)];
                r.index = uint16_t(i);
                r.date = kTradeDate;
                r.time = 100000;
                r.prevClose = 10.0f;
                r.open = 10.0f;
                r.last = 10.0f + step + 0.001f * float(i % 50);
                r.high = r.last;
                r.low = 9.9f;
                r.volume = 10000.0f * float(i + 1);
                r.amount = r.volume * r.last;
                // Taken by reference so that the report reaches the live record. The position must
                // match the report's index, which relies on the market keeping the answer's order.
                CStockImpl& entry = market->m_entries[size_t(i)];
                entry.ApplyReport(r);
                reports[CStock(&entry)] = &r;
            }
            // The image is reused, so the old frame is cleared before the rows are drawn. This
            // fill is part of the measured time.
            screen.FillSolidRect(area, CStyle::GetColor("默认", "背景"));
            list.DrawList(screen, area);
            // Reading a pixel back uses the drawn result, so the drawing counts as needed work.
            benchmark::DoNotOptimize(screen.GetPixel(10, 10));
        }
        state.counters["securities"] = kListed;
    }
    CEngine::Release();
}

}

BENCHMARK(BM_QuoteListBurst)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before Qt starts, since the platform plug-in is chosen then. The final 0 keeps a
    // value already in the environment, so a real display can still be picked.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    // Removes the flags it recognises from argc and argv, after the platform has seen the full
    // command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
