/*
 * Translates between Qt keys and virtual-key codes and packs the lParam of key messages. Letters,
 * digits and function keys are computed from their ranges, the rest is looked up in two tables,
 * one of them for the keypad. The same tables serve both directions, so the order of their rows
 * matters. The QKeyEvent overloads pull the values out of the event and call the plain ones.
 */
#include "platform/qt/KeyMap.h"

#include "platform/core/VirtualKeys.h"

#include <QKeyEvent>

namespace qtbridge {

namespace {

// Both directions take the first row that matches. Where several Qt keys share a code, the row
// listed first is the one QtKey returns: VK_TAB gives Key_Tab, not Key_Backtab, and VK_OEM_1 gives
// the semicolon, not the colon.
struct KeyPair {
    int qt;
    UINT vk;
};

// Keys whose code does not follow from their character.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},      {Qt::Key_Enter, VK_RETURN},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},    {Qt::Key_Alt, VK_MENU},         {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},        {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},        {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},            {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},              {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},     {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},          {Qt::Key_Meta, VK_LWIN},        {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Clear, VK_CLEAR},
    // Punctuation of a US keyboard, unshifted and shifted.
    {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},      {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},  {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},    {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},  {Qt::Key_ParenRight, '0'},
};

// The keypad's own codes.
const KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Enter, VK_RETURN},
};

// Bit positions of a key message's lParam.
constexpr int kScanCodeShift = 16;
constexpr LPARAM kExtendedBit = LPARAM(1) << 24;
constexpr LPARAM kContextBit = LPARAM(1) << 29;   // Alt held
constexpr LPARAM kPreviousBit = LPARAM(1) << 30;  // the key was already down
constexpr LPARAM kTransitionBit = LPARAM(1) << 31; // the key is being released
constexpr int kRepeatMask = 0xFFFF;
constexpr int kScanCodeMask = 0xFF;
// X11 key codes are PC scan codes plus 8.
constexpr int kX11KeycodeOffset = 8;

} // namespace

UINT KeyMap::VirtualKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad has to be tried first, since its keys share Qt codes with the main keys:
    // Key_Asterisk is VK_MULTIPLY here but '8' from the general table. Keypad keys without a row,
    // such as the arrows, fall through to the lookups below.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + UINT(key - Qt::Key_0);
        for (const KeyPair& pair : kKeypad)
            if (pair.qt == key)
                return pair.vk;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);  // the codes of letters and digits are their ASCII capitals
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.qt == key)
            return pair.vk;
    // KeyFilter sends no key message for 0, only the characters of the press.
    return 0;
}

UINT KeyMap::VirtualKey(const QKeyEvent& event)
{
    return VirtualKey(event.key(), event.modifiers());
}

int KeyMap::QtKey(UINT vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return int(vk);
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return Qt::Key_F1 + int(vk - VK_F1);
    // The result does not say that the key was on the keypad: VK_NUMPAD5 gives Key_5, which
    // VirtualKey turns into '5' unless the caller adds KeypadModifier.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return Qt::Key_0 + int(vk - VK_NUMPAD0);
    // VK_RETURN is left to the general table, so it gives Key_Return and not the keypad's
    // Key_Enter.
    for (const KeyPair& pair : kKeypad)
        if (pair.vk == vk && vk != VK_RETURN)
            return pair.qt;
    for (const KeyPair& pair : kKeys)
        if (pair.vk == vk)
            return pair.qt;
    return 0;
}

bool KeyMap::IsExtendedKey(UINT vk)
{
    switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_SNAPSHOT: case VK_LWIN: case VK_RWIN: case VK_APPS:
        return true;
    default:
        return false;
    }
}

// Pressing VK_LEFT once with scan code 0x4B gives 0x014B0001: count 1, the scan code from bit 16
// and the extended bit. Releasing it adds the top two bits, 0xC14B0001. Counts and scan codes are
// cut to 16 and 8 bits, so they cannot spill into the flags.
LPARAM KeyMap::KeyLParam(UINT vk, int scanCode, bool up, bool autoRepeat, bool altDown, int repeat)
{
    LPARAM lParam = LPARAM(repeat & kRepeatMask) | (LPARAM(scanCode & kScanCodeMask) << kScanCodeShift);
    if (IsExtendedKey(vk))
        lParam |= kExtendedBit;
    if (altDown)
        lParam |= kContextBit;
    // A key being released was down before, so both bits are set whatever autoRepeat says.
    if (up)
        lParam |= kPreviousBit | kTransitionBit;
    else if (autoRepeat)
        lParam |= kPreviousBit;
    return lParam;
}

LPARAM KeyMap::KeyLParam(const QKeyEvent& event, UINT vk)
{
    int native = int(event.nativeScanCode());
    // Key code 38 becomes scan code 30; codes of 8 or less, including the 0 of an event without
    // one, give 0.
    int scan = native > kX11KeycodeOffset ? native - kX11KeycodeOffset : 0;
    bool up = event.type() == QEvent::KeyRelease;
    bool alt = event.modifiers() & Qt::AltModifier;
    return KeyLParam(vk, scan, up, event.isAutoRepeat(), alt);
}

bool KeyMap::IsSystemKey(UINT vk, Qt::KeyboardModifiers modifiers)
{
    // Tested before the modifiers, so F10 stays a system key even with Ctrl held.
    if (vk == VK_F10)
        return true;
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

} // namespace qtbridge
