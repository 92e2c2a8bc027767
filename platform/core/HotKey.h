#pragma once

// System-wide hot keys as the program registers them. They are only
// recorded: nothing grabs the keyboard of the desktop, so a registered chord
// never turns into WM_HOTKEY, and other programs keep their keys. A chord
// can be registered once at a time; a window's id names one registration.

#include "platform/core/Types.h"

#include <vector>

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
constexpr UINT MOD_NOREPEAT = 0x4000;

// FALSE when the window is missing, the chord is taken, or the window
// already uses the id.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
// FALSE when the window has no hot key of that id.
BOOL UnregisterHotKey(HWND hwnd, int id);

namespace core {

struct HotKeyRecord {
    HWND hwnd = nullptr;
    int id = 0;
    UINT modifiers = 0;  // MOD_ flags, MOD_NOREPEAT left out
    UINT vk = 0;
};

// What is registered now, in order of registration.
const std::vector<HotKeyRecord>& RegisteredHotKeys();

}  // namespace core
