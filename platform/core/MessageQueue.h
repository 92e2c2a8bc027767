#pragma once

// The thread's posted-message queue and the pumps that drain it. Posting is
// safe from any thread (the program has one worker besides the user-interface
// thread), and so is sending: a message sent from another thread waits in the
// queue, is delivered on the user-interface thread when it next pumps, and
// the sender blocks until then. Everything else runs on the user-interface
// thread.
//
// A message taken from the queue is offered to the pre-translate walk (the
// target window's PreTranslateMessage, then its parent's, up to the top) and
// dispatched only when nobody ate it. Messages for windows destroyed in the
// meantime are dropped.

#include "platform/core/Messages.h"

#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace core {

class MessageQueue {
public:
    static MessageQueue& Instance();

    // Any thread. Wakes the event loop.
    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // From a thread other than the user-interface thread: delivers the
    // message there, without the pre-translate walk, and returns its result
    // (0 when the window is gone first).
    LRESULT SendFromThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The thread that loaded the platform (the user-interface thread).
    static bool IsUiThread();
    // A timer's WM_TIMER; at most one per timer waits in the queue.
    void PostTimer(HWND hwnd, UINT_PTR id, TIMERPROC proc, uint64_t serial);

    // Takes the oldest message matching the filter (hwnd null: any; a
    // 0..0 range: any number). With remove false it stays queued.
    bool Peek(MSG* out, HWND hwnd, UINT first, UINT last, bool remove);
    // Takes the oldest message, pre-translates and dispatches it. False
    // when the queue was empty.
    bool DispatchOne();
    // Dispatches the messages queued when called (not those they post).
    int DispatchPending();
    void RemoveMessagesFor(HWND hwnd);
    size_t Size() const;
    void Clear();
    // PostQuitMessage was called and the outermost loop has not ended yet.
    bool QuitPending() const;

    // Waits for and handles one thing: a queued message, or else whatever
    // the event loop has within maxWaitMs.
    void PumpOnce(int maxWaitMs);
    // Handles everything that comes for ms milliseconds of the loop's clock
    // (a nested pump; any message, answer or timer may run inside).
    void PumpFor(uint32_t ms);
    // The outermost loop of a program without Qt: runs until WM_QUIT and
    // returns its code.
    int Run();

    // The walk of PreTranslateMessage from the message's window up.
    static bool PreTranslate(MSG& msg);
    // Delivers a message: a timer callback for WM_TIMER with one, else the
    // window procedure. Returns its result; 0 for a dead window.
    static LRESULT Dispatch(const MSG& msg);

    // How long a loop waits per pass when nothing happens; any event, post
    // or wake-up ends the wait early.
    static constexpr int kIdleWaitMs = 1000;

private:
    // A message sent from another thread, and its answer.
    struct SentCall {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        LRESULT result = 0;
    };
    struct Entry {
        MSG msg;
        uint64_t timerSerial = 0;  // non-zero for WM_TIMER of a timer
        std::shared_ptr<SentCall> sent;
    };
    MessageQueue() = default;
    static Entry MakeEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Appends the entry and wakes the loop.
    void Enqueue(Entry e);
    bool Take(Entry& out);
    // Delivers the messages other threads are waiting on.
    void DeliverSent();
    static void Deliver(Entry& e);
    static void Finish(SentCall& call, LRESULT result);

    mutable std::mutex m_mutex;
    std::deque<Entry> m_queue;
    bool m_quit = false;
    int m_quitCode = 0;

    friend void PostQuit(int code);
};

void PostQuit(int code);

}  // namespace core
