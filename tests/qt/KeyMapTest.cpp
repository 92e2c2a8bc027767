/*
 * Checks the translation between Qt keys and Windows virtual keys, and the LPARAM and system-key
 * decision that go with a key message. Modifiers matter to both: they pick the keypad codes and
 * can make a key a system key. Expected LPARAMs follow the bit layout of WM_KEYDOWN and WM_KEYUP.
 */
#include "platform/qt/KeyMap.h"

#include "platform/core/VirtualKeys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using qtbridge::KeyMap;

TEST(KeyMap, QtKeysBecomeVirtualKeys)
{
    struct Case {
        int qt;
        Qt::KeyboardModifiers modifiers;
        UINT vk;
    };
    // A shifted symbol maps back to the key it is typed with, so Percent gives '5'. Only the
    // keypad modifier separates VK_NUMPAD5 from '5', and an unknown key gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_M, Qt::AltModifier, 'M'},
        {Qt::Key_5, Qt::NoModifier, '5'},
        {Qt::Key_Percent, Qt::ShiftModifier, '5'},
        {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD5},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Period, Qt::NoModifier, VK_OEM_PERIOD},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F12, Qt::NoModifier, VK_F12},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Tab, Qt::NoModifier, VK_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Up, Qt::NoModifier, VK_UP},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.qt);
        EXPECT_EQ(KeyMap::VirtualKey(k.qt, k.modifiers), k.vk);
    }
    // Qt marks the keypad by a modifier, not in the key code, so VK_NUMPAD0 needs it added back to
    // survive the round trip.
    for (UINT vk : {UINT('Q'), VK_F10, VK_DOWN, VK_RETURN, VK_NUMPAD0})
        EXPECT_EQ(KeyMap::VirtualKey(KeyMap::QtKey(vk), vk == VK_NUMPAD0 ? Qt::KeypadModifier : Qt::NoModifier), vk);
}

TEST(KeyMap, KeyMessagesCarryRepeatScanAndTransitionBits)
{
    LPARAM down = KeyMap::KeyLParam('A', 30, false, false, false);
    // Scan code 30 is 0x1E in bits 16 to 23, over a repeat count of 1 in the low word.
    EXPECT_EQ(down, LPARAM(0x001E0001));
    LPARAM repeat = KeyMap::KeyLParam('A', 30, false, true, false);
    EXPECT_EQ(repeat, LPARAM(0x401E0001));
    LPARAM up = KeyMap::KeyLParam('A', 30, true, false, false);
    EXPECT_EQ(up & 0xC0000000, LPARAM(0xC0000000));
    LPARAM altUp = KeyMap::KeyLParam(VK_UP, 72, false, false, true);
    EXPECT_TRUE(altUp & (1 << 24));  // extended
    EXPECT_TRUE(altUp & (1 << 29));  // Alt held

    QKeyEvent event(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, 116, 0, 0);
    LPARAM fromEvent = KeyMap::KeyLParam(event, VK_DOWN);
    EXPECT_EQ((fromEvent >> 16) & 0xFF, 108);  // X key code less 8
    EXPECT_TRUE(fromEvent & 0x80000000);
}

TEST(KeyMap, AltCombinationsAndF10AreSystemKeys)
{
    EXPECT_TRUE(KeyMap::IsSystemKey('Q', Qt::AltModifier));
    EXPECT_TRUE(KeyMap::IsSystemKey(VK_F10, Qt::NoModifier));
    // Ctrl held with Alt makes it an ordinary key again, as with AltGr, which Windows reports as
    // both.
    EXPECT_FALSE(KeyMap::IsSystemKey('Q', Qt::AltModifier | Qt::ControlModifier));
    EXPECT_FALSE(KeyMap::IsSystemKey(VK_F9, Qt::ShiftModifier));
}
