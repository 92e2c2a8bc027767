/*
 * Turns free functions on handles into calls on the singletons that hold the state: WindowManager
 * for windows, MessageQueue for messages, TimerTable for timers and KeyboardState for keys. Simple
 * queries read the WindowRecord through Find, which gives null for an unknown handle, so they
 * answer 0 or FALSE for a dead window. Sending and posting test the calling thread first, because
 * the window tree belongs to the user-interface thread.
 */
#include "platform/core/WinApi.h"

#include "platform/core/EventLoop.h"
#include "platform/core/KeyboardState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/TimerTable.h"
#include "platform/core/WindowManager.h"
#include "platform/core/Wnd.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

using core::WindowManager;

namespace {
WindowManager& Windows()
{
    return WindowManager::Instance();
}

bool OnUiThread()
{
    return core::MessageQueue::IsUiThread();
}
}  // namespace

// ---------------------------------------------------------------- messages

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window procedure runs on the user-interface thread, so a worker hands the message over
    // instead of calling into the tree.
    if (!OnUiThread())
        return core::MessageQueue::Instance().SendFromThread(hwnd, message, wParam, lParam);
    return Windows().Call(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the user-interface thread may look into the tree; a worker's post
    // to a dead window is dropped when it comes up.
    if (hwnd && OnUiThread() && !Windows().IsWindow(hwnd))
        return FALSE;
    core::MessageQueue::Instance().Post(hwnd, message, wParam, lParam);
    // For a worker TRUE means only that the message was queued, not that the window exists.
    return TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    core::MessageQueue& queue = core::MessageQueue::Instance();
    if (queue.Peek(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0))
        return TRUE;
    // Nothing queued: let due timers and descriptors run, then look again.
    core::EventLoop::Current().ProcessEvents(0);
    return queue.Peek(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;  // characters come from the native side already
}

LRESULT DispatchMessage(const MSG* msg)
{
    return msg ? core::MessageQueue::Dispatch(*msg) : 0;
}

void PostQuitMessage(int exitCode)
{
    core::PostQuit(exitCode);
}

// ---------------------------------------------------------------- timers

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    // A null handle passes, as it asks for a thread timer; a dead one gives 0, the failure value.
    if (hwnd && !Windows().IsWindow(hwnd))
        return 0;
    return core::TimerTable::Instance().Set(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    return core::TimerTable::Instance().Kill(hwnd, id);
}

DWORD GetTickCount()
{
    // The cast keeps the low 32 bits of the clock: 4294967301 ms gives 5.
    return DWORD(core::EventLoop::Current().NowMs());
}

// ---------------------------------------------------------------- windows

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // A set never moves its strings when others are added, so a pointer handed out earlier stays
    // good; a vector could move them.
    static std::set<std::string> names;  // stable storage for the returned pointers
    char name[96];
    std::snprintf(name, sizeof name, "Wnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    // Only the style is registered. Cursor, background and icon take part in the name alone, so
    // equal arguments give the same name and the same pointer.
    Windows().RegisterClassStyle(name, classStyle);
    return names.insert(name).first->c_str();
}

BOOL IsWindow(HWND hwnd)
{
    return Windows().IsWindow(hwnd);
}

BOOL DestroyWindow(HWND hwnd)
{
    // FALSE also when the window is already being destroyed, so a repeated call from its
    // WM_DESTROY handler does nothing.
    return Windows().Destroy(hwnd);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    return Windows().ShowWindow(hwnd, command);
}

BOOL IsWindowVisible(HWND hwnd)
{
    return Windows().IsWindowVisible(hwnd);
}

BOOL IsZoomed(HWND hwnd)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    return r && (r->style & WS_MAXIMIZE);
}

BOOL IsIconic(HWND hwnd)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    return r && (r->style & WS_MINIMIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    // The answer is whether the window was disabled before, not whether the call worked.
    return Windows().EnableWindow(hwnd, enable != FALSE);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    // Reads the window's own flag only; a disabled parent does not count here, unlike in
    // WindowManager::TakesInput.
    return r && !(r->style & WS_DISABLED);
}

HWND GetParent(HWND hwnd)
{
    return Windows().GetParent(hwnd);
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    return Windows().SetParent(hwnd, newParent);
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    return Windows().GetWindow(hwnd, relation);
}

HWND GetDlgItem(HWND parent, int id)
{
    return Windows().GetDlgItem(parent, id);
}

int GetDlgCtrlID(HWND hwnd)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    return r ? int(r->id) : 0;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    return Windows().IsChild(parent, hwnd);
}

HWND FindWindow(const char* className, const char* windowName)
{
    return Windows().FindWindow(className, windowName);
}

HWND GetDesktopWindow()
{
    return WindowManager::Desktop();
}

int GetClassName(HWND hwnd, char* buffer, int size)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    if (!r || !buffer || size <= 0)
        return 0;
    // size counts the terminator: a 10-character name and size 5 copy 4 characters plus the zero,
    // and 4 is returned.
    const size_t n = std::min(r->className.size(), size_t(size) - 1);
    std::memcpy(buffer, r->className.data(), n);
    buffer[n] = 0;
    return int(n);
}

int GetWindowText(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // The text is asked for by message, so a window that handles WM_GETTEXT itself can answer with
    // its own.
    return int(Windows().Call(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(Windows().Call(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    // SetText reports nothing back, so the handle is tested here to have a result to return.
    if (!Windows().IsWindow(hwnd))
        return FALSE;
    Windows().SetText(hwnd, text ? text : "");
    return TRUE;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    if (!r)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(r->style);
    case GWL_EXSTYLE:
        return LONG_PTR(r->exStyle);
    case GWL_ID:
        return LONG_PTR(r->id);
    case GWLP_USERDATA:
        return r->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    if (!r)
        return 0;
    // Read before the switch, since the cases below overwrite the value that must be returned.
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Styles go through SetStyle, with the other half passed unchanged, because a change of
        // WS_CHILD must move the window between lists and the back-end must hear of it. Id and
        // user data are plain fields of the record.
        Windows().SetStyle(hwnd, DWORD(value), r->exStyle);
        break;
    case GWL_EXSTYLE:
        Windows().SetStyle(hwnd, r->style, DWORD(value));
        break;
    case GWL_ID:
        r->id = UINT(value);
        break;
    case GWLP_USERDATA:
        r->userData = value;
        break;
    default:
        return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    // Styles and ids are unsigned: with a 64-bit LONG_PTR, 0x80000000 must widen to 0x80000000,
    // not to 0xFFFFFFFF80000000. User data stays signed, so -1 remains -1.
    const bool unsignedValue = index == GWL_STYLE || index == GWL_EXSTYLE || index == GWL_ID;
    return LONG(SetWindowLongPtr(hwnd, index, unsignedValue ? LONG_PTR(DWORD(value)) : LONG_PTR(value)));
}

// ---------------------------------------------------------------- geometry

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return Windows().SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // Null as insertAfter means HWND_TOP, so without SWP_NOZORDER each move would also raise the
    // window.
    return Windows().SetWindowPos(hwnd, nullptr, x, y, width, height,
                                  SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    return Windows().GetWindowRect(hwnd, rect);
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    return Windows().GetClientRect(hwnd, rect);
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    if (!point || !Windows().IsWindow(hwnd))
        return FALSE;
    // With the client area's corner at (100, 80) on the screen, the screen point (130, 90) becomes
    // (30, 10).
    const POINT o = Windows().ClientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    if (!point || !Windows().IsWindow(hwnd))
        return FALSE;
    const POINT o = Windows().ClientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a, b;
    if (from && from != WindowManager::Desktop())
        a = Windows().ClientOrigin(from);
    if (to && to != WindowManager::Desktop())
        b = Windows().ClientOrigin(to);
    // The shift goes from one client area to the screen and on to the other: origins (100, 80) and
    // (40, 50) give (60, 30), so (5, 5) becomes (65, 35).
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed with dx in the low word and dy in the high one: (60, 30) gives
    // 0x001E003C.
    return int(MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy))));
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!Windows().IsWindow(hwnd))
        return FALSE;
    Windows().Invalidate(hwnd, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    core::WindowRecord* r = Windows().Find(hwnd);
    if (!r)
        return FALSE;
    // The record holds one flag, not a region, so validating a part leaves the window marked for
    // painting.
    if (!rect)
        r->invalid = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!Windows().IsWindow(hwnd))
        return FALSE;
    Windows().Update(hwnd);
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request)
{
    return request && Windows().TrackMouse(*request);
}

// ---------------------------------------------------------------- focus, capture

HWND GetFocus()
{
    return Windows().GetFocus();
}

HWND SetFocus(HWND hwnd)
{
    return Windows().SetFocus(hwnd);
}

HWND GetCapture()
{
    return Windows().GetCapture();
}

HWND SetCapture(HWND hwnd)
{
    return Windows().SetCapture(hwnd);
}

BOOL ReleaseCapture()
{
    return Windows().ReleaseCapture();
}

HWND GetActiveWindow()
{
    return Windows().GetActiveWindow();
}

HWND SetActiveWindow(HWND hwnd)
{
    return Windows().SetActiveWindow(hwnd);
}

// ---------------------------------------------------------------- keyboard

SHORT GetKeyState(int vk)
{
    return core::KeyboardState::Instance().GetKeyState(UINT(vk));
}

SHORT GetAsyncKeyState(int vk)
{
    // Reads the same table as GetKeyState, so the two give the same answer.
    return core::KeyboardState::Instance().GetKeyState(UINT(vk));
}

BOOL GetKeyboardState(BYTE* state)
{
    if (!state)
        return FALSE;
    core::KeyboardState::Instance().Get(state);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state)
{
    if (!state)
        return FALSE;
    core::KeyboardState::Instance().Set(state);
    return TRUE;
}

int GetSystemMetrics(int index)
{
    const RECT screen = Windows().ScreenRect();
    const RECT work = Windows().WorkArea();
    // With the default screen, SM_CYSCREEN gives 1080 and SM_CYMAXIMIZED 1040, the height without
    // the taskbar.
    switch (index) {
    case SM_CXSCREEN:
        return screen.right - screen.left;
    case SM_CYSCREEN:
        return screen.bottom - screen.top;
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
        return work.bottom - work.top;
    default:
        return 0;
    }
}
