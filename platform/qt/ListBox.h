/*
 * Wraps a list box window in typed calls that send LB_ messages and cast the answers. The class
 * adds no fields, so the texts, selection and item data live in the control, and Create has to
 * succeed before the other calls mean anything.
 */
#pragma once

// A list box of GBK texts with item data.

#include "platform/qt/ControlWnd.h"

#include <string>

class CListBox : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_LISTBOX, "", style, rect, parent, id);
    }

    int AddString(const char* text) { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, const char* text) { return int(SendMessage(LB_INSERTSTRING, WPARAM(index), LPARAM(text))); }
    int DeleteString(UINT index) { return int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    int GetTextLen(int index) const { return int(SendMessage(LB_GETTEXTLEN, WPARAM(index))); }
    // The copy is not bounded: the buffer needs GetTextLen(index) + 1 bytes.
    int GetText(int index, char* buffer) const { return int(SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(buffer))); }
    void GetText(int index, std::string& text) const
    {
        int length = GetTextLen(index);
        // An invalid index gives the negative LB_ERR, which must not reach the size computation
        // below.
        if (length < 0) {
            text.clear();
            return;
        }
        // One byte more than the text, for the terminator LB_GETTEXT writes: 5 bytes of text need
        // 6.
        std::string buffer(size_t(length) + 1, '\0');
        GetText(index, buffer.data());
        text.assign(buffer.c_str(), size_t(length));
    }
    // The search begins after `start` and wraps around, so -1 begins at the first item.
    int FindString(int start, const char* text) const { return int(SendMessage(LB_FINDSTRING, WPARAM(start), LPARAM(text))); }
    int FindStringExact(int start, const char* text) const { return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text))); }
    int SetItemData(int index, DWORD_PTR data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
    DWORD_PTR GetItemData(int index) const { return DWORD_PTR(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
};
