#pragma once

// Message-filter hooks of the user-interface thread (WH_MSGFILTER): a modal
// loop the platform runs for the code, such as a tracked pop-up menu, shows
// each input message to the hooks (CallMsgFilter) before it acts on it, so a
// window can follow the mouse while the menu is open. Hooks run newest
// first; each passes the call on with CallNextHookEx. The menu being tracked
// ends with EndMenu, which a window's default processing of WM_CANCELMODE
// calls for the menus it owns.

#include "platform/core/Messages.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_MSGFILTER = -1;
// Hook codes: the loop the message was seen in.
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;

// Only WH_MSGFILTER of the calling thread is kept; null for any other kind.
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the hook installed before `hook`; 0 when it was the last.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Shows the message to the newest hook (WPARAM 0, LPARAM the MSG); TRUE when
// a hook answered non-zero, which means it took the message.
BOOL CallMsgFilter(MSG* msg, int code);
DWORD GetCurrentThreadId();

// Ends the pop-up menu being tracked; FALSE when none is.
BOOL EndMenu();

namespace core::menu {
// The loop that tracks pop-up menus says how to end its menu: `end` is
// called with the owner window given (null: whichever menu is open) and
// answers whether it ended one. Null removes the handler.
using EndHandler = bool (*)(HWND owner);
void SetEndHandler(EndHandler end);
// Ends the menu that `owner` tracks, if it tracks one.
bool EndMenuOf(HWND owner);
}
