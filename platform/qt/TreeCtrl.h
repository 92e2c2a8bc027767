/*
 * Wraps a tree view window in typed calls, each of which sends a TVM_ message and casts the answer
 * back. The class keeps no state of its own: items, selection and heights live with the control,
 * so Create must come first. The walking calls all go through GetNextItem and return null when
 * there is nothing further.
 */
#pragma once

// A tree view of GBK texts with item data.

#include "platform/qt/ControlWnd.h"

#include <string>

class CTreeCtrl : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_TREEVIEW, "", style, rect, parent, id);
    }

    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    // Passing null deletes every item, because TreeBackend treats it like TVI_ROOT; check a handle
    // from a search before handing it on.
    BOOL DeleteItem(HTREEITEM item) { return BOOL(SendMessage(TVM_DELETEITEM, 0, LPARAM(item))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, LPARAM(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // With null or TVI_ROOT this gives the first top-level item, so a recursive walk can start
    // from either.
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL ItemHasChildren(HTREEITEM item) const;
    // Null clears the selection. FALSE can also mean that the parent refused the change in
    // TVN_SELCHANGING.
    BOOL SelectItem(HTREEITEM item) { return BOOL(SendMessage(TVM_SELECTITEM, TVGN_CARET, LPARAM(item))); }
    BOOL Expand(HTREEITEM item, UINT code) { return BOOL(SendMessage(TVM_EXPAND, code, LPARAM(item))); }
    BOOL EnsureVisible(HTREEITEM item) { return BOOL(SendMessage(TVM_ENSUREVISIBLE, 0, LPARAM(item))); }
    UINT GetCount() const { return UINT(SendMessage(TVM_GETCOUNT)); }
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
    // A height of -1 keeps its sign through WPARAM and brings back the default row height.
    SHORT SetItemHeight(SHORT height) { return SHORT(SendMessage(TVM_SETITEMHEIGHT, WPARAM(height))); }
    SHORT GetItemHeight() const { return SHORT(SendMessage(TVM_GETITEMHEIGHT)); }
};
