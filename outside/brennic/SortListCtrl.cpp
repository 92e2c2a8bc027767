#include "outside/brennic/SortListCtrl.h"

#include "platform/core/WinApi.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The text as a number when the whole of it is one.
bool AsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// Numbers by value (quantities, prices), other texts by their bytes.
bool Less(const std::string& a, const std::string& b)
{
    double x = 0, y = 0;
    if (AsNumber(a, x) && AsNumber(b, y))
        return x < y;
    return a < b;
}

} // namespace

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
    for (int column = GetColumnCount(); column > 0; --column)
        DeleteColumn(column - 1);
    for (int column = 0; column < count; ++column)
        if (InsertColumn(column, headings[column] ? headings[column] : "", format) < 0)
            return FALSE;
    m_sortColumn = -1;
    return TRUE;
}

BOOL CSortListCtrl::SetHeadings(const std::string* headings, int count, int format)
{
    if (count < 0 || (count > 0 && !headings))
        return FALSE;
    std::vector<const char*> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(headings[i].c_str());
    return SetHeadings(texts.data(), count, format);
}

int CSortListCtrl::AddItem(const std::vector<std::string>& texts)
{
    if (!GetSafeHwnd())
        return -1;
    const int columns = GetColumnCount();
    const int row = InsertItem(GetItemCount(), texts.empty() ? "" : texts[0].c_str());
    if (row < 0)
        return -1;
    for (int column = 1; column < columns && size_t(column) < texts.size(); ++column)
        SetItemText(row, column, texts[size_t(column)].c_str());
    return row;
}

void CSortListCtrl::AutoSizeColumns(int column)
{
    const int columns = GetColumnCount();
    const int first = column < 0 ? 0 : column;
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
    for (int column : m_comboColumns)
        SetColumnEditor(column, LvCellEditor::ComboBox, m_comboStrings);
}

BOOL CSortListCtrl::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT*)
{
    if (message != WM_NOTIFY || !m_sortable)
        return FALSE;
    const auto* header = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (header->hdr.code == LVN_COLUMNCLICK)
        SortBy(header->iSubItem);
    return FALSE; // the parent hears of the click as well
}

void CSortListCtrl::SortBy(int column)
{
    const int columns = GetColumnCount();
    if (column < 0 || column >= columns)
        return;
    EndCellEdit(TRUE);
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    struct TRow {
        std::vector<std::string> texts;
        DWORD_PTR data;
    };
    std::vector<TRow> rows;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        TRow r{{}, GetItemData(row)};
        for (int c = 0; c < columns; ++c)
            r.texts.push_back(GetItemText(row, c));
        rows.push_back(std::move(r));
    }
    const bool ascending = m_ascending;
    std::stable_sort(rows.begin(), rows.end(), [column, ascending](const TRow& a, const TRow& b) {
        return ascending ? Less(a.texts[size_t(column)], b.texts[size_t(column)])
                         : Less(b.texts[size_t(column)], a.texts[size_t(column)]);
    });
    for (int row = 0; row < count; ++row) {
        for (int c = 0; c < columns; ++c)
            SetItemText(row, c, rows[size_t(row)].texts[size_t(c)].c_str());
        SetItemData(row, rows[size_t(row)].data);
    }
}
