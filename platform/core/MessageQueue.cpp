#include "platform/core/MessageQueue.h"

#include "platform/core/EventLoop.h"
#include "platform/core/TimerTable.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"

namespace core {


MessageQueue& MessageQueue::Instance()
{
    static MessageQueue* queue = new MessageQueue;  // used until the very end
    return *queue;
}

void MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Entry e;
    e.msg.hwnd = hwnd;
    e.msg.message = message;
    e.msg.wParam = wParam;
    e.msg.lParam = lParam;
    e.msg.time = DWORD(EventLoop::Current().NowMs());
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(e);
    }
    EventLoop::Current().Wakeup();
}

void MessageQueue::PostTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc, uint64_t serial)
{
    Entry e;
    e.msg.hwnd = hwnd;
    e.msg.message = WM_TIMER;
    e.msg.wParam = id;
    e.msg.lParam = reinterpret_cast<LPARAM>(proc);
    e.msg.time = DWORD(EventLoop::Current().NowMs());
    e.timerSerial = serial;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(e);
    }
    // A loop run by someone else (Qt's) learns this way that there is work.
    EventLoop::Current().Wakeup();
}

bool MessageQueue::Take(Entry& out)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

bool MessageQueue::Peek(MSG* out, HWND hwnd, UINT first, UINT last, bool remove)
{
    const bool anyNumber = first == 0 && last == 0;
    for (;;) {
        Entry found;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_queue.begin();
            for (; it != m_queue.end(); ++it) {
                const MSG& m = it->msg;
                if ((!hwnd || m.hwnd == hwnd) && (anyNumber || (m.message >= first && m.message <= last)))
                    break;
            }
            if (it == m_queue.end())
                return false;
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

bool MessageQueue::DispatchOne()
{
    Entry e;
    if (!Take(e))
        return false;
    if (e.timerSerial && !TimerTable::Instance().Claim(e.msg.hwnd, e.msg.wParam, e.timerSerial))
        return true;  // the timer was killed or restarted meanwhile
    if (e.msg.hwnd && !WindowManager::Instance().IsWindow(e.msg.hwnd))
        return true;  // its window is gone
    if (PreTranslate(e.msg))
        return true;
    Dispatch(e.msg);
    return true;
}

int MessageQueue::DispatchPending()
{
    size_t count = Size();
    int done = 0;
    while (count-- > 0 && DispatchOne())
        ++done;
    return done;
}

void MessageQueue::RemoveMessagesFor(HWND hwnd)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_queue, [hwnd](const Entry& e) { return e.msg.hwnd == hwnd; });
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
    std::lock_guard lock(m_mutex);
    m_queue.clear();
    m_quit = false;
}

void MessageQueue::PumpOnce(int maxWaitMs)
{
    const bool dispatched = DispatchOne();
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
        PumpOnce(int(ms - elapsed));
    }
}

int MessageQueue::Run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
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
    for (HWND h = msg.hwnd; h; h = wm.GetParent(h)) {
        if (CWnd* wnd = wm.FromHandle(h); wnd && wnd->PreTranslateMessage(&msg))
            return true;
    }
    return false;
}

LRESULT MessageQueue::Dispatch(const MSG& msg)
{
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
    EventLoop::Current().Wakeup();
}

}  // namespace core
