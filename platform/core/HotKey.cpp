/*
 * Keeps the registered hot keys in one process-wide vector that registering appends to,
 * unregistering erases from and RegisteredHotKeys exposes by reference. There is no lock, so
 * callers must not use it from several threads at once, and a change invalidates iterators held on
 * the list.
 */
#include "platform/core/HotKey.h"

#include <algorithm>

namespace {

std::vector<core::HotKeyRecord>& Table()
{
    static std::vector<core::HotKeyRecord> table;
    return table;
}

// Repeat suppression changes nothing about which chord is meant.
UINT ChordModifiers(UINT modifiers)
{
    return modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
}

}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk)
{
    if (!hwnd || !vk)
        return FALSE;
    // Ctrl+K with MOD_NOREPEAT (0x4002) and without it (0x0002) both reduce to 0x0002, so the
    // second registration is refused.
    const UINT chord = ChordModifiers(modifiers);
    for (const core::HotKeyRecord& record : Table()) {
        if ((record.modifiers == chord && record.vk == vk) || (record.hwnd == hwnd && record.id == id))
            return FALSE;
    }
    Table().push_back({hwnd, id, chord, vk});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id)
{
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const core::HotKeyRecord& r) { return r.hwnd == hwnd && r.id == id; });
    if (it == table.end())
        return FALSE;
    table.erase(it);
    return TRUE;
}

namespace core {

const std::vector<HotKeyRecord>& RegisteredHotKeys()
{
    return Table();
}

}  // namespace core
