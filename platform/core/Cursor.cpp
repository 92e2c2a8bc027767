/*
 * Keeps the cursor handle, pointer position and clip rectangle in globals that the free functions
 * read and change. SetCursorPos and ClipCursor pass the position through Confine, while
 * NativeMoved stores the reported point as it is.
 */
#include "platform/core/Cursor.h"

#include <algorithm>
#include <cstdint>

namespace {

HCURSOR g_cursor = nullptr;
POINT g_position;
bool g_clipped = false;
RECT g_clip;

// A confined pointer stays inside the rectangle (right and bottom excluded).
POINT Confine(POINT p)
{
    if (!g_clipped)
        return p;
    // std::clamp needs its low bound not above its high one, so an empty clip still yields a
    // point: left 10 and right 10 give max(10, 9) = 10, and x becomes 10.
    p.x = std::clamp(p.x, g_clip.left, std::max(g_clip.left, g_clip.right - 1));
    p.y = std::clamp(p.y, g_clip.top, std::max(g_clip.top, g_clip.bottom - 1));
    return p;
}

}

HCURSOR LoadCursor(HINSTANCE, int id)
{
    // A standard cursor's handle carries its id, as a resource id does.
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(id));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = g_cursor;
    g_cursor = cursor;
    return previous;
}

HCURSOR GetCursor() { return g_cursor; }

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = g_position;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    g_position = Confine(POINT{x, y});
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    g_clipped = rect != nullptr;
    if (rect)
        g_clip = *rect;
    // A new clip pulls the stored position inside at once, without waiting for a move.
    g_position = Confine(g_position);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect || !g_clipped)
        return FALSE;
    *rect = g_clip;
    return TRUE;
}

namespace core::cursor {

int CursorId(HCURSOR cursor)
{
    return cursor ? int(reinterpret_cast<uintptr_t>(cursor)) : IDC_ARROW;
}

void NativeMoved(POINT screen) { g_position = screen; }

}
