/*
 * Holds posted messages, timer messages and calls sent from other threads in one mutex-guarded
 * queue, and delivers them on the thread that pumps. An entry goes in through Enqueue, which also
 * wakes the event loop, and comes out through DispatchOne, Peek or DeliverSent. A sent entry
 * shares a SentCall with its blocked sender, so whatever takes it off the queue has to call
 * Finish. Quitting is a flag beside the queue, which Run acts on once the queue is empty. The
 * mutex is released before window code runs, since that code may post or pump again.
 */
#include "platform/core/MessageQueue.h"

#include "platform/core/EventLoop.h"
#include "platform/core/TimerTable.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace core {


namespace {
// Captured when the library loads, on the thread that loads it.
const std::thread::id g_uiThread = std::this_thread::get_id();

// The last of the non-client mouse messages (the X buttons' double click).
constexpr UINT kNcMouseLast = 0x00AD;

// What the user's mouse and keys become.
bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= kNcMouseLast);
}
}

bool MessageQueue::IsUiThread()
{
    return std::this_thread::get_id() == g_uiThread;
}

MessageQueue& MessageQueue::Instance()
{
    static MessageQueue* queue = new MessageQueue;  // used until the very end
    return *queue;
}

MessageQueue::Entry MessageQueue::MakeEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Entry e;
    e.msg.hwnd = hwnd;
    e.msg.message = message;
    e.msg.wParam = wParam;
    e.msg.lParam = lParam;
    return e;
}

void MessageQueue::Enqueue(Entry e)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(e));
    }
    // A loop run by someone else (Qt's) learns this way that there is work.
    EventLoop::Current().Wakeup();
}

void MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Entry e = MakeEntry(hwnd, message, wParam, lParam);
    e.msg.time = DWORD(EventLoop::Current().NowMs());
    Enqueue(std::move(e));
}

// Called on the user-interface thread this would block the very pump that has to answer it.
LRESULT MessageQueue::SendFromThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Entry e = MakeEntry(hwnd, message, wParam, lParam);
    e.sent = std::make_shared<SentCall>();
    // The entry is moved away below, so the sender keeps its own reference. Shared ownership also
    // keeps the SentCall alive while Finish notifies, even if the sender has already woken and
    // returned.
    const std::shared_ptr<SentCall> call = e.sent;
    Enqueue(std::move(e));
    std::unique_lock wait(call->mutex);
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    call->done.wait(wait, [&] { return call->finished; });
    return call->result;
}

void MessageQueue::Finish(SentCall& call, LRESULT result)
{
    {
        std::lock_guard lock(call.mutex);
        call.finished = true;
        call.result = result;
    }
    call.done.notify_all();
}

void MessageQueue::Deliver(Entry& e)
{
    LRESULT result = 0;
    if (e.msg.hwnd && WindowManager::Instance().IsWindow(e.msg.hwnd))
        result = WindowManager::Instance().Call(e.msg.hwnd, e.msg.message, e.msg.wParam, e.msg.lParam);
    // Reached for a dead window too, with result 0, so the sender is released either way.
    Finish(*e.sent, result);
}

void MessageQueue::DeliverSent()
{
    for (;;) {
        Entry e;
        {
            std::lock_guard lock(m_mutex);
            // The search restarts from the front each round, because the delivery in between runs
            // unlocked and may have changed the queue.
            auto it = std::find_if(m_queue.begin(), m_queue.end(), [](const Entry& q) { return q.sent != nullptr; });
            if (it == m_queue.end())
                return;
            e = std::move(*it);
            m_queue.erase(it);
        }
        Deliver(e);
    }
}

void MessageQueue::PostTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc, uint64_t serial)
{
    Entry e = MakeEntry(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(proc));
    e.msg.time = DWORD(EventLoop::Current().NowMs());
    // The serial is handed to the timer table when the message is taken out; if the claim is
    // refused, the message is dropped.
    e.timerSerial = serial;
    Enqueue(std::move(e));
}

bool MessageQueue::Take(Entry& out)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return false;
    out = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool MessageQueue::Peek(MSG* out, HWND hwnd, UINT first, UINT last, bool remove)
{
    const bool anyNumber = first == 0 && last == 0;
    // Calls from other threads are delivered first, whatever the filter and even when nothing is
    // to be removed.
    DeliverSent();
    for (;;) {
        Entry found;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_queue.begin();
            for (; it != m_queue.end(); ++it) {
                // One may have arrived since DeliverSent. It stays queued, because handing it out
                // as a plain message would leave its sender without an answer.
                if (it->sent)
                    continue;
                const MSG& m = it->msg;
                if ((!hwnd || m.hwnd == hwnd) && (anyNumber || (m.message >= first && m.message <= last)))
                    break;
            }
            if (it == m_queue.end())
                return false;
            // Copied, not moved, since the entry stays in the queue when remove is false.
            found = *it;
            if (remove)
                m_queue.erase(it);
        }
        // A stale timer message is dropped silently and the search goes on.
        if (found.timerSerial && remove &&
            !TimerTable::Instance().Claim(found.msg.hwnd, found.msg.wParam, found.timerSerial))
            continue;
        if (out)
            *out = found.msg;
        return true;
    }
}

// True means that an entry was consumed, including one that was dropped, so callers do not mistake
// a dropped message for an empty queue.
bool MessageQueue::DispatchOne()
{
    Entry e;
    if (!Take(e))
        return false;
    if (e.sent) {
        // Sent calls bypass the input check and the pre-translate walk below.
        Deliver(e);
        return true;
    }
    if (e.timerSerial && !TimerTable::Instance().Claim(e.msg.hwnd, e.msg.wParam, e.timerSerial))
        return true;  // the timer was killed or restarted meanwhile
    if (e.msg.hwnd && !WindowManager::Instance().IsWindow(e.msg.hwnd))
        return true;  // its window is gone
    if (e.msg.hwnd && IsInput(e.msg.message) && !WindowManager::Instance().TakesInput(e.msg.hwnd))
        return true;  // queued before a modal loop disabled its window
    if (PreTranslate(e.msg))
        return true;
    Dispatch(e.msg);
    return true;
}

int MessageQueue::DispatchPending()
{
    // The count is fixed up front: if 3 messages are queued and each posts another, 3 are handled
    // and 3 remain. A handler that pumps may empty the queue sooner, and DispatchOne then ends the
    // loop.
    size_t count = Size();
    int done = 0;
    while (count-- > 0 && DispatchOne())
        ++done;
    return done;
}

void MessageQueue::RemoveMessagesFor(HWND hwnd)
{
    // Senders are collected under the lock and answered after it, so the queue's mutex and a
    // call's mutex are not held together.
    std::vector<std::shared_ptr<SentCall>> waiting;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_queue, [&](const Entry& e) {
            if (e.msg.hwnd != hwnd)
                return false;
            if (e.sent)
                waiting.push_back(e.sent);
            return true;
        });
    }
    for (auto& call : waiting)
        Finish(*call, 0);  // a sender never waits for a window that is gone
}

size_t MessageQueue::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool MessageQueue::QuitPending() const
{
    std::lock_guard lock(m_mutex);
    return m_quit;
}

void MessageQueue::Clear()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(m_mutex);
        // Swapping keeps the lock short; the senders are answered and the entries destroyed after
        // it is released. A pending quit is cancelled as well.
        dropped.swap(m_queue);
        m_quit = false;
    }
    for (Entry& e : dropped)
        if (e.sent)
            Finish(*e.sent, 0);
}

void MessageQueue::PumpOnce(int maxWaitMs)
{
    const bool dispatched = DispatchOne();
    // After a dispatch the event loop gets a turn without waiting, so further queued messages are
    // not held up; only an empty queue allows the full wait.
    EventLoop::Current().ProcessEvents(dispatched ? 0 : maxWaitMs);
}

void MessageQueue::PumpFor(uint32_t ms)
{
    EventLoop& loop = EventLoop::Current();
    const uint64_t start = loop.NowMs();
    for (;;) {
        const uint64_t elapsed = EventLoop::Current().NowMs() - start;
        if (elapsed >= ms)
            break;
        // The check above keeps the difference positive: with ms 50 and 20 elapsed, this pass
        // waits at most 30. A single slow handler can still overrun the total.
        PumpOnce(int(ms - elapsed));
    }
}

int MessageQueue::Run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            // Messages still queued are handled before the loop ends, even those posted after
            // PostQuit. Clearing the flag lets a later Run start afresh.
            if (m_quit && m_queue.empty()) {
                m_quit = false;
                return m_quitCode;
            }
        }
        PumpOnce(kIdleWaitMs);
    }
}

bool MessageQueue::PreTranslate(MSG& msg)
{
    WindowManager& wm = WindowManager::Instance();
    // A window without a CWnd object is passed over, and the walk goes on to its parent.
    for (HWND h = msg.hwnd; h; h = wm.GetParent(h)) {
        if (CWnd* wnd = wm.FromHandle(h); wnd && wnd->PreTranslateMessage(&msg))
            return true;
    }
    return false;
}

LRESULT MessageQueue::Dispatch(const MSG& msg)
{
    // PostTimer put the callback in lParam. This test precedes the window check so that a timer
    // with a callback but no window still fires.
    if (msg.message == WM_TIMER && msg.lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg.lParam);
        proc(msg.hwnd, WM_TIMER, msg.wParam, DWORD(EventLoop::Current().NowMs()));
        return 0;
    }
    if (!msg.hwnd)
        return 0;
    return WindowManager::Instance().Call(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

void PostQuit(int code)
{
    MessageQueue& q = MessageQueue::Instance();
    {
        std::lock_guard lock(q.m_mutex);
        q.m_quit = true;
        q.m_quitCode = code;
    }
    // Without this, a Run that is already waiting could notice the flag only when its idle wait of
    // 1000 ms ends.
    EventLoop::Current().Wakeup();
}

}  // namespace core
