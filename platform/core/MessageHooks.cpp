/*
 * Keeps the installed message-filter hooks in a list and forwards requests to end a menu to one
 * registered handler. CallMsgFilter enters the list at the newest hook, and the chain goes further
 * only if that hook calls CallNextHookEx with its own handle.
 */
#include "platform/core/MessageHooks.h"

#include <algorithm>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

// Newest first. Hooks belong to the user-interface thread only.
std::vector<Hook>& Hooks()
{
    static std::vector<Hook> hooks;
    return hooks;
}

// Handles are counter values, not addresses; starting at 1 keeps the first from being null, which
// means failure to the caller.
uintptr_t g_nextHook = 1;
core::menu::EndHandler g_endMenu = nullptr;

}  // namespace

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (kind != WH_MSGFILTER || !proc)
        return nullptr;
    HHOOK handle = reinterpret_cast<HHOOK>(g_nextHook++);
    Hooks().insert(Hooks().begin(), Hook{handle, proc});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& hooks = Hooks();
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end())
        return FALSE;
    hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    const auto& hooks = Hooks();
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    // A handle no longer in the list also ends the chain with 0, as when a hook unhooks itself
    // before passing the call on.
    if (it == hooks.end() || ++it == hooks.end())
        return 0;
    // Copied first: the hook may unhook itself or others while it runs.
    const HOOKPROC next = it->proc;
    return next(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    if (!msg || Hooks().empty())
        return FALSE;
    const HOOKPROC first = Hooks().front().proc;
    return first(code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

DWORD GetCurrentThreadId()
{
    return DWORD(syscall(SYS_gettid));
}

BOOL EndMenu()
{
    return g_endMenu && g_endMenu(nullptr) ? TRUE : FALSE;
}

namespace core::menu {

void SetEndHandler(EndHandler end)
{
    g_endMenu = end;
}

bool EndMenuOf(HWND owner)
{
    // A null owner is turned away here, because the handler would take it as a request to end
    // whichever menu is open.
    return owner && g_endMenu && g_endMenu(owner);
}

}  // namespace core::menu
