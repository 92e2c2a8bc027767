/*
 * Runs the terminal inside the benchmark's process and reports on a pipe when its quote list first
 * paints a price. A repeating timer looks for the list's widget and hangs an event filter on it;
 * the first paint with a visible price queues the report, which stops that timer. The run then
 * ends, or a second timer measures the gaps between loop turns until the long answer's market has
 * settled. Success and failure both leave the loop through PostQuitMessage, with 0 or 1.
 */
#include "bench/app/StartupChild.h"

#include "app/MainFrame.h"
#include "app/QuoteMainView.h"
#include "app/TamselApp.h"
#include "engine/QuoteStore.h"
#include "outside/lumeth/QuoteListView.h"
#include "platform/core/WinApi.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/WidgetBackend.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// How often the quote list is looked for, and the loop's turns are timed.
constexpr int kProbeMs = 1;
// The long answer's market is watched this long after it arrived.
constexpr qint64 kSettleMs = 500;

class Probe : public QObject {
public:
    Probe(TamselApp& app, int out, bool watch)
        : m_app(app)
        , m_out(out)
        , m_watch(watch)
    {
        m_clock.start();
        QObject::connect(&m_finder, &QTimer::timeout, this, [this] { FindList(); });
        m_finder.start(kProbeMs);
        QObject::connect(&m_turns, &QTimer::timeout, this, [this] { Turn(); });
        m_turns.setTimerType(Qt::PreciseTimer);
        // With the probe as context object, this cannot fire once the probe is gone.
        QTimer::singleShot(kRunLimitMs, this, [] { PostQuitMessage(1); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A frame painted with a price in it: said once the paint is done.
        if (!m_shown && event->type() == QEvent::Paint && Priced()) {
            // Set before the report is queued, so further paints ahead of it cannot queue a second
            // one.
            m_shown = true;
            // The filter runs before the widget handles the event; a queued call waits until that
            // paint is over.
            QMetaObject::invokeMethod(this, [this] { Shown(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Null until frame, quote area and list exist, and whenever another window is the current one.
    CQuoteListView* List() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(m_app.GetMainWnd());
        CQuoteMainView* area = frame ? frame->GetQuoteView() : nullptr;
        return area ? dynamic_cast<CQuoteListView*>(area->GetCurrentWindow()) : nullptr;
    }
    // Only rows on screen count: with top row 20, 30 visible rows and 35 stocks, rows 20 to 34 are
    // checked.
    bool Priced() const
    {
        const CQuoteListView* list = List();
        if (!list)
            return false;
        const std::vector<CStock>& stocks = list->GetStocks();
        const size_t top = size_t(std::max(0, list->GetTopRow()));
        const size_t end = std::min(stocks.size(), top + size_t(std::max(0, list->GetVisibleRows())));
        for (size_t row = top; row < end; ++row)
            if (stocks[row].NewPrice() > 0)
                return true;
        return false;
    }
    void FindList()
    {
        CQuoteListView* list = List();
        QWidget* widget = nullptr;
        if (list && list->GetSafeHwnd())
            if (qtbridge::WidgetBackend* backend = qtbridge::WidgetBackend::Of(list->GetSafeHwnd()))
                widget = backend->Widget();
        if (widget && widget != m_watched) {
            if (m_watched)
                m_watched->removeEventFilter(this);
            m_watched = widget;
            widget->installEventFilter(this);
        }
    }
    // A partial write counts as a failure too and ends the run with code 1.
    void Say(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(m_out, text.data(), text.size()) != ssize_t(text.size()))
            PostQuitMessage(1);
    }
    void Shown()
    {
        Say(kQuoteShown);
        m_finder.stop();
        if (!m_watch) {
            PostQuitMessage(0);
            return;
        }
        m_last = m_clock.elapsed();
        m_turns.start(kProbeMs);
    }
    // A gap includes the timer's own interval: turns at 100, 101 and 141 ms give a longest gap of
    // 40.
    void Turn()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        if (m_arrived < 0 && CQuoteStore::GetInstance().FindMarket(kLongAnswerMarket))
            m_arrived = now;
        if (m_arrived >= 0 && now - m_arrived >= kSettleMs) {
            m_turns.stop();
            Say(kLongestGap + std::to_string(m_longest));
            PostQuitMessage(0);
        }
    }

    TamselApp& m_app;
    const int m_out;
    const bool m_watch;
    QElapsedTimer m_clock;
    QTimer m_finder;
    QTimer m_turns;
    QPointer<QWidget> m_watched;
    bool m_shown = false;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    // Negative means not seen yet, since 0 is a valid clock reading.
    qint64 m_arrived = -1;
};

} // namespace

// The caller must pass at least three arguments, as argv[2] is read unchecked. A missing or
// different fourth one means quote-only.
int StartupChild(int argc, char** argv)
{
    const int out = std::atoi(argv[2]);
    const bool watch = argc >= 4 && std::string(argv[3]) == kWatchLoop;
    // As app/main.cpp starts the program.
    CQtPlatform::Initialize(argc, argv);
    CQtPlatform::SetAppName("Orvel");
    TamselApp app;
    int code = 1;
    if (app.InitInstance()) {
        // Scoped to this block, so its timers and filter are gone before ExitInstance runs.
        Probe probe(app, out, watch);
        code = CQtPlatform::Run();
    }
    const int exitCode = app.ExitInstance();
    close(out);
    // A failure from the loop wins over the exit code; a failed InitInstance leaves code at 1.
    return code ? code : exitCode;
}
