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
    m_windows.push_back(window);
    if (owner && owner->GetSafeHwnd())
        core::WindowManager::Instance().PostAfterModalLoops(window->GetSafeHwnd(), owner->GetSafeHwnd(), m_message);
}

bool CRetiredWindows::Collect()
{
    core::WindowManager& windows = core::WindowManager::Instance();
    std::vector<CWnd*> free;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (windows.ModalLoopIn((*it)->GetSafeHwnd())) {
            ++it;
        } else {
            free.push_back(*it);
            it = m_windows.erase(it);
        }
    }
    // Taken out first: a window's end may retire or collect again.
    for (CWnd* window : free)
        m_dispose(window);
    return m_windows.empty();
}

void CRetiredWindows::DisposeAll()
{
    std::vector<CWnd*> all;
    all.swap(m_windows);
    for (CWnd* window : all)
        m_dispose(window);
}
