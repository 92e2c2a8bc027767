#pragma once

#include "platform/core/Wnd.h"

#include <cstddef>
#include <vector>

// Windows taken out of use that their owner deletes later: never under the
// handler that retired them, and never while a modal loop started from them
// (a dialog, a message box, a file dialog or menu they opened) still runs,
// since such a loop dispatches posted messages and its caller goes on with
// the window once it returns. Each retirement posts the owner's message
// once the window has no modal loop running; the owner's handler of that
// message calls Collect. A window that opened a loop after the message was
// posted, whose loop then took the message, is posted for again once that
// loop ends: its owner always hears when it can go.
class CRetiredWindows {
public:
    // Destroys the window and frees the object (the owner's way).
    using Disposer = void (*)(CWnd* window);

    CRetiredWindows(UINT message, Disposer dispose);
    // Whatever is left goes with the owner.
    ~CRetiredWindows();
    CRetiredWindows(const CRetiredWindows&) = delete;
    CRetiredWindows& operator=(const CRetiredWindows&) = delete;

    // Hides the window and keeps it; `owner` is posted the message once no
    // modal loop started from the window runs.
    void Retire(CWnd* owner, CWnd* window);
    // Disposes of every window no modal loop holds any more; true when none
    // is left. The owner is posted its message again for each window still
    // held, once the loop that holds it ends.
    bool Collect();
    // Disposes of everything at once (the owner is going).
    void DisposeAll();
    size_t Count() const { return m_windows.size(); }

private:
    struct TRetired {
        CWnd* window;
        HWND owner; // posted the message; null for none
    };

    UINT m_message;
    Disposer m_dispose;
    std::vector<TRetired> m_windows;
};
