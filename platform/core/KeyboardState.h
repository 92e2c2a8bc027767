#pragma once

// The thread's keyboard state as the system's code reads it: per virtual key,
// bit 0x80 while down and bit 0x01 toggled by each press (Caps Lock and the
// like). The native side reports presses and releases; a program may also
// overwrite the whole table (SetKeyboardState) to fake a key, as the trade
// panes do with Shift. User-interface thread only.

#include "platform/core/Types.h"

namespace core {

class KeyboardState {
public:
    static KeyboardState& Instance();

    void Get(BYTE state[256]) const;
    void Set(const BYTE state[256]);
    // A press or release; the sided Shift, Ctrl and Alt keys also drive the
    // plain key, which is what the system's code asks about.
    void SetKeyDown(UINT vk, bool down);
    // High bit (negative) while down, low bit toggled.
    SHORT GetKeyState(UINT vk) const;
    bool IsDown(UINT vk) const { return (m_keys[vk & 0xFF] & kDown) != 0; }
    void Reset();

    static constexpr BYTE kDown = 0x80;
    static constexpr BYTE kToggled = 0x01;

private:
    KeyboardState() = default;
    BYTE m_keys[256] = {};
};

}  // namespace core
