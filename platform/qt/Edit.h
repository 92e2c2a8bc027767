#pragma once

// An edit control: one line or several, read-only, digits only, password,
// upper case, with a length limit. Positions count characters.

#include "platform/qt/ControlWnd.h"

class CEdit : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_EDIT, "", style, rect, parent, id);
    }

    // (0, -1) selects all; (-1, 0) clears the selection; 0xFFFF puts the
    // caret at the end.
    void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
    void GetSel(int& start, int& end) const
    {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, WPARAM(&s), LPARAM(&e));
        start = int(s);
        end = int(e);
    }
    void ReplaceSel(const char* text) { SendMessage(EM_REPLACESEL, TRUE, LPARAM(text)); }
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(chars)); }
    void SetLimitText(UINT chars) { SendMessage(EM_LIMITTEXT, WPARAM(chars)); }
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
    void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM((unsigned char)ch)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
};
