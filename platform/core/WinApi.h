#pragma once

// The Win32-style functions the system's code calls on window handles,
// messages, timers, focus and the keyboard. They act on the core's window
// tree (WindowManager), queue (MessageQueue) and timers (TimerTable).
// User-interface thread only, except PostMessage and SendMessage.

#include "platform/core/Messages.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WindowStyles.h"

// Messages. SendMessage calls the window procedure at once (re-entrant); from
// another thread it waits until the user-interface thread has handled it.
// PostMessage queues (safe from the worker thread; null hwnd posts a thread
// message that only a PeekMessage loop sees).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);

// Timers (see TimerTable): hwnd null makes a thread timer whose id may be
// replaced; use the returned id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds of the event loop's clock, wrapping at 2^32: compare ticks by
// unsigned difference only (now - then >= timeout).
DWORD GetTickCount();

// Registers (once per distinct set of arguments) a window class with the
// class style, cursor, background and icon given, and returns its name, which
// stays valid for the life of the process.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);

// Windows.
BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND FindWindow(const char* className, const char* windowName);
HWND GetDesktopWindow();
int GetClassName(HWND hwnd, char* buffer, int size);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);

// Geometry.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
// Maps points between two windows' client areas (null: the screen).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);

// Asks for WM_MOUSELEAVE when the pointer next leaves the window (one notice
// per request), cancels or queries the request.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

// Focus, capture, activation.
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

// Keyboard state as the system last saw it; a program may fake keys with
// SetKeyboardState (the trade panes fake Shift for Shift+Tab).
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state);
BOOL SetKeyboardState(const BYTE* state);

// Sizes of the screen the windows live on. SM_CXMAXIMIZED/SM_CYMAXIMIZED
// come from the work area (the screen less the taskbar), as a maximised
// top-level window is; other indexes give 0.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
int GetSystemMetrics(int index);
