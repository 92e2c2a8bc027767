/*
 * Holds hidden windows until Collect finds no modal loop running from them, each Retire with an
 * owner window having asked for the message that prompts that call.
 */
#include "engine/RetiredWindows.h"

#include "platform/core/WindowManager.h"

CRetiredWindows::CRetiredWindows(UINT message, Disposer dispose)
    : m_message(message), m_dispose(dispose)
{
}

CRetiredWindows::~CRetiredWindows()
{
    DisposeAll();
}

void CRetiredWindows::Retire(CWnd* owner, CWnd* window)
{
    if (!window)
        return;
    if (window->GetSafeHwnd())
        window->ShowWindow(SW_HIDE);
    // Kept as a handle, so later posts need no owner object; with null, the window waits for
    // Collect or DisposeAll.
    const HWND to = owner ? owner->GetSafeHwnd() : nullptr;
    m_windows.push_back({window, to});
    if (to)
        core::WindowManager::Instance().PostAfterModalLoops(window->GetSafeHwnd(), to, m_message);
}

bool CRetiredWindows::Collect()
{
    core::WindowManager& windows = core::WindowManager::Instance();
    std::vector<CWnd*> free;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        const HWND hwnd = it->window->GetSafeHwnd();
        if (windows.ModalLoopIn(hwnd)) {
            // The loop that holds it took the message: ask again for its end.
            if (it->owner)
                windows.PostAfterModalLoops(hwnd, it->owner, m_message);
            ++it;
        } else {
            free.push_back(it->window);
            it = m_windows.erase(it);
        }
    }
    // Taken out first: a window's end may retire or collect again.
    for (CWnd* window : free)
        m_dispose(window);
    // Read after the disposals, so a window retired during one of them makes this false.
    return m_windows.empty();
}

void CRetiredWindows::DisposeAll()
{
    std::vector<TRetired> all;
    // Emptied before the first disposal, so a disposer that calls back in cannot dispose of these
    // windows twice.
    all.swap(m_windows);
    for (const TRetired& retired : all)
        m_dispose(retired.window);
}
