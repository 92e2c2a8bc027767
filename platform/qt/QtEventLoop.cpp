/*
 * Runs the core's event loop on Qt's dispatcher: timers become QTimers, watched descriptors become
 * pairs of socket notifiers, and Wakeup queues a call that dispatches posted messages. Timers and
 * watches sit in maps under ids from one counter, and the Qt signals carry only the id, so a
 * signal that comes after removal finds no entry and does nothing. Each timer, watch or queued
 * dispatch that runs raises m_ran, which is how ProcessEvents knows that something happened.
 */
#include "platform/qt/QtEventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <poll.h>
#include <time.h>

namespace qtbridge {

struct QtEventLoop::Timer {
    std::unique_ptr<QTimer> timer;
    bool periodic = false;
    bool running = false;
    TimerCallback callback;
};

struct QtEventLoop::Watch {
    int fd = -1;
    unsigned events = 0;
    bool running = false;
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
    FdCallback callback;
};

namespace {

constexpr uint64_t kMsPerSecond = 1000;
constexpr uint64_t kNsPerMs = 1000000;

// What a descriptor is ready for right now, among `events`; errors and
// hang-ups always count.
unsigned Readiness(int fd, unsigned events)
{
    pollfd p{fd, 0, 0};
    if (events & core::FdRead)
        p.events |= POLLIN;
    if (events & core::FdWrite)
        p.events |= POLLOUT;
    // A zero timeout makes this a look without waiting; a failed poll counts as nothing ready.
    if (::poll(&p, 1, 0) <= 0)
        return 0;
    unsigned ready = 0;
    // A hang-up also counts as readable for a watch that wants reads, so its callback can read up
    // to the end: it gets FdRead and FdError together.
    if (p.revents & (POLLIN | POLLHUP))
        ready |= (events & core::FdRead) ? unsigned(core::FdRead) : 0u;
    if (p.revents & POLLOUT)
        ready |= core::FdWrite;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
        ready |= core::FdError;
    return ready;
}

} // namespace

QtEventLoop::QtEventLoop() = default;

QtEventLoop::~QtEventLoop() = default;

uint64_t QtEventLoop::NowMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // With 12 s and 345678901 ns this gives 12000 + 345 = 12345.
    return uint64_t(ts.tv_sec) * kMsPerSecond + uint64_t(ts.tv_nsec) / kNsPerMs;
}

core::EventLoop::TimerId QtEventLoop::StartTimer(uint32_t intervalMs, bool periodic, TimerCallback callback)
{
    TimerId id = m_nextId++;
    auto timer = std::make_shared<Timer>();
    timer->periodic = periodic;
    timer->callback = std::move(callback);
    timer->timer = std::make_unique<QTimer>();
    timer->timer->setTimerType(Qt::PreciseTimer);
    timer->timer->setSingleShot(!periodic);
    // QTimer takes an int, so 3000000000 ms is cut to 2147483647 and does not turn negative.
    timer->timer->setInterval(int(std::min<uint32_t>(intervalMs, INT32_MAX)));
    QObject::connect(timer->timer.get(), &QTimer::timeout, this, [this, id] { FireTimer(id); });
    timer->timer->start();
    m_timers[id] = timer;
    return id;
}

void QtEventLoop::StopTimer(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    std::shared_ptr<Timer> timer = it->second;
    m_timers.erase(it);
    timer->timer->stop();
    // The QTimer may be the one whose signal runs right now.
    timer->timer.release()->deleteLater();
}

void QtEventLoop::FireTimer(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    std::shared_ptr<Timer> timer = it->second;  // kept alive through the callback
    if (timer->running)
        return;  // a nested loop inside its own callback
    // A one-shot leaves the map before its callback, so StopTimer on its own id inside the
    // callback finds nothing to do.
    if (!timer->periodic)
        m_timers.erase(it);
    ++m_ran;
    timer->running = true;
    TimerCallback callback = timer->callback;
    callback();
    timer->running = false;
    // The QTimer is still emitting the signal that led here, so it must not be destroyed together
    // with the Timer.
    if (!timer->periodic && timer->timer)
        timer->timer.release()->deleteLater();
}

core::EventLoop::WatchId QtEventLoop::WatchFd(int fd, unsigned events, FdCallback callback)
{
    WatchId id = m_nextId++;
    auto watch = std::make_shared<Watch>();
    watch->fd = fd;
    watch->events = events;
    watch->callback = std::move(callback);
    // Notifiers start out enabled; ArmWatch below turns off the kind that `events` does not ask
    // for.
    watch->read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    watch->write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    for (QSocketNotifier* n : {watch->read.get(), watch->write.get()})
        QObject::connect(n, &QSocketNotifier::activated, this, [this, id] { FireWatch(id); });
    m_watches[id] = watch;
    ArmWatch(*watch);
    return id;
}

void QtEventLoop::ArmWatch(Watch& watch)
{
    // During the callback both stay off, so a SetFdEvents made inside it is only stored and takes
    // effect when FireWatch arms the watch again.
    bool enable = !watch.running;
    if (watch.read)
        watch.read->setEnabled(enable && (watch.events & core::FdRead));
    if (watch.write)
        watch.write->setEnabled(enable && (watch.events & core::FdWrite));
}

void QtEventLoop::SetFdEvents(WatchId id, unsigned events)
{
    auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    it->second->events = events;
    ArmWatch(*it->second);
}

void QtEventLoop::UnwatchFd(WatchId id)
{
    auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    std::shared_ptr<Watch> watch = it->second;
    m_watches.erase(it);
    // Silenced at once because deletion waits for the event loop, and the caller may close the
    // descriptor before then.
    watch->read->setEnabled(false);
    watch->write->setEnabled(false);
    watch->read.release()->deleteLater();
    watch->write.release()->deleteLater();
}

void QtEventLoop::FireWatch(WatchId id)
{
    auto it = m_watches.find(id);
    if (it == m_watches.end())
        return;
    std::shared_ptr<Watch> watch = it->second;
    if (watch->running)
        return;
    // Asking again merges both notifiers into one call: if the descriptor is readable and
    // writable, the first signal delivers both flags, and the second is dropped if nothing is
    // left.
    unsigned ready = Readiness(watch->fd, watch->events);
    if (ready == 0)
        return;
    ++m_ran;
    // Quiet while the callback runs, so a nested loop inside it does not
    // call it again.
    watch->running = true;
    ArmWatch(*watch);
    FdCallback callback = watch->callback;
    callback(ready);
    watch->running = false;
    // The callback may have removed its own watch, which leaves no notifiers to arm.
    if (m_watches.count(id))
        ArmWatch(*watch);
}

void QtEventLoop::DispatchPosted()
{
    // Cleared before dispatching, so a Wakeup that comes during the dispatch queues another one;
    // cleared afterwards, that wakeup would be lost.
    m_wakePending = false;
    ++m_ran;
    DispatchPostedMessages();
}

bool QtEventLoop::ProcessEvents(int maxWaitMs)
{
    uint64_t before = m_ran;
    DispatchPostedMessages();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher)
        return false;
    // Zero makes a single pass over what is pending and does not wait.
    if (maxWaitMs == 0) {
        dispatcher->processEvents(QEventLoop::AllEvents);
        return m_ran != before;
    }
    // Wait for something to run, at most maxWaitMs (a negative time waits
    // until something does).
    bool expired = false;
    QTimer limit;
    if (maxWaitMs > 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&expired] { expired = true; });
        limit.start(maxWaitMs);
    }
    // The dispatcher also returns for Qt events that m_ran does not count, such as painting, so
    // one wait is not enough.
    while (m_ran == before && !expired)
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    return m_ran != before;
}

void QtEventLoop::Wakeup()
{
    // Safe from any thread: queues one dispatch on the loop's thread.
    if (m_wakePending.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { DispatchPosted(); }, Qt::QueuedConnection);
}

} // namespace qtbridge
