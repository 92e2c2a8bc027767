/*
 * Gives the tab control's messages typed calls. Items, selection and layout live in the control
 * that answers them, so each call here sends a message and converts its result.
 */
#pragma once

// A tab control; the parent places its pages in the display area.

#include "platform/qt/ControlWnd.h"

class CTabCtrl : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_TABCONTROL, "", style, rect, parent, id);
    }

    // Returns the index the tab got, which differs from the one passed if that was out of range.
    // The cast is needed because TCITEM serves reading and writing alike; inserting only reads the
    // text, and null counts as empty.
    int InsertItem(int index, const char* text)
    {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text ? text : "");
        return int(SendMessage(TCM_INSERTITEM, WPARAM(index), LPARAM(&item)));
    }
    BOOL DeleteItem(int index) { return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return int(SendMessage(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return int(SendMessage(TCM_GETCURSEL)); }
    // Returns the index selected before, or -1 if the new one is out of range. The parent gets no
    // selection notifications from this.
    int SetCurSel(int index) { return int(SendMessage(TCM_SETCURSEL, WPARAM(index))); }
    // The caller fills in the mask first, and for text also a buffer and its size in cchTextMax.
    BOOL GetItem(int index, TCITEM* item) const { return BOOL(SendMessage(TCM_GETITEM, WPARAM(index), LPARAM(item))); }
    BOOL GetItemRect(int index, RECT* rect) const { return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(index), LPARAM(rect))); }
    // FALSE: from the control's rectangle to its display area.
    void AdjustRect(BOOL larger, RECT* rect) { SendMessage(TCM_ADJUSTRECT, WPARAM(larger), LPARAM(rect)); }
    void SetPadding(SIZE padding) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(padding.cx, padding.cy)); }
};
