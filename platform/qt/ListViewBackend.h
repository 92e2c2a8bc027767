#pragma once

// A list view in report mode: columns with headings, rows of cell texts
// with item data, single or multiple selection, check boxes in the first
// column, and virtual lists (LVS_OWNERDATA) whose cells are asked of the
// parent with LVN_GETDISPINFO as they are shown. Clicks reach the parent as
// NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_COLUMNCLICK, selection and check
// changes as LVN_ITEMCHANGED.
//
// A list filled row by row does not tell the view of each row: rows added
// at the end and cells changed are told at once, when the loop turns or
// before the first message that needs the view, so a refill of thousands
// of rows costs the view one insertion.

#include "platform/qt/ControlBackend.h"

#include "platform/qt/ListCellEditor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTableView;

namespace qtbridge {

class ListModel;

class ListViewBackend : public ControlBackend {
public:
    ListViewBackend(HWND hwnd, const CREATESTRUCT& cs);
    ~ListViewBackend() override;

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetStyle(DWORD style, DWORD exStyle) override;

    // For the model.
    struct Column {
        std::string text;
        int width = 0;
        int format = 0;
    };
    struct Row {
        std::vector<std::string> texts;
        LPARAM data = 0;
        UINT state = 0;  // the state image (check box) bits
    };
    int RowCount() const;
    // The rows the view has been told of.
    int ViewRowCount() const;
    int ColumnCount() const { return int(m_columns.size()); }
    const Column& ColumnAt(int column) const { return m_columns[size_t(column)]; }
    std::string CellText(int row, int column) const;
    bool HasCheckBoxes() const;
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);
    bool HeaderChecked() const { return m_headerChecked; }

protected:
    LRESULT DialogCode() const override;
    void ApplyFont(QWidget* widget, HFONT font) override;

private:
    friend class ListModel;

    bool OwnerData() const;
    UINT StateOf(int row) const;
    void SetState(int row, UINT state, UINT mask);
    void ItemChanged(int row, UINT oldState, UINT newState);
    void MouseNotify(UINT code, QPoint viewportPoint);
    int InsertItem(const struct LVITEM& item);
    int AddRow(int at, Row row);
    // Tells the view of the rows added at the end and the cells changed
    // since it last heard; Later does so when the loop next turns.
    void Flush();
    void Later();
    // False for the messages that read or change rows without the view.
    static bool NeedsView(UINT message);
    // The width that shows a plain list's column: its longest texts measured.
    int ContentWidth(int column) const;
    void SortRows(PFNLVCOMPARE compare, LPARAM data);
    void ApplyListStyle();
    int NextItem(int start, UINT flags) const;
    // The header's tick follows the rows: ticked when every row is.
    void SyncHeaderCheck();
    void SetHeaderCheck(bool checked, bool rowsToo);
    bool HeaderBoxAt(QPoint headerPoint) const;
    HWND EditCell(int row, const LVCELLEDIT& edit);
    HWND EditCell(int row, int column, const ListCellEditor::Kind& kind);
    // The heading arrow as the parent last set it.
    void ShowSortArrow();
    bool HandleCellMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    QTableView* m_view = nullptr;
    ListModel* m_model = nullptr;
    DWORD m_listStyle = 0;
    DWORD m_exStyle = 0;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    // Rows of a plain list the view knows; those after it were added at the
    // end since. Rows the view knows whose cells changed since: a range.
    int m_shownRows = 0;
    int m_changedFirst = -1;
    int m_changedLast = -1;
    bool m_headerStale = false;
    bool m_flushPosted = false;
    int m_ownerCount = 0;
    std::map<int, UINT> m_ownerStates;
    int m_mark = -1;
    bool m_headerChecked = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    // Set while every row is ticked at once, so the header waits for all.
    bool m_checkingAll = false;
    // Owns the view's watchers and is the context of its connections, so
    // they go with this backend (as the model does): the view itself is
    // deleted a loop turn later and may still see a click meanwhile.
    std::unique_ptr<QObject> m_watch;
    std::unique_ptr<ListCellEditor> m_cellEditor;
    std::map<int, ListCellEditor::Kind> m_columnEditors;
};

} // namespace qtbridge
