#pragma once

#include "platform/qt/Dialog.h"

#include <string>
#include <vector>

class CTradeAccount;
class CTradeView;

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
    // An order ticket's confirmation (the trade controls' box, coloured by
    // the side, no password) with the order's lines: true on OK. A refusal
    // gives the ticket the focus back; false too when the ticket went
    // while the box was open.
    static bool ConfirmOrder(CTradeView& ticket, const std::vector<std::string>& lines, int side);
    // Why a ticket refuses its input, then the focus into the field (when
    // one is named and the ticket is still there).
    static void Refuse(CTradeView& ticket, const char* text, CWnd* focus);
    // A message box owned by a dialog: its answer, or 0 when the dialog's
    // window went while the box was open (a dialog on its caller's stack
    // outlives its window; nothing more is done with it then).
    static int Box(CDialog& dialog, const char* text, const char* caption = nullptr, UINT type = MB_OK);
};

} // namespace futures
