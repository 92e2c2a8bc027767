/*
 * Builds a report list's columns and rows, gives columns their in-place editors and sorts the rows
 * when a heading is clicked. A click arrives in OnChildNotify, SortBy updates the remembered
 * column and direction, and SortRows orders the cells through CSortKey and hands the resulting
 * ranks to the base list. ReSort runs the same last step without turning the direction round.
 * Choice columns and their strings are both remembered, so they can be added in either order.
 */
#include "outside/brennic/SortListCtrl.h"

#include "outside/brennic/SortKey.h"

#include "platform/core/WinApi.h"

#include <algorithm>

void CSortListCtrl::Prepare()
{
    SetCellEditMessages(kSpinMessage, kEndEditMessage);
}

BOOL CSortListCtrl::SetHeadings(const char* const* headings, int count, int format)
{
    if (!GetSafeHwnd() || count < 0 || (count > 0 && !headings))
        return FALSE;
    Prepare();
    DeleteAllItems();
    // Deleting from the last column down keeps the remaining indices valid: three columns go as 2,
    // 1, 0.
    for (int column = GetColumnCount(); column > 0; --column)
        DeleteColumn(column - 1);
    for (int column = 0; column < count; ++column)
        if (InsertColumn(column, headings[column] ? headings[column] : "", format) < 0)
            return FALSE;
    // A remembered index would point into the old columns, so the next ReSort must find none.
    m_sortColumn = -1;
    CListCtrl::SetSortArrow(-1, TRUE);
    return TRUE;
}

BOOL CSortListCtrl::SetHeadings(const std::string* headings, int count, int format)
{
    if (count < 0 || (count > 0 && !headings))
        return FALSE;
    std::vector<const char*> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(headings[i].c_str());
    // The pointers borrow the caller's strings for this call. With a count of 0 the array may be
    // null, which the other overload accepts.
    return SetHeadings(texts.data(), count, format);
}

int CSortListCtrl::AddItem(const std::vector<std::string>& texts)
{
    if (!GetSafeHwnd())
        return -1;
    return InsertRow(GetItemCount(), texts);
}

void CSortListCtrl::AutoSizeColumns(int column)
{
    const int columns = GetColumnCount();
    const int first = column < 0 ? 0 : column;
    // A column past the end leaves first above last, so the loop does nothing.
    const int last = column < 0 ? columns - 1 : std::min(column, columns - 1);
    for (int c = first; c <= last; ++c)
        SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
}

void CSortListCtrl::SetDefaultSort(int sort)
{
    m_sortable = sort != 0;
}

void CSortListCtrl::AddEditableColIdx(int column)
{
    Prepare();
    SetColumnEditor(column, LvCellEditor::Spin);
}

void CSortListCtrl::AddComboBoxColIdx(int column)
{
    Prepare();
    if (std::find(m_comboColumns.begin(), m_comboColumns.end(), column) == m_comboColumns.end())
        m_comboColumns.push_back(column);
    SetColumnEditor(column, LvCellEditor::ComboBox, m_comboStrings);
}

void CSortListCtrl::AddComboBoxString(const std::string& text)
{
    m_comboStrings.push_back(text);
    // An editor set earlier is given the whole list again, so that it offers the new string too.
    for (int column : m_comboColumns)
        SetColumnEditor(column, LvCellEditor::ComboBox, m_comboStrings);
}

BOOL CSortListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT*)
{
    if (message != WM_NOTIFY || !m_sortable)
        return FALSE;
    // Other notifications may carry a different structure, so only the common header is read until
    // the code is known to be a column click.
    const auto* header = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (header->hdr.code == LVN_COLUMNCLICK)
        SortBy(header->iSubItem);
    return FALSE; // the parent hears of the click as well
}

bool CSortListCtrl::IsVirtual() const
{
    return (GetStyle() & LVS_OWNERDATA) != 0;
}

void CSortListCtrl::CheckHeader(int check)
{
    SetHeaderCheck(check ? TRUE : FALSE, check ? TRUE : FALSE);
}

void CSortListCtrl::SortBy(int column)
{
    if (IsVirtual() || column < 0 || column >= GetColumnCount())
        return;
    // Clicks on columns 2, 2 and 4 of a list not yet sorted give ascending, descending, ascending.
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    SetSortArrow(m_sortColumn, GetSortingDir());
    SortRows();
}

void CSortListCtrl::ReSort()
{
    // The column is checked against the current count because SetSortColumn stores any value.
    if (!m_sortable || IsVirtual() || m_sortColumn < 0 || m_sortColumn >= GetColumnCount())
        return;
    SetSortArrow(m_sortColumn, GetSortingDir());
    SortRows();
}

void CSortListCtrl::SortRows()
{
    // An open edit is ended before the texts are read and the rows move, since its row index could
    // name another row afterwards.
    EndCellEdit(TRUE);
    // One key per row, made once; the list moves its rows (cells, data,
    // ticks and selection) by the order the keys give.
    const int count = GetItemCount();
    std::vector<std::string> cells;
    cells.reserve(size_t(count));
    for (int row = 0; row < count; ++row)
        cells.push_back(GetItemText(row, m_sortColumn));
    const std::vector<int> order = CSortKey::Order(cells, m_ascending);
    // rank is the inverse of order: order 1, 2, 0 gives rank 2, 0, 1, so row 0 goes to place 2.
    std::vector<int> rank(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rank[size_t(order[i])] = int(i);
    // The callback gets row indices, not item data, and uses them to look up rank. No two ranks
    // are equal, so the stable order of equal cells survives whatever sort the list uses.
    SortItemsEx(
        [](LPARAM first, LPARAM second, LPARAM ranks) {
            const auto& of = *reinterpret_cast<const std::vector<int>*>(ranks);
            return of[size_t(first)] - of[size_t(second)];
        },
        DWORD_PTR(&rank));
}
