/*
 * Keeps one byte per virtual key in a single shared table, which SetKeyDown updates key by key and
 * Set replaces whole.
 */
#include "platform/core/KeyboardState.h"

#include "platform/core/VirtualKeys.h"

#include <cstring>

namespace core {

KeyboardState& KeyboardState::Instance()
{
    static KeyboardState state;
    return state;
}

void KeyboardState::Get(BYTE state[256]) const
{
    std::memcpy(state, m_keys, sizeof m_keys);
}

void KeyboardState::Set(const BYTE state[256])
{
    std::memcpy(m_keys, state, sizeof m_keys);
}

void KeyboardState::Reset()
{
    std::memset(m_keys, 0, sizeof m_keys);
}

void KeyboardState::SetKeyDown(UINT vk, bool down)
{
    BYTE& k = m_keys[vk & 0xFF];
    // The toggle flips only when the key was up, so a repeated press report leaves it alone. From
    // 0x00 a press gives 0x81, the release 0x01 and the next press 0x80.
    if (down && !(k & kDown))
        k ^= kToggled;
    k = down ? BYTE(k | kDown) : BYTE(k & ~kDown);

    // The plain key stays down until both sides are up; its toggle bit is not changed here.
    auto plain = [this](UINT left, UINT right, UINT key) {
        const bool anyDown = ((m_keys[left] | m_keys[right]) & kDown) != 0;
        m_keys[key] = anyDown ? BYTE(m_keys[key] | kDown) : BYTE(m_keys[key] & ~kDown);
    };
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        plain(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    else if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        plain(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    else if (vk == VK_LMENU || vk == VK_RMENU)
        plain(VK_LMENU, VK_RMENU, VK_MENU);
}

SHORT KeyboardState::GetKeyState(UINT vk) const
{
    const BYTE k = m_keys[vk & 0xFF];
    return SHORT(uint16_t(((k & kDown) ? 0x8000 : 0) | (k & kToggled)));
}

}  // namespace core
