// A shown quote list under live pushes: a market of 5,000 securities, the
// list of it shown in a 1280 by 720 frame, and a batch of pushes every
// 20 ms from the test quote server (350 securities a batch, the rows in
// view among them now and then, every security within a third of a
// second). The user-interface thread's time per batch (its CPU time:
// sockets, the quote path, the list's notices and its paints, and the
// loop's own round between batches, which idle_ms shows alone) is measured
// with the list shown and with it hidden, the same pushes applied to the
// quote database in both (a follower of every security stands for the
// program's other views); "ratio" is the one over the other, so a busy
// machine shows in both and the ratio holds. "longest_turn_ms" is the
// longest one turn of the loop took while the list was shown: the time
// the trader waits at most for a key or a click to be heard (beside it the
// same with the list hidden).

#include "bench/quotemods/QuoteBenchServer.h"
#include "engine/Command.h"
#include "engine/RequestDelegate.h"
#include "engine/StockNowRequestEx.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/Lumeth.h"
#include "outside/lumeth/QuoteListView.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"
#include "platform/core/WindowStyles.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/peers/TestQuoteServer.h"

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kMarket = 3;
constexpr int kSecurities = 5000;
constexpr int32_t kTradeDate = 20261216;
constexpr int32_t kReportTime = 103000;
// A batch every 20 ms, each of 350 securities (packets of 50): at that rate
// every security is pushed within a third of a second.
constexpr auto kBatchPeriod = std::chrono::milliseconds(20);
constexpr int kPerBatch = 350;
constexpr size_t kRecordsPerPacket = 50;
// Batches measured for each figure, after the ones that settle a change.
constexpr int kBatches = 150;
constexpr int kSettleBatches = 10;
// A maximised frame on a 1280 by 720 screen: the quote area under the
// title bar.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
constexpr int kTitleHeight = 40;
// Spread of the batches over the market: a stride prime to its size.
constexpr int kStride = 7;

using Clock = std::chrono::steady_clock;

// The CPU time of the calling thread, in seconds.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

peers::PeerMarket BenchMarket()
{
    peers::PeerMarket market;
    market.id = kMarket;
    market.name = "推送市场";
    market.tradeDate = kTradeDate;
    market.periods = {{kTradeDate, 93000, kTradeDate, 113000}, {kTradeDate, 130000, kTradeDate, 150000}};
    for (int i = 0; i < kSecurities; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        peers::PeerSecurity s;
        s.code = code;
        s.name = "证券" + std::to_string(i % 100);
        s.fiveDayVolume = 1.0e6f;
        peers::PeerQuote& q = s.quote;
        q.prevClose = q.open = q.high = q.low = q.last = 10.0f + float(i % 90);
        q.bidPrice[0] = q.last - 0.01f;
        q.askPrice[0] = q.last + 0.01f;
        q.volume = 1000.0f * float(1 + i % 37);
        q.amount = q.volume * q.last;
        market.securities.push_back(s);
    }
    return market;
}

// Follows every security of the market, as the program's other views do
// between them: the pushes are applied whether the list is shown or not.
class Follower : public CRequestDelegate {
public:
    void OnReply(CRequest*) override { ++notices; }
    int notices = 0;
};

// Counts the paints of the list's window.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// The test quote server's side: a thread that trades and pushes one batch
// each time it is told to, so that none of it runs on the measured thread.
class Feeder {
public:
    Feeder(peers::TestQuoteServer& peer, const peers::PeerMarket& market) : m_peer(peer), m_market(market)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~Feeder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    // Trades and pushes the next batch; `inView` are rows on screen, one of
    // which the batch always carries.
    void Send(int inView)
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_asked;
            m_inView = std::max(1, inView);
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        int batch = 0;
        for (;;) {
            int inView = 1;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_asked > batch; });
                if (m_stop)
                    return;
                inView = m_inView;
            }
            const float move = batch % 2 ? 0.01f : -0.01f;
            auto trade = [&](int index) {
                m_peer.UpdateQuote(kMarket, m_market.securities[size_t(index)].code, [&](peers::PeerQuote& q) {
                    q.last += move;
                    q.bidPrice[0] += move;
                    q.askPrice[0] += move;
                    q.volume += 100;
                    q.amount += 100 * q.last;
                });
            };
            trade(batch % inView);
            for (int i = 1; i < kPerBatch; ++i)
                trade((batch * kPerBatch + i) * kStride % kSecurities);
            m_peer.PushChanged(kRecordsPerPacket);
            ++batch;
        }
    }

    peers::TestQuoteServer& m_peer;
    const peers::PeerMarket& m_market;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_asked = 0;
    int m_inView = 1;
    bool m_stop = false;
};

struct TFigures {
    double secondsPerBatch = 0;
    double longestTurn = 0;
    int paints = 0;
};

// Sends batches at their pace (none when `feeder` is null: the loop idle)
// and runs the loop between them, waiting as the program's loop waits;
// the thread's time over `batches` batches, and its longest turn.
TFigures RunBatches(Feeder* feeder, const CQuoteListView& list, int batches, PaintCounter& counter)
{
    TFigures figures;
    const int paintsBefore = counter.paints;
    const double start = ThreadSeconds();
    for (int b = 0; b < batches; ++b) {
        const auto due = Clock::now() + kBatchPeriod;
        if (feeder)
            feeder->Send(list.GetVisibleRows());
        for (auto now = Clock::now(); now < due; now = Clock::now()) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
            const double turnStart = ThreadSeconds();
            core::MessageQueue::Instance().PumpOnce(int(wait));
            figures.longestTurn = std::max(figures.longestTurn, ThreadSeconds() - turnStart);
        }
    }
    figures.secondsPerBatch = (ThreadSeconds() - start) / batches;
    figures.paints = counter.paints - paintsBefore;
    return figures;
}

// A top-level window in place of the main frame and the quote area.
class Host : public CWnd {
public:
    Host() { CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, kFrameWidth, kFrameHeight), nullptr, 0); }
    ~Host() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
};

void BM_ShownQuoteListUnderPushes(benchmark::State& state)
{
    QuoteBenchServer server("orvel-push-list", BenchMarket(), kTradeDate, kReportTime);
    if (!server.Ready()) {
        state.SkipWithError("the market did not come");
        return;
    }
    const peers::PeerMarket& market = server.Market();
    CLumeth::Initial();
    {
        Host host;
        CCommand contents("设置列表内容", CCmdVal(), "行情报价");
        contents.m_params = {"Config.xml", "TabPropEx", market.name};
        CWnd* made = CViewFactory::CreateSubView(CQuoteListView::kViewName, &host, &contents);
        auto* list = dynamic_cast<CQuoteListView*>(made);
        Follower follower;
        auto* everything = new QuoteRequest::CStockNowRequestEx;
        everything->m_stocks = server.Stocks();
        follower.CommitRequest(everything);
        if (!list || list->GetStocks().size() != size_t(kSecurities)
            || !PumpUntil([&] { return follower.notices > 0; })) {
            state.SkipWithError("the market did not come");
        } else {
            list->MoveWindow(0, kTitleHeight, kFrameWidth, kFrameHeight - kTitleHeight);
            PaintCounter counter;
            QPointer<QWidget> widget = qtbridge::WidgetBackend::Of(list->GetSafeHwnd())->Widget();
            widget->installEventFilter(&counter);
            Feeder feeder(server.Peer(), market);
            TFigures idle, hidden, shown;
            for (auto _ : state) {
                list->ShowWindow(SW_HIDE);
                RunBatches(nullptr, *list, kSettleBatches, counter);
                idle = RunBatches(nullptr, *list, kBatches, counter);
                RunBatches(&feeder, *list, kSettleBatches, counter);
                const int heard = follower.notices;
                hidden = RunBatches(&feeder, *list, kBatches, counter);
                state.counters["notices/batch"] = double(follower.notices - heard) / kBatches;
                list->ShowWindow(SW_SHOW);
                RunBatches(&feeder, *list, kSettleBatches, counter);
                shown = RunBatches(&feeder, *list, kBatches, counter);
                state.SetIterationTime(shown.secondsPerBatch);
            }
            if (shown.paints == 0)
                state.SkipWithError("the shown list never painted");
            // The thread's time per batch period, shown and hidden, and
            // what the loop takes idle for the same period (part of both).
            state.counters["shown_ms/batch"] = shown.secondsPerBatch * 1e3;
            state.counters["hidden_ms/batch"] = hidden.secondsPerBatch * 1e3;
            state.counters["idle_ms/period"] = idle.secondsPerBatch * 1e3;
            state.counters["ratio"] = hidden.secondsPerBatch > 0 ? shown.secondsPerBatch / hidden.secondsPerBatch : 0;
            state.counters["longest_turn_ms"] = shown.longestTurn * 1e3;
            state.counters["hidden_longest_turn_ms"] = hidden.longestTurn * 1e3;
            state.counters["paints/batch"] = double(shown.paints) / kBatches;
            state.counters["rows_in_view"] = list->GetVisibleRows();
            widget->removeEventFilter(&counter);
        }
        if (list)
            list->DestroyWindow();
    }
    CLumeth::Release();
}

} // namespace

BENCHMARK(BM_ShownQuoteListUnderPushes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
