/*
 * Runs timers on the current event loop and turns their ticks into queued messages. Set starts a
 * repeating loop timer whose tick reaches Fire, which posts one message and marks the timer
 * queued; Claim clears the mark at dispatch so the next tick may post again. Each start takes a
 * new serial, which exposes ticks and messages left from an earlier one.
 */
#include "platform/core/TimerTable.h"

#include "platform/core/MessageQueue.h"

#include <algorithm>

namespace core {

TimerTable& TimerTable::Instance()
{
    static TimerTable* table = new TimerTable;  // outlives every static loop
    return *table;
}

UINT_PTR TimerTable::Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    if (!hwnd) {
        if (!m_timers.count({nullptr, id})) {
            // A fresh thread timer gets an id of its own.
            do {
                id = m_nextThreadId++;
                if (m_nextThreadId == 0)
                    m_nextThreadId = kFirstThreadTimerId;
            } while (m_timers.count({nullptr, id}));
        }
    }
    const Key key{hwnd, id};
    // Stops the old loop timer before its entry is replaced, as its loop id would otherwise be
    // lost.
    Kill(hwnd, id);

    EventLoop& loop = EventLoop::Current();
    const uint64_t serial = m_nextSerial++;
    const UINT elapse = std::max(elapseMs, kMinimumElapseMs);
    Timer& t = m_timers[key];
    t.loop = &loop;
    t.proc = proc;
    t.serial = serial;
    t.loopTimer = loop.StartTimer(elapse, true, [this, key, serial] { Fire(key, serial); });
    // Success must be non-zero even for a window timer with id 0.
    return id != 0 ? id : 1;
}

bool TimerTable::Kill(HWND hwnd, UINT_PTR id)
{
    auto it = m_timers.find({hwnd, id});
    if (it == m_timers.end())
        return false;
    it->second.loop->StopTimer(it->second.loopTimer);
    m_timers.erase(it);
    return true;
}

void TimerTable::KillAll(HWND hwnd)
{
    // Keys sort by window and then id, so a window's timers are adjacent, starting from id 0.
    for (auto it = m_timers.lower_bound({hwnd, 0}); it != m_timers.end() && it->first.first == hwnd;) {
        it->second.loop->StopTimer(it->second.loopTimer);
        it = m_timers.erase(it);
    }
}

void TimerTable::Fire(Key key, uint64_t serial)
{
    auto it = m_timers.find(key);
    if (it == m_timers.end() || it->second.serial != serial || it->second.queued)
        return;
    it->second.queued = true;
    MessageQueue::Instance().PostTimer(key.first, key.second, it->second.proc, serial);
}

bool TimerTable::Claim(HWND hwnd, UINT_PTR id, uint64_t serial)
{
    auto it = m_timers.find({hwnd, id});
    if (it == m_timers.end() || it->second.serial != serial)
        return false;
    it->second.queued = false;
    return true;
}

void TimerTable::LoopGone(EventLoop* loop)
{
    // The loop timers are not stopped here; only the entries are dropped.
    std::erase_if(m_timers, [loop](const auto& entry) { return entry.second.loop == loop; });
}

}  // namespace core
