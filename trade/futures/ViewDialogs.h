#pragma once

#include "platform/core/Wnd.h"

class CTradeAccount;

namespace futures {

struct TFlavour;

// The modal dialogs the trade view and its pages open from the trade
// controls library and the settings.
class CViewDialogs {
public:
    // The on-screen keypad typing into the edit.
    static void RunKeyPad(CWnd* parent, HWND edit);
    // The trade parameters dialog; its end code (IDOK when committed).
    static INT_PTR RunParameters(CWnd* parent, const CTradeAccount& account, const TFlavour& flavour);
};

} // namespace futures
