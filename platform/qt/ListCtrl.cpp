/*
 * Puts a C++ face on a report list by sending LVM_ messages to its window. A call fills a small
 * LVITEM, LVCOLUMN or LVCELLEDIT on the stack, sends it and turns the answer into an index, a flag
 * or a string. No row or column is kept here, so a getter asks the window again at each call. The
 * structures and the pointers in them last only for the synchronous SendMessage, so the receiver
 * has to copy whatever it keeps.
 */
#include "platform/qt/ListCtrl.h"

#include <vector>

namespace {

// Longest cell or heading text read back, in bytes.
constexpr int kTextMax = 1024;
// Width of a column inserted without one.
constexpr int kDefaultColumnWidth = 60;
// State images of a row's check box.
constexpr UINT kUnchecked = 1;
// GetCheck compares with this exact index, so a state image of 0 (none set) reads as unticked,
// just as 1 does.
constexpr UINT kChecked = 2;
constexpr int kStateImageShift = 12;

} // namespace

// A negative width stands for "not given" and becomes 60 pixels, while 0 is passed on as it is and
// hides the column. The last parameter is ignored.
int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int)
{
    LVCOLUMN info;
    info.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
    info.pszText = const_cast<char*>(heading ? heading : "");
    info.fmt = format;
    info.cx = width < 0 ? kDefaultColumnWidth : width;
    return int(SendMessage(LVM_INSERTCOLUMN, WPARAM(column), LPARAM(&info)));
}

int CListCtrl::GetColumnCount() const
{
    return int(SendMessage(LVM_GETCOLUMNCOUNT));
}

// Returns an empty string for a column that does not exist; a heading longer than 1023 bytes comes
// back cut, as the buffer also holds the terminator.
std::string CListCtrl::GetColumnText(int column) const
{
    char buffer[kTextMax] = {};
    LVCOLUMN info;
    info.mask = LVCF_TEXT;
    info.pszText = buffer;
    info.cchTextMax = kTextMax;
    if (!GetColumn(column, &info))
        return std::string();
    return buffer;
}

int CListCtrl::InsertItem(int item, const char* text)
{
    LVITEM info;
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&info);
}

// Sends only a pointer into `texts` and a count, so the vector must stay unchanged until the
// message returns.
int CListCtrl::InsertRow(int item, const std::vector<std::string>& texts)
{
    LVROWTEXTS row;
    row.texts = texts.data();
    row.count = int(texts.size());
    return int(SendMessage(LVM_INSERTROWTEXTS, WPARAM(item), LPARAM(&row)));
}

// No mask is set, because the message itself means text; a null pointer clears the cell.
BOOL CListCtrl::SetItemText(int item, int subItem, const char* text)
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = const_cast<char*>(text ? text : "");
    return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(item), LPARAM(&info)));
}

int CListCtrl::GetItemText(int item, int subItem, char* buffer, int length) const
{
    LVITEM info;
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = length;
    return int(SendMessage(LVM_GETITEMTEXT, WPARAM(item), LPARAM(&info)));
}

// The string is built from the returned length, not by looking for a terminator; a negative answer
// is taken as 0 and gives an empty string.
std::string CListCtrl::GetItemText(int item, int subItem) const
{
    char buffer[kTextMax];
    int length = GetItemText(item, subItem, buffer, kTextMax);
    return std::string(buffer, size_t(std::max(0, length)));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = LPARAM(data);
    return SetItem(&info);
}

// A result of 0 can mean a failed read or a stored 0; callers that store 0 cannot tell the two
// apart.
DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    return GetItem(&info) ? DWORD_PTR(info.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEM info;
    info.state = state;
    info.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(item), LPARAM(&info)));
}

BOOL CListCtrl::GetCheck(int item) const
{
    return (GetItemState(item, LVIS_STATEIMAGEMASK) >> kStateImageShift) == kChecked;
}

// Only the state image bits are in the mask, so selection and focus stay as they are. Ticked is
// image 2, shifted by 12 bits to 0x2000; unticked is image 1, 0x1000.
BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? kChecked : kUnchecked), LVIS_STATEIMAGEMASK);
}

// `rect` is input as well as output: `code` travels in its left member and the answer overwrites
// it.
BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const
{
    if (!rect)
        return FALSE;
    rect->left = LONG(code);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(item), LPARAM(rect)));
}

namespace {

// An LVCELLEDIT over `choices`, whose pointers live as long as `pointers`.
LVCELLEDIT CellEdit(int subItem, LvCellEditor editor, const std::vector<std::string>& choices,
                    std::vector<const char*>& pointers)
{
    // c_str() pointers stay valid only while `choices` is unchanged, so the caller keeps both
    // vectors alive across its SendMessage.
    for (const std::string& choice : choices)
        pointers.push_back(choice.c_str());
    LVCELLEDIT edit;
    edit.iSubItem = subItem;
    edit.editor = editor;
    edit.choices = pointers.data();
    edit.choiceCount = int(pointers.size());
    return edit;
}

} // namespace

CWnd* CListCtrl::EditCell(int item, int subItem, LvCellEditor editor, const std::vector<std::string>& choices)
{
    std::vector<const char*> pointers;
    LVCELLEDIT edit = CellEdit(subItem, editor, choices, pointers);
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITCELL, WPARAM(item), LPARAM(&edit))));
}

void CListCtrl::SetColumnEditor(int column, LvCellEditor editor, const std::vector<std::string>& choices)
{
    std::vector<const char*> pointers;
    LVCELLEDIT edit = CellEdit(column, editor, choices, pointers);
    SendMessage(LVM_SETCOLUMNEDITOR, WPARAM(column), LPARAM(&edit));
}

CWnd* CListCtrl::GetCellEditor() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCELL)));
}

// The message can answer row and column through two pointers; this passes the row's alone and
// leaves the other null, and GetEditSubItem does the reverse.
int CListCtrl::GetEditItem() const
{
    int item = -1;
    SendMessage(LVM_GETEDITCELL, WPARAM(&item));
    return item;
}

int CListCtrl::GetEditSubItem() const
{
    int subItem = -1;
    SendMessage(LVM_GETEDITCELL, 0, LPARAM(&subItem));
    return subItem;
}
