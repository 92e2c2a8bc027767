#pragma once

// Push, check and radio buttons and group boxes.

#include "platform/qt/ControlWnd.h"

class CButton : public CControlWnd {
public:
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_BUTTON, text, style, rect, parent, id);
    }

    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, WPARAM(highlight)); }
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, WPARAM(style), redraw); }
    // A push button's own colours; null for the usual look.
    void SetColours(const BUTTONCOLOURS* colours) { SendMessage(BM_SETCOLOURS, 0, LPARAM(colours)); }
    // The size that shows all of the caption.
    BOOL GetIdealSize(SIZE* size) const { return BOOL(SendMessage(BCM_GETIDEALSIZE, 0, LPARAM(size))); }
    // A click as the user makes it: BN_CLICKED reaches the parent.
    void Click() { SendMessage(BM_CLICK); }
};
