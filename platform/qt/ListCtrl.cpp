#include "platform/qt/ListCtrl.h"

#include <vector>

namespace {

// Longest cell or heading text read back, in bytes.
constexpr int kTextMax = 1024;
// Width of a column inserted without one.
constexpr int kDefaultColumnWidth = 60;
// State images of a row's check box.
constexpr UINT kUnchecked = 1;
constexpr UINT kChecked = 2;
constexpr int kStateImageShift = 12;

} // namespace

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
    LVCOLUMN info;
    int count = 0;
    while (GetColumn(count, &info))
        ++count;
    return count;
}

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

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    std::vector<char> buffer(kTextMax, '\0');
    int length = GetItemText(item, subItem, buffer.data(), kTextMax);
    return std::string(buffer.data(), size_t(std::max(0, length)));
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEM info;
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = LPARAM(data);
    return SetItem(&info);
}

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

BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? kChecked : kUnchecked), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const
{
    if (!rect)
        return FALSE;
    rect->left = LONG(code);
    return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(item), LPARAM(rect)));
}
