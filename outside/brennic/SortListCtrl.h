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
// the cell. A click on a heading sorts the rows by that column's text
// (again: the other way round) unless SetDefaultSort(0) keeps them in the
// order they were added.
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

    std::vector<int> m_comboColumns;
    std::vector<std::string> m_comboStrings;
    bool m_sortable = true;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
