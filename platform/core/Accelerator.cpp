/*
 * Matches key messages against a table of chords and sends the window a WM_COMMAND for the first
 * entry that fits. The table owns its copied entries until DestroyAcceleratorTable frees it.
 */
#include "platform/core/Accelerator.h"

#include "platform/core/KeyboardState.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto* table = new HACCEL__;
    table->entries.assign(entries, entries + count);
    return table;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    if (!table)
        return FALSE;
    delete table;
    return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    if (!hwnd || !table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    const core::KeyboardState& keys = core::KeyboardState::Instance();
    BYTE state = 0;
    if (keys.IsDown(VK_SHIFT))
        state |= FSHIFT;
    if (keys.IsDown(VK_CONTROL))
        state |= FCONTROL;
    if (keys.IsDown(VK_MENU))
        state |= FALT;
    for (const ACCEL& entry : table->entries) {
        if (!(entry.fVirt & FVIRTKEY) || entry.key != WORD(msg->wParam))
            continue;
        // The modifiers must match exactly, in both directions. With Shift and Ctrl down, state is
        // 0x04 | 0x08 = 0x0C, so an entry for Ctrl alone (0x08) is passed over. FVIRTKEY is masked
        // out because state never holds it.
        if ((entry.fVirt & (FSHIFT | FCONTROL | FALT)) != state)
            continue;
        ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}

namespace core {

std::vector<ACCEL> AcceleratorEntries(HACCEL table)
{
    return table ? table->entries : std::vector<ACCEL>();
}

}  // namespace core
