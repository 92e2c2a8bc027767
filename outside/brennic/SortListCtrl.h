#pragma once

#include "platform/qt/ListCtrl.h"

#include <string>
#include <vector>

// A report list whose cells are edited in place: columns named editable get
// an edit with a spin button, choice columns a drop-down of the strings
// given. While a cell is stepped with its spin the parent gets
// kSpinMessage (WPARAM the cell's edit window, LPARAM the NMUPDOWN, whose
// iDelta is negative for up); when the editing ends the text is written
// into the cell and the parent gets kEndEditMessage. GetRow and GetCol name
// the cell. A click on a heading sorts the rows by that column (again: the
// other way round) and moves the heading's arrow there, unless
// SetDefaultSort(0) keeps them in the order they were added. Cells sort as
// CSortKey orders them: numbers by value, then texts, then empty and "-";
// equal cells keep their order. A virtual list (LVS_OWNERDATA) holds no
// rows: its parent sorts its own data on LVN_COLUMNCLICK, keeping the
// column and direction here (Set/GetSortColumn, Set/GetSortingDir) and
// showing them with SetSortArrow.
class CSortListCtrl : public CListCtrl {
public:
    static constexpr UINT kSpinMessage = 0x3BD6;
    static constexpr UINT kEndEditMessage = 0x3BD7;

    // Replaces the columns with these headings, `format` their alignment
    // (LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER).
    BOOL SetHeadings(const char* const* headings, int count, int format = LVCFMT_LEFT);
    BOOL SetHeadings(const std::string* headings, int count, int format = LVCFMT_LEFT);

    // Appends a row, one text per column from the first (missing ones stay
    // empty, extra ones are ignored); the row's index, -1 on failure.
    int AddItem(const std::vector<std::string>& texts);
    template <class... Texts>
    int AddItem(const Texts&... texts)
    {
        return AddItem(std::vector<std::string>{std::string(texts)...});
    }
    using CListCtrl::SetItemText;
    BOOL SetItemText(int row, int column, const std::string& text) { return SetItemText(row, column, text.c_str()); }

    // Every column (-1) or one fitted to its heading and its texts.
    void AutoSizeColumns(int column = -1);
    // 0: heading clicks do not sort, rows stay in insertion order; any
    // other value lets them sort.
    void SetDefaultSort(int sort);

    // The remembered sort column (-1: none) and direction (1 ascending).
    void SetSortColumn(int column) { m_sortColumn = column; }
    int GetSortColumn() const { return m_sortColumn; }
    void SetSortingDir(int ascending) { m_ascending = ascending != 0; }
    int GetSortingDir() const { return m_ascending ? 1 : 0; }
    // The arrow in a heading (-1: none), 1 pointing up for ascending.
    void SetSortArrow(int column, int ascending) { CListCtrl::SetSortArrow(column, ascending ? TRUE : FALSE); }
    // Sorts the rows again by the remembered column and direction (after
    // new rows came in); nothing without one, for a virtual list, or with
    // the sorting off.
    void ReSort();

    // 1 ticks the header's box and every row; 0 clears the header's box
    // and leaves the rows as they are.
    void CheckHeader(int check);

    void AddEditableColIdx(int column);
    void AddComboBoxColIdx(int column);
    // Adds a choice to every choice column.
    void AddComboBoxString(const std::string& text);

    // The cell being (or last) edited.
    int GetCol() const { return GetEditSubItem(); }
    int GetRow() const { return GetEditItem(); }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Prepare();
    void SortBy(int column);
    void SortRows();
    bool IsVirtual() const;

    std::vector<int> m_comboColumns;
    std::vector<std::string> m_comboStrings;
    bool m_sortable = true;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
