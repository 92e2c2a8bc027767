/*
 * Wraps a combo box window in typed calls: each one packs its arguments into a CB_ message, sends
 * it at once and casts the answer back. The object keeps no list state of its own, so every answer
 * reflects the control at that moment. A bad index comes back as CB_ERR (-1).
 */
#pragma once

// A combo box: drop-down list or editable, optionally sorted. Texts are GBK.

#include "platform/qt/ControlWnd.h"

#include <string>

class CComboBox : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_COMBOBOX, "", style, rect, parent, id);
    }

    int AddString(const char* text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
    // Index -1 appends. In a sorted list the index is ignored and the text goes to its sorted
    // place, so use the answered index.
    int InsertString(int index, const char* text) { return int(SendMessage(CB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
    int DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
    // The buffer must hold GetLBTextLen(index) + 1 bytes, as the terminating zero is written too.
    int GetLBText(int index, char* buffer) const { return int(SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(buffer))); }
    void GetLBText(int index, std::string& text) const
    {
        int length = GetLBTextLen(index);
        if (length < 0) {
            text.clear();
            return;
        }
        // The length counts GBK bytes without the terminator: two Chinese characters give 4, so 5
        // bytes are reserved.
        std::string buffer(size_t(length) + 1, '\0');
        GetLBText(index, buffer.data());
        text.assign(buffer.c_str(), size_t(length));
    }
    // The search begins after start and wraps round; -1 begins at the first row.
    int FindString(int start, const char* text) const { return int(SendMessage(CB_FINDSTRING, WPARAM(start), LPARAM(text))); }
    int FindStringExact(int start, const char* text) const { return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text))); }
    int SelectString(int start, const char* text) { return int(SendMessage(CB_SELECTSTRING, WPARAM(start), LPARAM(text))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    // An item whose data is -1 can't be told from a bad index.
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    // Index -1: the height of the selection field.
    int SetItemHeight(int index, UINT height) { return int(SendMessage(CB_SETITEMHEIGHT, WPARAM(index), LPARAM(height))); }
    int GetItemHeight(int index) const { return int(SendMessage(CB_GETITEMHEIGHT, WPARAM(index))); }
    BOOL LimitText(int chars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(chars))); }
    // Both positions travel as 16-bit halves of one LPARAM. Start -1 removes the selection; end -1
    // selects to the end of the text.
    BOOL SetEditSel(int start, int end) { return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
    BOOL GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
};
