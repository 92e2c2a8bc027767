/*
 * Runs timer and descriptor callbacks on the calling thread, with one poll call per pass.
 * ProcessEvents caps its wait at the earliest due time, lets PollDescriptors serve the ready
 * descriptors and then fires the timers that have come due. Callbacks may start or stop timers and
 * watches and may run a nested pass, so entries are looked up again by id around each call and a
 * running flag prevents re-entry. Wakeup ends a blocked poll through an eventfd.
 */
#include "platform/core/PollEventLoop.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace core {

PollEventLoop::PollEventLoop()
{
    // If this fails the descriptor stays negative; Wakeup then does nothing and PollDescriptors
    // leaves it out of the poll set.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PollEventLoop::~PollEventLoop()
{
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

uint64_t PollEventLoop::NowMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

EventLoop::TimerId PollEventLoop::StartTimer(uint32_t intervalMs, bool periodic, TimerCallback callback)
{
    // Timers and watches draw ids from the same counter, which starts at 1, so 0 stays free to
    // mark the wake-up descriptor in PollDescriptors.
    const TimerId id = m_nextId++;
    Timer& t = m_timers[id];
    // A periodic timer gets at least 1 ms because FireDueTimers divides by the interval; a
    // one-shot may use 0 and is due at once.
    t.interval = std::max<uint32_t>(intervalMs, periodic ? 1 : 0);
    t.due = NowMs() + t.interval;
    t.periodic = periodic;
    t.order = id;
    t.callback = std::move(callback);
    return id;
}

void PollEventLoop::StopTimer(TimerId id)
{
    m_timers.erase(id);
}

EventLoop::WatchId PollEventLoop::WatchFd(int fd, unsigned events, FdCallback callback)
{
    const WatchId id = m_nextId++;
    Watch& w = m_watches[id];
    w.fd = fd;
    w.events = events;
    w.callback = std::move(callback);
    return id;
}

void PollEventLoop::SetFdEvents(WatchId id, unsigned events)
{
    auto it = m_watches.find(id);
    if (it != m_watches.end())
        it->second.events = events;
}

void PollEventLoop::UnwatchFd(WatchId id)
{
    m_watches.erase(id);
}

void PollEventLoop::Wakeup()
{
    // Only the first caller writes; later ones return until PollDescriptors has read the eventfd
    // and cleared the flag.
    if (m_wakeFd < 0 || m_wakePending.exchange(true))
        return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

uint64_t PollEventLoop::NextDue() const
{
    uint64_t next = UINT64_MAX;
    for (const auto& [id, t] : m_timers)
        if (!t.running)
            next = std::min(next, t.due);
    return next;
}

int PollEventLoop::FireDueTimers()
{
    const uint64_t now = NowMs();
    // Collect first: callbacks may start and stop timers.
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, TimerId>> due;
    for (const auto& [id, t] : m_timers)
        if (!t.running && t.due <= now)
            due.push_back({{t.due, t.order}, id});
    std::sort(due.begin(), due.end());

    int fired = 0;
    for (const auto& entry : due) {
        const TimerId id = entry.second;
        auto it = m_timers.find(id);
        // An earlier callback may have stopped this timer, or a nested pass may have fired it and
        // moved its due time past now.
        if (it == m_timers.end() || it->second.running || it->second.due > now)
            continue;
        Timer& t = it->second;
        TimerCallback callback;
        if (t.periodic) {
            // Keep the phase, skip the periods missed: one call, no burst.
            const uint64_t late = now - t.due;
            // With due 1000, interval 100 and now 1250, late is 250 and the step is (2 + 1) * 100,
            // so the next call is due at 1300.
            t.due += (late / t.interval + 1) * uint64_t(t.interval);
            t.running = true;
            callback = t.callback;  // a copy: the callback may stop its timer
        } else {
            callback = std::move(t.callback);
            m_timers.erase(it);
        }
        ++fired;
        callback();
        auto again = m_timers.find(id);
        if (again != m_timers.end())
            again->second.running = false;
    }
    return fired;
}

bool PollEventLoop::PollDescriptors(int waitMs)
{
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    fds.reserve(m_watches.size() + 1);
    if (m_wakeFd >= 0) {
        fds.push_back({m_wakeFd, POLLIN, 0});
        ids.push_back(0);
    }
    for (const auto& [id, w] : m_watches) {
        if (w.running)
            continue;  // its callback runs a nested loop: do not re-enter it
        short events = 0;
        if (w.events & FdRead)
            events |= POLLIN;
        if (w.events & FdWrite)
            events |= POLLOUT;
        fds.push_back({w.fd, events, 0});
        ids.push_back(id);
    }

    int n = poll(fds.data(), fds.size(), std::max(waitMs, 0));
    if (n <= 0)
        return false;

    bool ran = false;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0)
            continue;
        if (ids[i] == 0) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t r = read(m_wakeFd, &count, sizeof count);
            m_wakePending.store(false);
            ran = true;
            continue;
        }
        // An earlier callback in this pass may have removed the watch, so its id is looked up
        // afresh.
        auto it = m_watches.find(ids[i]);
        if (it == m_watches.end() || it->second.running)
            continue;
        unsigned ready = 0;
        // Read and write are masked with the events wanted now, since SetFdEvents may have changed
        // them after the poll; errors and hang-ups are reported regardless.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLRDHUP))
            ready |= FdRead & it->second.events;
        if (fds[i].revents & POLLOUT)
            ready |= FdWrite & it->second.events;
        if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL))
            ready |= FdError;
        if (ready == 0)
            continue;
        it->second.running = true;
        FdCallback callback = it->second.callback;
        callback(ready);
        auto again = m_watches.find(ids[i]);
        if (again != m_watches.end())
            again->second.running = false;
        ran = true;
    }
    return ran;
}

bool PollEventLoop::ProcessEvents(int maxWaitMs)
{
    int wait = std::max(maxWaitMs, 0);
    const uint64_t next = NextDue();
    if (next != UINT64_MAX) {
        const uint64_t now = NowMs();
        // With maxWaitMs 500 and a timer due in 30 ms, the poll waits at most 30. The result fits
        // an int because it cannot exceed wait.
        wait = next <= now ? 0 : int(std::min<uint64_t>(uint64_t(wait), next - now));
    }
    bool ran = PollDescriptors(wait);
    ran |= FireDueTimers() > 0;
    return ran;
}

}  // namespace core
