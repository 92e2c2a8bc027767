/*
 * Wraps the up-down control's messages in typed calls, so that range, position and buddy stay with
 * the control and nothing is stored here.
 */
#pragma once

// An up-down control, with or without a buddy window.

#include "platform/qt/ControlWnd.h"

class CSpinButtonCtrl : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(UPDOWN_CLASS, "", style, rect, parent, id);
    }

    // The message wants the upper limit in the low word and the lower one in the high word, hence
    // the swapped order. Limits beyond 16 bits need SetRange32.
    void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, WPARAM(&lower), LPARAM(&upper)); }
    int SetPos(int pos) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(pos))); }
    int GetPos() const { return int(SendMessage(UDM_GETPOS32)); }
    // Null takes the buddy away; the result is the window the message returns, the former buddy.
    CWnd* SetBuddy(CWnd* buddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, WPARAM(buddy ? buddy->GetSafeHwnd() : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};
