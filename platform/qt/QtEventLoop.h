#pragma once

// The core's event loop on Qt's: timers are QTimers, watched descriptors are
// QSocketNotifiers, and posted window messages are dispatched from Qt's loop
// whenever one is posted, also from the worker thread. Installed by
// CQtPlatform once the application object exists.

#include "platform/core/EventLoop.h"

#include <QObject>

#include <atomic>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace qtbridge {

class QtEventLoop : public QObject, public core::EventLoop {
    Q_OBJECT

public:
    QtEventLoop();
    ~QtEventLoop() override;

    uint64_t NowMs() const override;
    TimerId StartTimer(uint32_t intervalMs, bool periodic, TimerCallback callback) override;
    void StopTimer(TimerId id) override;
    WatchId WatchFd(int fd, unsigned events, FdCallback callback) override;
    void SetFdEvents(WatchId id, unsigned events) override;
    void UnwatchFd(WatchId id) override;
    bool ProcessEvents(int maxWaitMs) override;
    void Wakeup() override;

    size_t TimerCount() const { return m_timers.size(); }
    size_t WatchCount() const { return m_watches.size(); }

private:
    struct Timer;
    struct Watch;

    void FireTimer(TimerId id);
    void FireWatch(WatchId id);
    void ArmWatch(Watch& watch);
    void DispatchPosted();

    std::map<TimerId, std::shared_ptr<Timer>> m_timers;
    std::map<WatchId, std::shared_ptr<Watch>> m_watches;
    uint64_t m_nextId = 1;
    // Counts callbacks run, so ProcessEvents can tell whether anything ran.
    uint64_t m_ran = 0;
    std::atomic<bool> m_wakePending{false};
};

} // namespace qtbridge
