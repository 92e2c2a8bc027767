#pragma once

// The mouse cursor as the system's code sees it: a shape chosen with
// SetCursor (usually while answering WM_SETCURSOR), the pointer position in
// screen coordinates, and a rectangle the pointer is confined to during a
// drag. The core keeps the state; the Qt layer shows the shape, reports
// where the pointer is with core::cursor::NativeMoved and keeps it inside
// the clip.

#include "platform/core/Types.h"

// Standard cursors, by the ids the system's code names them with.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_HAND = 32649;

// A standard cursor; the module is not looked at.
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Sets the shape; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Confines the pointer to a screen rectangle; null frees it.
BOOL ClipCursor(const RECT* rect);
// The confining rectangle; FALSE when the pointer is free.
BOOL GetClipCursor(RECT* rect);

namespace core::cursor {
// The standard cursor id of a handle (IDC_ARROW for null).
int CursorId(HCURSOR cursor);
// The native side saw the pointer at this screen point.
void NativeMoved(POINT screen);
}
