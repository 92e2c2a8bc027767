#pragma once

// A list view in report mode: columns, rows of GBK cell texts with item
// data, selection, check boxes, and virtual lists whose cells the parent
// supplies through LVN_GETDISPINFO.

#include "platform/qt/ControlWnd.h"

#include <string>
#include <vector>

class CListCtrl : public CControlWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_LISTVIEW, "", style, rect, parent, id);
    }

    // Columns.
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }
    int GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
    // LVSCW_AUTOSIZE fits the contents; 0 hides the column.
    BOOL SetColumnWidth(int column, int width) { return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), width)); }
    BOOL GetColumn(int column, LVCOLUMN* info) const { return BOOL(SendMessage(LVM_GETCOLUMN, WPARAM(column), LPARAM(info))); }
    BOOL SetColumn(int column, const LVCOLUMN* info) { return BOOL(SendMessage(LVM_SETCOLUMN, WPARAM(column), LPARAM(info))); }
    // The number of columns and a heading (not in the original's API, where
    // the header control answers them).
    int GetColumnCount() const;
    std::string GetColumnText(int column) const;

    // Rows.
    int InsertItem(int item, const char* text);
    // A row and all its cells in one message (not in the original's API):
    // texts from the first column, missing ones empty, extra ones dropped.
    // The row's index, -1 on failure.
    int InsertRow(int item, const std::vector<std::string>& texts);
    int InsertItem(const LVITEM* item) { return int(SendMessage(LVM_INSERTITEM, 0, LPARAM(item))); }
    BOOL SetItemText(int item, int subItem, const char* text);
    std::string GetItemText(int item, int subItem) const;
    int GetItemText(int item, int subItem, char* buffer, int length) const;
    BOOL SetItem(const LVITEM* item) { return BOOL(SendMessage(LVM_SETITEM, 0, LPARAM(item))); }
    BOOL GetItem(LVITEM* item) const { return BOOL(SendMessage(LVM_GETITEM, 0, LPARAM(item))); }
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    BOOL DeleteItem(int item) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(item))); }
    BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
    // For a virtual list: how many rows there are.
    void SetItemCount(int count) { SendMessage(LVM_SETITEMCOUNT, WPARAM(count)); }
    // Reorders the rows by the comparison, stably; it is given the rows'
    // indexes before the sort. Cells, data, ticks and the selection move
    // with their rows. FALSE for a virtual list.
    BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data)
    {
        return BOOL(SendMessage(LVM_SORTITEMSEX, WPARAM(data), LPARAM(compare)));
    }
    BOOL RedrawItems(int first, int last) { return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(first), LPARAM(last))); }

    // Selection, focus and check boxes.
    int GetNextItem(int start, int flags) const { return int(SendMessage(LVM_GETNEXTITEM, WPARAM(start), LPARAM(flags))); }
    int GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int item) { return int(SendMessage(LVM_SETSELECTIONMARK, 0, LPARAM(item))); }
    UINT GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const { return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(item), LPARAM(mask))); }
    BOOL GetCheck(int item) const;
    BOOL SetCheck(int item, BOOL check = TRUE);
    DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    DWORD SetExtendedStyle(DWORD style) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }
    BOOL EnsureVisible(int item, BOOL partialOk = FALSE) { return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(item), partialOk)); }
    int GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL GetItemRect(int item, RECT* rect, UINT code = 0) const;
    // A cell's rectangle in client coordinates, for an editor over it.
    BOOL GetSubItemRect(int item, int subItem, int area, RECT& rect) const
    {
        rect.top = subItem;
        rect.left = area;
        return BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(item), LPARAM(&rect)));
    }
    int HitTest(LVHITTESTINFO* info) const { return int(SendMessage(LVM_HITTEST, 0, LPARAM(info))); }

    // The header's check box of a list with check boxes: ticking it ticks
    // every row (each row's change reaches the parent as a click's does);
    // it shows ticked while every row is. `rowsToo` FALSE sets the mark
    // alone.
    BOOL GetHeaderCheck() const { return BOOL(SendMessage(LVM_GETHEADERCHECK)); }
    void SetHeaderCheck(BOOL check, BOOL rowsToo = TRUE) { SendMessage(LVM_SETHEADERCHECK, WPARAM(check), LPARAM(rowsToo)); }

    // In-place editing: an editor over a cell; Enter, a choice or the focus
    // leaving writes the text back and the parent gets LVN_ENDCELLEDIT,
    // each spin press LVN_CELLSPIN (see SetCellEditMessages); Esc drops it.
    CWnd* EditCell(int item, int subItem, LvCellEditor editor = LvCellEditor::Edit,
                   const std::vector<std::string>& choices = {});
    // A click on a cell of `column` opens `editor` over it.
    void SetColumnEditor(int column, LvCellEditor editor, const std::vector<std::string>& choices = {});
    void ClearColumnEditor(int column) { SendMessage(LVM_SETCOLUMNEDITOR, WPARAM(column)); }
    void EndCellEdit(BOOL keep = TRUE) { SendMessage(LVM_ENDCELLEDIT, WPARAM(keep)); }
    // The open editor (null for none) and the cell last edited.
    CWnd* GetCellEditor() const;
    int GetEditItem() const;
    int GetEditSubItem() const;
    // Messages sent to the parent instead of the notifications: `spin`
    // with the editor's window and the NMUPDOWN, `end` with the editor's
    // window; 0 keeps the notification.
    void SetCellEditMessages(UINT spin, UINT end) { SendMessage(LVM_SETCELLEDITMESSAGES, WPARAM(spin), LPARAM(end)); }

    // The sort arrow in a heading (-1: none); the list does not sort itself.
    void SetSortArrow(int column, BOOL ascending) { SendMessage(LVM_SETSORTARROW, WPARAM(column), LPARAM(ascending)); }
    int GetSortArrow(BOOL* ascending = nullptr) const { return int(SendMessage(LVM_GETSORTARROW, 0, LPARAM(ascending))); }

    BOOL SetBkColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(colour))); }
    BOOL SetTextColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(colour))); }
    BOOL SetTextBkColor(COLORREF colour) { return BOOL(SendMessage(LVM_SETTEXTBKCOLOR, 0, LPARAM(colour))); }
};
