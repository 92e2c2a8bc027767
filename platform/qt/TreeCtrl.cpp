/*
 * Packs the tree calls that need a structure into TVINSERTSTRUCT, TVITEM or TVHITTESTINFO and
 * sends them as TVM_ messages. The structures live on the stack for the length of the call, and
 * the mask tells the receiver which fields to read or fill.
 */
#include "platform/qt/TreeCtrl.h"

#include <vector>

namespace {

// Longest item text read back, in bytes.
constexpr int kTextMax = 1024;

} // namespace

// TVIF_PARAM isn't in the mask, so a new item starts with data 0 until SetItemData is called.
HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text ? text : "");
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, LPARAM(&insert)));
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEM info;
    info.mask = TVIF_PARAM | TVIF_HANDLE;
    info.hItem = item;
    info.lParam = LPARAM(data);
    return BOOL(SendMessage(TVM_SETITEM, 0, LPARAM(&info)));
}

// 0 means either that the item wasn't found or that its data is 0.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEM info;
    info.mask = TVIF_PARAM | TVIF_HANDLE;
    info.hItem = item;
    return SendMessage(TVM_GETITEM, 0, LPARAM(&info)) ? DWORD_PTR(info.lParam) : 0;
}

// Returns at most 1023 bytes, since the last of the buffer's 1024 holds the closing zero. An
// unknown item gives an empty text.
std::string CTreeCtrl::GetItemText(HTREEITEM item) const
{
    std::vector<char> buffer(kTextMax, '\0');
    TVITEM info;
    info.mask = TVIF_TEXT | TVIF_HANDLE;
    info.hItem = item;
    info.pszText = buffer.data();
    info.cchTextMax = kTextMax;
    return SendMessage(TVM_GETITEM, 0, LPARAM(&info)) ? std::string(buffer.data()) : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    TVITEM info;
    info.mask = TVIF_TEXT | TVIF_HANDLE;
    info.hItem = item;
    // Null becomes an empty text and so clears the item; TreeBackend would ignore a null pointer
    // and keep the old text.
    info.pszText = const_cast<char*>(text ? text : "");
    return BOOL(SendMessage(TVM_SETITEM, 0, LPARAM(&info)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEM info;
    info.mask = TVIF_CHILDREN | TVIF_HANDLE;
    info.hItem = item;
    return SendMessage(TVM_GETITEM, 0, LPARAM(&info)) && info.cChildren ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, LPARAM(&info)));
    if (flags)
        *flags = info.flags;
    return item;
}
