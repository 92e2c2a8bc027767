#pragma once

// Qt's keys as the system knows them: virtual-key codes, the packed lParam
// of key messages, and which presses are system keys (Alt combinations and
// F10, which reach windows as WM_SYSKEYDOWN).

#include "platform/core/Types.h"

#include <Qt>

class QKeyEvent;

namespace qtbridge {

class KeyMap {
public:
    // The virtual-key code of a Qt key; 0 when it has none. Shifted symbols
    // give the code of their key ('!' is '1'), keypad keys their keypad code.
    static UINT VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
    static UINT VirtualKey(const QKeyEvent& event);
    // The Qt key of a virtual-key code (for typing keys in tests); 0 if none.
    static int QtKey(UINT vk);
    // Repeat count, scan code, extended-key, Alt, previous-state and
    // transition bits, as key messages carry them.
    static LPARAM KeyLParam(UINT vk, int scanCode, bool up, bool autoRepeat, bool altDown, int repeat = 1);
    static LPARAM KeyLParam(const QKeyEvent& event, UINT vk);
    // Alt held without Ctrl, or F10: the press is a system key.
    static bool IsSystemKey(UINT vk, Qt::KeyboardModifiers modifiers);
    // Arrows, Insert, Delete, Home, End, Page Up/Down and the like.
    static bool IsExtendedKey(UINT vk);
};

} // namespace qtbridge
