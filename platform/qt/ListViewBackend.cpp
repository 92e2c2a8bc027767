/*
 * Implements a report list on a QTableView by answering LVM_ messages and sending the parent LVN_
 * and NM_ notifications. A plain list stores its rows here; a virtual one stores only a count and
 * row states, and asks the parent for texts. Appended rows and changed texts are gathered and
 * shown to the view in one Flush, run from the event loop or before a message that needs the view
 * up to date. Selection and the current row live in the view's selection model, check marks in the
 * row states. A parent's handler may destroy the list during a notification, so several paths test
 * the window before going on.
 */
#include "platform/qt/ListViewBackend.h"

#include "platform/qt/GbkText.h"
#include "platform/qt/ListModel.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"

#include "platform/core/WinApi.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qtbridge {

namespace {

// Bytes a virtual list's parent may write into a cell's text.
constexpr int kDispInfoTextMax = 260;
// Pixels a row adds to the height of its text.
constexpr int kRowPadding = 4;
// Rows an owner-data list measures for a column's width: about a screen's
// worth.
constexpr int kOwnerDataResizeRows = 60;
// Cells of a plain list measured for a column's width: the longest texts.
constexpr size_t kMeasuredCells = 16;
// Bit position of the state image in an item's state.
constexpr int kStateImageShift = 12;
// State image 0 means none was ever set; StateOf reports it as unticked while the list has check
// boxes.
constexpr UINT kUnchecked = 1;
constexpr UINT kChecked = 2;
// Pixels around the header's check box that still count as a hit on it.
constexpr int kHeaderBoxMargin = 4;

// Ticks or unticks every row when the header's check box is pressed; the
// press does not go on to become a column click.
class HeaderBoxWatcher : public QObject {
public:
    // `hit` gets a point in the header viewport's coordinates and `toggle` runs once per press
    // that hits. Both capture the back-end, so the watcher must not outlive it; its parent object,
    // m_watch, sees to that.
    HeaderBoxWatcher(QObject* parent, std::function<bool(QPoint)> hit, std::function<void()> toggle)
        : QObject(parent), m_hit(std::move(hit)), m_toggle(std::move(toggle)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto type = event->type();
        // Release and double click on the box are swallowed too, so that the header never sees
        // half a click. The second press of a double click arrives as MouseButtonDblClick and
        // toggles nothing, so a fast double click changes the ticks once.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_hit(mouse->position().toPoint())) {
                if (type == QEvent::MouseButtonPress)
                    m_toggle();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QPoint)> m_hit;
    std::function<void()> m_toggle;
};

// Turns presses in the list into the notifications the parent expects.
class ClickWatcher : public QObject {
public:
    // `notify` receives the NM_ code and the point in the coordinates of the watched viewport.
    ClickWatcher(QObject* parent, std::function<void(UINT, QPoint)> notify)
        : QObject(parent), m_notify(std::move(notify)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Clicks are reported on release, as NM_CLICK and NM_RCLICK; the press itself goes
        // straight to the view, which selects the row first. The parent's handler therefore
        // already sees the new selection.
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        UINT code = 0;
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            code = NM_CLICK;
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton)
            code = NM_RCLICK;
        else if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)
            code = NM_DBLCLK;
        if (!code)
            return QObject::eventFilter(watched, event);
        // The parent's handler may destroy the list, and this watcher with
        // it: nothing of it is touched after the call.
        const std::function<void(UINT, QPoint)> notify = m_notify;
        notify(code, mouse->position().toPoint());
        // False lets the view handle the event as well; the watcher only listens.
        return false;
    }

private:
    std::function<void(UINT, QPoint)> m_notify;
};

// `size` counts the terminator: "abcdef" into 4 bytes gives "abc". The result always ends in a
// zero byte, and a null buffer or a size of 0 or less writes nothing.
void CopyText(const std::string& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

// The order matters: the model must be set before the selection model can be connected, because
// setModel gives the view a new one. The styles are applied after AdoptControl, and the editor
// comes last.
ListViewBackend::ListViewBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_listStyle = DWORD(cs.style);
    m_view = new QTableView(ParentWidgetFor(cs.hwndParent));
    m_model = new ListModel(this);
    // As a child of the view, the model goes when the view is destroyed first; the destructor
    // deletes it by hand in the other case.
    m_model->setParent(m_view);
    m_view->setModel(m_model);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Turns off Qt's own cell editing; cells are edited through ListCellEditor. Ticking a check
    // box does not depend on the edit triggers.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + kRowPadding);
    AdoptControl(m_view, cs);
    ApplyListStyle();

    // Context of the connections, parent of the two event filters and target of the queued Flush.
    // Destroying this one object cuts off every callback set up below.
    m_watch = std::make_unique<QObject>();
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, m_watch.get(),
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         // A selected row contributes one index per column, so only column 0 is
                         // taken, giving one notification per row. Deselected rows are reported
                         // first, so in a single-selection list the parent hears of the loss
                         // before the gain.
                         for (const QModelIndex& i : deselected.indexes())
                             if (i.column() == 0)
                                 ItemChanged(i.row(), LVIS_SELECTED, 0);
                         for (const QModelIndex& i : selected.indexes())
                             if (i.column() == 0)
                                 ItemChanged(i.row(), 0, LVIS_SELECTED);
                     });
    QObject::connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, m_watch.get(), [this](int column) {
        // The header flips its arrow on a click; the parent decides.
        ShowSortArrow();
        NMLISTVIEW info;
        info.iItem = -1;
        info.iSubItem = column;
        Notify(info.hdr, LVN_COLUMNCLICK);
    });
    // Filters go on the viewports, since those and not the surrounding widgets receive the mouse
    // events.
    m_view->viewport()->installEventFilter(
        new ClickWatcher(m_watch.get(), [this](UINT code, QPoint p) { MouseNotify(code, p); }));
    m_view->horizontalHeader()->viewport()->installEventFilter(new HeaderBoxWatcher(
        m_watch.get(), [this](QPoint p) { return HeaderBoxAt(p); },
        [this] { SetHeaderCheck(!m_headerChecked, true); }));
    m_cellEditor = std::make_unique<ListCellEditor>(hwnd);
}

// The watcher goes first, so no signal, click or queued Flush can reach the back-end while the
// rest is being taken down. The editor follows while the view still exists.
ListViewBackend::~ListViewBackend()
{
    m_watch.reset();
    m_cellEditor.reset();
    // The model reads this backend: the view, still alive until the next
    // loop turn, must not ask it for rows any more.
    if (Widget()) {
        m_view->setModel(nullptr);
        // Deleted only after the view has let go of it; the other way round, the view would be
        // holding a model that is being destroyed.
        delete m_model;
    }
}

// Decides between the two storage schemes: with LVS_OWNERDATA the rows are m_ownerCount and
// m_ownerStates, without it m_rows and m_shownRows.
bool ListViewBackend::OwnerData() const
{
    return m_listStyle & LVS_OWNERDATA;
}

void ListViewBackend::ApplyFont(QWidget* widget, HFONT font)
{
    ControlBackend::ApplyFont(widget, font);
    // Rows follow the height of the font.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + kRowPadding);
}

// Asks the dialog for arrow keys and characters only, so Tab still moves to the next control;
// setTabKeyNavigation(false) keeps the view from using it as well.
LRESULT ListViewBackend::DialogCode() const
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void ListViewBackend::SetStyle(DWORD style, DWORD exStyle)
{
    ControlBackend::SetStyle(style, exStyle);
    m_listStyle = style;
    ApplyListStyle();
}

// Maps style bits to view settings and can be run again at any time; SetStyle and the extended
// style message both rely on that.
void ListViewBackend::ApplyListStyle()
{
    m_view->setSelectionMode((m_listStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                           : QAbstractItemView::ExtendedSelection);
    m_view->horizontalHeader()->setVisible(!(m_listStyle & LVS_NOCOLUMNHEADER));
    m_view->horizontalHeader()->setSectionsClickable(!(m_listStyle & LVS_NOSORTHEADER));
    m_view->setShowGrid(m_exStyle & LVS_EX_GRIDLINES);
    // The inactive palette gets the active highlight colours, so the selection keeps looking the
    // same when the focus leaves the list.
    if (m_listStyle & LVS_SHOWSELALWAYS) {
        QPalette p = m_view->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        m_view->setPalette(p);
    }
}

// The count callers of the messages see, including appended rows the view has not been told about.
int ListViewBackend::RowCount() const
{
    return OwnerData() ? m_ownerCount : int(m_rows.size());
}

// The count the model reports to Qt. It lags behind RowCount between an append and the next Flush:
// after three appends to an empty list RowCount is 3 and this is 0. Code that builds model indexes
// needs the row to be below this value.
int ListViewBackend::ViewRowCount() const
{
    return OwnerData() ? m_ownerCount : m_shownRows;
}

// Brings the view level with the stored data. Rows are announced first, then the changed range,
// then the header's tick is worked out over the complete list. With nothing pending it does
// nothing, so it can be called freely.
void ListViewBackend::Flush()
{
    if (!OwnerData() && m_shownRows < int(m_rows.size())) {
        m_model->BeginInsertRows(m_shownRows, int(m_rows.size()) - 1);
        // Raised between begin and end, because Qt expects rowCount to change exactly there.
        m_shownRows = int(m_rows.size());
        m_model->EndInsertRow();
    }
    if (m_changedFirst >= 0) {
        // The range is reset before the model reports it, so a change recorded during the report
        // starts a new range and is not wiped out afterwards.
        const int first = std::exchange(m_changedFirst, -1);
        m_model->Changed(first, std::exchange(m_changedLast, -1));
    }
    if (m_headerStale) {
        m_headerStale = false;
        SyncHeaderCheck();
    }
}

// Posts one Flush for a whole burst of changes: filling a list with 1000 rows queues a single
// call.
void ListViewBackend::Later()
{
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    // The watcher goes with this backend, and the call with it.
    QMetaObject::invokeMethod(m_watch.get(), [this] {
        // Cleared before the Flush, so a change made while it runs can post the next one.
        m_flushPosted = false;
        Flush();
    }, Qt::QueuedConnection);
}

// Tells which messages can be answered with rows still pending. Reading texts and counts works on
// the stored rows, and StateOf and NextItem check ViewRowCount themselves. A message added to the
// class flushes by default, which is slower but correct; list it here only if it builds no model
// index for a row that may be pending.
bool ListViewBackend::NeedsView(UINT message)
{
    switch (message) {
    case LVM_INSERTITEM:
    case LVM_INSERTROWTEXTS:
    case LVM_SETITEM:       // a state change tells the view itself
    case LVM_SETITEMTEXT:
    case LVM_GETITEM:
    case LVM_GETITEMTEXT:
    case LVM_GETITEMCOUNT:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_SETSELECTIONMARK:
    case LVM_DELETEALLITEMS:
    case LVM_GETCOLUMN:
    case LVM_GETCOLUMNCOUNT:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return false;
    default:
        return true;
    }
}

// Gives an empty string for a cell out of range and for a column beyond the texts a row holds, as
// rows may be shorter than the column list.
std::string ListViewBackend::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0)
        return std::string();
    if (!OwnerData()) {
        const Row& r = m_rows[size_t(row)];
        return size_t(column) < r.texts.size() ? r.texts[size_t(column)] : std::string();
    }
    // A virtual list asks its parent.
    char buffer[kDispInfoTextMax] = {};
    // The parent may write into `buffer` or point pszText at a string of its own, which is why the
    // result is read through the structure afterwards. At most 260 bytes are taken, terminated or
    // not.
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer;
    info.item.cchTextMax = kDispInfoTextMax;
    const_cast<ListViewBackend*>(this)->Notify(info.hdr, LVN_GETDISPINFO);
    if (!info.item.pszText)
        return std::string();
    return std::string(info.item.pszText, strnlen(info.item.pszText, size_t(kDispInfoTextMax)));
}

bool ListViewBackend::HasCheckBoxes() const
{
    return m_exStyle & LVS_EX_CHECKBOXES;
}

// Puts an item's state together from two places: the state image from the stored rows or
// m_ownerStates, selection and focus from the view's selection model.
UINT ListViewBackend::StateOf(int row) const
{
    UINT stored = 0;
    if (OwnerData()) {
        auto it = m_ownerStates.find(row);
        stored = it == m_ownerStates.end() ? 0 : it->second;
    } else if (row >= 0 && row < int(m_rows.size())) {
        stored = m_rows[size_t(row)].state;
    }
    // A row without a state image counts as unticked while check boxes are on: stored 0 is
    // reported as 0x1000. Nothing is written back, so the row stays unmarked if the style is
    // removed.
    if (HasCheckBoxes() && !(stored & LVIS_STATEIMAGEMASK))
        stored |= INDEXTOSTATEIMAGEMASK(kUnchecked);
    // A row the view has not heard of yet is neither selected nor current.
    if (row >= ViewRowCount())
        return stored;
    QItemSelectionModel* selection = m_view->selectionModel();
    QModelIndex index = m_model->index(row, 0);
    if (selection->isRowSelected(row, QModelIndex()))
        stored |= LVIS_SELECTED;
    if (selection->currentIndex().isValid() && selection->currentIndex().row() == row && index.isValid())
        stored |= LVIS_FOCUSED;
    return stored;
}

bool ListViewBackend::IsChecked(int row) const
{
    return ((StateOf(row) & LVIS_STATEIMAGEMASK) >> kStateImageShift) == kChecked;
}

void ListViewBackend::SetChecked(int row, bool checked)
{
    SetState(row, INDEXTOSTATEIMAGEMASK(checked ? kChecked : kUnchecked), LVIS_STATEIMAGEMASK);
}

// Applies only the bits in `mask`. A changed state image is stored here and reported by a direct
// ItemChanged; selection goes to the selection model, whose signal makes the notification. Setting
// the image a row already has notifies nobody.
void ListViewBackend::SetState(int row, UINT state, UINT mask)
{
    if (row < 0 || row >= RowCount())
        return;
    // Makes the row known to the view, since the indexes used below are invalid for a pending row.
    Flush();
    UINT before = StateOf(row);
    if (mask & LVIS_STATEIMAGEMASK) {
        UINT image = state & LVIS_STATEIMAGEMASK;
        if (OwnerData())
            m_ownerStates[row] = (m_ownerStates[row] & ~LVIS_STATEIMAGEMASK) | image;
        else
            m_rows[size_t(row)].state = (m_rows[size_t(row)].state & ~LVIS_STATEIMAGEMASK) | image;
        m_model->Changed(row, row);
        if ((before & LVIS_STATEIMAGEMASK) != image)
            ItemChanged(row, before & LVIS_STATEIMAGEMASK, image);
        // SetHeaderCheck holds this off while it ticks rows, as a scan of the whole list after
        // each row would make the work grow with the square of the row count.
        if (!m_checkingAll)
            SyncHeaderCheck();
    }
    QItemSelectionModel* selection = m_view->selectionModel();
    QModelIndex index = m_model->index(row, 0);
    if (mask & LVIS_SELECTED) {
        // A single-selection list keeps one row selected.
        auto select = (m_listStyle & LVS_SINGLESEL) ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
        // Rows widens the single index of column 0 to the whole row, so isRowSelected finds it
        // selected.
        auto flags = ((state & LVIS_SELECTED) ? select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
        selection->select(index, flags);
    }
    // Only setting the focus has an effect; a request to clear it is ignored. NoUpdate moves the
    // current row and leaves the selection alone.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// Ticks the header when no row is unticked, and unticks it for an empty list or one without check
// boxes. The scan stops at the first unticked row, and the header repaints only if the result
// differs.
void ListViewBackend::SyncHeaderCheck()
{
    bool all = HasCheckBoxes() && RowCount() > 0;
    for (int row = 0; all && row < RowCount(); ++row)
        all = IsChecked(row);
    if (all != m_headerChecked) {
        m_headerChecked = all;
        m_model->HeaderChanged();
    }
}

// With `rowsToo` each row goes through SetChecked, so the parent hears of every row that really
// changes; without it only the header's mark moves.
void ListViewBackend::SetHeaderCheck(bool checked, bool rowsToo)
{
    if (rowsToo && HasCheckBoxes()) {
        // Kept in a local because a row's notification can destroy the list; the handle is then
        // tested without touching the object, and the return below leaves the members alone.
        HWND hwnd = Hwnd();
        m_checkingAll = true;
        for (int row = 0; row < RowCount() && ::IsWindow(hwnd); ++row)
            SetChecked(row, checked);
        if (!::IsWindow(hwnd))
            return;
        m_checkingAll = false;
    }
    m_headerChecked = checked && HasCheckBoxes();
    m_model->HeaderChanged();
}

// True when the point lies in the first section, close enough to its left edge. With a box 16
// pixels wide, offsets 0 to 23 hit; further right, the press is an ordinary column click.
// sectionViewportPosition takes horizontal scrolling into account.
bool ListViewBackend::HeaderBoxAt(QPoint headerPoint) const
{
    QHeaderView* header = m_view->horizontalHeader();
    if (!HasCheckBoxes() || ColumnCount() == 0 || header->logicalIndexAt(headerPoint) != 0)
        return false;
    int boxWidth = m_view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view);
    return headerPoint.x() - header->sectionViewportPosition(0) < boxWidth + 2 * kHeaderBoxMargin;
}

// Refuses a virtual list, a cell out of range and a hidden column by returning null. Otherwise the
// result is the window the editor opened.
HWND ListViewBackend::EditCell(int row, int column, const ListCellEditor::Kind& kind)
{
    if (OwnerData() || row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()
        || m_view->isColumnHidden(column))
        return nullptr;
    // Scrolling comes first, because visualRect depends on the scroll position.
    m_view->scrollTo(m_model->index(row, column));
    // visualRect is relative to the viewport; adding the viewport's position gives client
    // coordinates of the list, which start above the header. RECT's right and bottom lie one past
    // the last pixel, so they come from left + width, not from QRect::right().
    QRect r = m_view->visualRect(m_model->index(row, column)).translated(m_view->viewport()->pos());
    RECT cell{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return m_cellEditor->Open(row, column, cell, kind, CellText(row, column));
}

// Copies the choices into strings, as the caller's pointers need to last only for the message. A
// null entry becomes an empty choice.
HWND ListViewBackend::EditCell(int row, const LVCELLEDIT& edit)
{
    ListCellEditor::Kind kind;
    kind.editor = edit.editor;
    for (int i = 0; edit.choices && i < edit.choiceCount; ++i)
        kind.choices.emplace_back(edit.choices[i] ? edit.choices[i] : "");
    return EditCell(row, edit.iSubItem, kind);
}

// Sets the arrow from m_sortColumn, undoing whatever the header did on its own. A column that is
// out of range, -1 included, hides the arrow.
void ListViewBackend::ShowSortArrow()
{
    QHeaderView* header = m_view->horizontalHeader();
    const bool shown = m_sortColumn >= 0 && m_sortColumn < ColumnCount();
    header->setSortIndicatorShown(shown);
    header->setSortIndicator(shown ? m_sortColumn : -1, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Takes the messages for cell editing, the header's check box and the sort arrow, plus those
// coming from the editor's child windows. False sends HandleMessage on to its own cases.
bool ListViewBackend::HandleCellMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case LVM_SETHEADERCHECK:
        SetHeaderCheck(wParam != 0, lParam != 0);
        result = TRUE;
        return true;
    case LVM_GETHEADERCHECK:
        result = m_headerChecked;
        return true;
    case LVM_SETSORTARROW:
        m_sortColumn = int(wParam);
        m_sortAscending = lParam != 0;
        ShowSortArrow();
        result = TRUE;
        return true;
    case LVM_GETSORTARROW:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = m_sortAscending ? TRUE : FALSE;
        result = m_sortColumn;
        return true;
    case LVM_EDITCELL: {
        auto* edit = reinterpret_cast<const LVCELLEDIT*>(lParam);
        result = LRESULT(edit ? EditCell(int(wParam), *edit) : nullptr);
        return true;
    }
    case LVM_ENDCELLEDIT:
        m_cellEditor->End(wParam != 0);
        result = TRUE;
        return true;
    case LVM_GETEDITCELL:
        // Either pointer may be null: a caller can ask for the row, the column or only the
        // editor's window.
        if (auto* row = reinterpret_cast<int*>(wParam))
            *row = m_cellEditor->Row();
        if (auto* column = reinterpret_cast<int*>(lParam))
            *column = m_cellEditor->Column();
        result = LRESULT(m_cellEditor->EditorWindow());
        return true;
    case LVM_SETCELLEDITMESSAGES:
        m_cellEditor->SetMessages(UINT(wParam), UINT(lParam));
        result = TRUE;
        return true;
    case LVM_SETCOLUMNEDITOR: {
        auto* edit = reinterpret_cast<const LVCELLEDIT*>(lParam);
        int column = int(wParam);
        // A null LVCELLEDIT removes the column's editor, which is how ClearColumnEditor works.
        if (!edit) {
            m_columnEditors.erase(column);
        } else {
            ListCellEditor::Kind kind;
            kind.editor = edit->editor;
            for (int i = 0; edit->choices && i < edit->choiceCount; ++i)
                kind.choices.emplace_back(edit->choices[i] ? edit->choices[i] : "");
            m_columnEditors[column] = std::move(kind);
        }
        result = TRUE;
        return true;
    }
    case WM_COMMAND:
        result = 0;
        // Commands that are not the editor's return false and fall through to the base class;
        // HandleNotify below does the same for the spin button.
        return m_cellEditor->HandleCommand(wParam, lParam);
    case WM_NOTIFY:
        return lParam && m_cellEditor->HandleNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    default:
        return false;
    }
}

// Sends LVN_ITEMCHANGED with the old and new state bits. The item data goes along for a plain list
// only, since a virtual one stores none.
void ListViewBackend::ItemChanged(int row, UINT oldState, UINT newState)
{
    NMLISTVIEW info;
    info.iItem = row;
    info.uChanged = LVIF_STATE;
    info.uOldState = oldState;
    info.uNewState = newState;
    if (!OwnerData() && row >= 0 && row < int(m_rows.size()))
        info.lParam = m_rows[size_t(row)].data;
    Notify(info.hdr, LVN_ITEMCHANGED);
}

// Sends the click with the cell under it: row -1 for a click below or beside the cells. The mark
// moves before the notification, so the handler reads the new one; a right click leaves it where
// it was.
void ListViewBackend::MouseNotify(UINT code, QPoint viewportPoint)
{
    QModelIndex index = m_view->indexAt(viewportPoint);
    if (index.isValid() && code != NM_RCLICK)
        m_mark = index.row();
    NMITEMACTIVATE info;
    info.iItem = index.isValid() ? index.row() : -1;
    info.iSubItem = index.isValid() ? index.column() : 0;
    // The hit test wants viewport coordinates but the parent gets client coordinates, which
    // include the header's height.
    QPoint client = m_view->viewport()->mapTo(m_view, viewportPoint);
    info.ptAction = POINT{client.x(), client.y()};
    HWND hwnd = Hwnd();
    Notify(info.hdr, code);
    // A click on a cell of a column with an editor opens it.
    if (code == NM_CLICK && index.isValid() && ::IsWindow(hwnd)) {
        auto editor = m_columnEditors.find(index.column());
        if (editor != m_columnEditors.end())
            EditCell(index.row(), index.column(), editor->second);
    }
}

// Returns the row's final index, which can differ from the one asked for: an iItem beyond the end
// is clamped to the end, a negative one to 0. A virtual list refuses with -1.
int ListViewBackend::InsertItem(const LVITEM& item)
{
    if (OwnerData())
        return -1;
    int row = std::clamp(item.iItem, 0, int(m_rows.size()));
    Row r;
    // At least one text, so that the item's own text has a place even before the first column is
    // inserted.
    r.texts.resize(std::max<size_t>(1, m_columns.size()));
    if ((item.mask & LVIF_TEXT) && item.pszText)
        r.texts[0] = item.pszText;
    if (item.mask & LVIF_PARAM)
        r.data = item.lParam;
    // The state image is stored with the new row and causes no notification. Selection and focus
    // exist only in the view, so they wait for SetState after the row has been added.
    if (item.mask & LVIF_STATE)
        r.state = item.state & item.stateMask & LVIS_STATEIMAGEMASK;
    row = AddRow(row, std::move(r));
    if ((item.mask & LVIF_STATE) && (item.stateMask & (LVIS_SELECTED | LVIS_FOCUSED)))
        SetState(row, item.state, item.stateMask & (LVIS_SELECTED | LVIS_FOCUSED));
    return row;
}

// Appending is the cheap path, which only stores the row and posts a Flush. An insert further up
// is shown at once, because the rows behind it are renumbered. With 3 rows, an index of 10 appends
// at 3.
int ListViewBackend::AddRow(int at, Row row)
{
    const int count = int(m_rows.size());
    const int pos = std::clamp(at, 0, count);
    if (pos == count) {
        // At the end: the view hears of it with the rows after it.
        m_rows.push_back(std::move(row));
        // A new row can undo the header's tick. The scan is left to the Flush, so many appended
        // rows cost one scan instead of one each.
        m_headerStale = m_headerStale || HasCheckBoxes();
        Later();
        return pos;
    }
    // Pending rows must be announced first: m_shownRows then equals the row count, and the insert
    // and the increment below keep them equal.
    Flush();
    m_model->BeginInsertRow(pos);
    m_rows.insert(m_rows.begin() + pos, std::move(row));
    ++m_shownRows;
    // The mark stays with its row: mark 5 becomes 6 after an insert at 2.
    if (m_mark >= pos)
        ++m_mark;
    m_model->EndInsertRow();
    SyncHeaderCheck();
    return pos;
}

// Searches after `start`, so -1 begins at row 0. LVNI_FOCUSED is looked at first and finds the
// current row only if it lies after `start`; with neither flag the next row is the answer. -1
// means none.
int ListViewBackend::NextItem(int start, UINT flags) const
{
    int count = RowCount();
    if (flags & LVNI_FOCUSED) {
        QModelIndex current = m_view->selectionModel()->currentIndex();
        return current.isValid() && current.row() > start ? current.row() : -1;
    }
    for (int row = std::max(0, start + 1); row < count; ++row) {
        if (!(flags & LVNI_SELECTED))
            return row;
        // A pending row cannot be selected yet, so rows beyond the view's count are passed over
        // without a Flush.
        if (row < ViewRowCount() && m_view->selectionModel()->isRowSelected(row, QModelIndex()))
            return row;
    }
    return -1;
}

// Entry point for the window's messages: true means handled, with the answer in `result`. Flush
// runs first where needed, then the cell messages, then the cases here; the rest goes to
// ControlBackend.
bool ListViewBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (NeedsView(message))
        Flush();
    if (HandleCellMessage(message, wParam, lParam, result))
        return true;
    // The same parameters seen three ways; a case uses only the view that fits its message. An
    // index of -1 survives the trip through WPARAM, which LVM_SETITEMSTATE depends on.
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
    int index = int(wParam);
    switch (message) {
    case LVM_INSERTCOLUMN: {
        if (!column) {
            result = -1;
            return true;
        }
        int at = std::clamp(index, 0, ColumnCount());
        Column c;
        if ((column->mask & LVCF_TEXT) && column->pszText)
            c.text = column->pszText;
        c.width = (column->mask & LVCF_WIDTH) ? column->cx : 0;
        c.format = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
        // The view must learn of the column before its width and visibility can be set, and the
        // rows' texts shift between begin and end so that texts and columns match when the view
        // reads again.
        m_model->BeginInsertColumn(at);
        m_columns.insert(m_columns.begin() + at, c);
        for (Row& r : m_rows)
            if (r.texts.size() >= size_t(at))
                r.texts.insert(r.texts.begin() + std::min<size_t>(size_t(at), r.texts.size()), std::string());
        m_model->EndInsertColumn();
        m_view->setColumnWidth(at, c.width);
        // Hidden only for a width of 0 that was really given, not for the 0 that stands in when
        // the mask lacks LVCF_WIDTH.
        m_view->setColumnHidden(at, c.width == 0 && (column->mask & LVCF_WIDTH));
        result = at;
        return true;
    }
    case LVM_GETCOLUMNCOUNT:
        result = ColumnCount();
        return true;
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= ColumnCount()) {
            result = FALSE;
            return true;
        }
        m_model->BeginRemoveColumn(index);
        m_columns.erase(m_columns.begin() + index);
        // A row too short to hold the column has nothing to remove.
        for (Row& r : m_rows)
            if (size_t(index) < r.texts.size())
                r.texts.erase(r.texts.begin() + index);
        m_model->EndRemoveColumn();
        result = TRUE;
        return true;
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMN: {
        if (!column || index < 0 || index >= ColumnCount()) {
            result = FALSE;
            return true;
        }
        Column& c = m_columns[size_t(index)];
        if (message == LVM_SETCOLUMN) {
            if ((column->mask & LVCF_TEXT) && column->pszText)
                c.text = column->pszText;
            if (column->mask & LVCF_FMT)
                c.format = column->fmt;
            if (column->mask & LVCF_WIDTH)
                HandleMessage(LVM_SETCOLUMNWIDTH, WPARAM(index), column->cx, result);
            m_model->HeaderChanged();
        } else {
            if (column->mask & LVCF_TEXT)
                CopyText(c.text, column->pszText, column->cchTextMax);
            if (column->mask & LVCF_FMT)
                column->fmt = c.format;
            // The width is read from the view, as the user may have dragged the column since it
            // was set.
            if (column->mask & LVCF_WIDTH)
                column->cx = m_view->isColumnHidden(index) ? 0 : m_view->columnWidth(index);
        }
        result = TRUE;
        return true;
    }
    case LVM_SETCOLUMNWIDTH: {
        if (index < 0 || index >= ColumnCount()) {
            result = FALSE;
            return true;
        }
        int width = int(lParam);
        // Both autosize values are negative and must be caught before the test below, which hides
        // the column for any other width of 0 or less.
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            // Shown before measuring, because a hidden section reports a width of 0.
            m_view->setColumnHidden(index, false);
            if (OwnerData()) {
                // Measured on about a screenful of rows: its cells are made
                // on demand, and a long list would have thousands formatted
                // for one width.
                m_view->horizontalHeader()->setResizeContentsPrecision(kOwnerDataResizeRows);
                m_view->resizeColumnToContents(index);
            } else {
                // As the view sizes a column: its cells, and its heading when shown.
                QHeaderView* header = m_view->horizontalHeader();
                // ContentWidth gives -1 for a list without rows; the heading's width, or 0 when
                // the header is hidden, then wins.
                header->resizeSection(index, std::max(ContentWidth(index),
                                                      header->isHidden() ? 0 : header->sectionSizeHint(index)));
            }
            if (width == LVSCW_AUTOSIZE_USEHEADER)
                m_view->setColumnWidth(index, std::max(m_view->columnWidth(index),
                                                       m_view->horizontalHeader()->sectionSizeHint(index)));
        } else {
            m_view->setColumnHidden(index, width <= 0);
            if (width > 0)
                m_view->setColumnWidth(index, width);
        }
        m_columns[size_t(index)].width = m_view->isColumnHidden(index) ? 0 : m_view->columnWidth(index);
        result = TRUE;
        return true;
    }
    case LVM_GETCOLUMNWIDTH:
        result = (index < 0 || index >= ColumnCount() || m_view->isColumnHidden(index)) ? 0 : m_view->columnWidth(index);
        return true;
    // The new index, or -1 for a null item or a virtual list. The row may still be pending when
    // this returns, yet texts and count already include it.
    case LVM_INSERTITEM:
        result = item ? InsertItem(*item) : -1;
        return true;
    case LVM_INSERTROWTEXTS: {
        const auto* texts = reinterpret_cast<const LVROWTEXTS*>(lParam);
        if (OwnerData() || !texts || texts->count < 0 || (texts->count > 0 && !texts->texts)) {
            result = -1;
            return true;
        }
        Row r;
        r.texts.resize(std::max<size_t>(1, m_columns.size()));
        // With 3 columns, 5 texts fill the first three cells and the rest are dropped; 2 texts
        // leave the third cell empty.
        const size_t given = std::min(r.texts.size(), size_t(texts->count));
        for (size_t c = 0; c < given; ++c)
            r.texts[c] = texts->texts[c];
        result = AddRow(index, std::move(r));
        return true;
    }
    case LVM_SORTITEMSEX: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
        if (OwnerData() || !compare) {
            result = FALSE;
            return true;
        }
        SortRows(compare, LPARAM(wParam));
        result = TRUE;
        return true;
    }
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: {
        // LVM_SETITEM names the row inside the structure, LVM_SETITEMTEXT in wParam.
        int row = message == LVM_SETITEM ? (item ? item->iItem : -1) : index;
        if (!item || row < 0 || row >= RowCount()) {
            result = FALSE;
            return true;
        }
        UINT mask = message == LVM_SETITEMTEXT ? LVIF_TEXT : item->mask;
        if ((mask & LVIF_TEXT) && !OwnerData() && item->iSubItem >= 0) {
            Row& r = m_rows[size_t(row)];
            // The row grows when the sub-item lies beyond its texts; the cells in between stay
            // empty.
            if (r.texts.size() <= size_t(item->iSubItem))
                r.texts.resize(size_t(item->iSubItem) + 1);
            r.texts[size_t(item->iSubItem)] = item->pszText ? item->pszText : "";
            // The view hears of it with the other changes of this turn.
            if (row < m_shownRows) {
                // One range covers the changes of a turn: touching rows 7 and 3 reports 3 to 7. A
                // row the view does not know yet is left out, since it will be read when it is
                // announced.
                m_changedFirst = m_changedFirst < 0 ? row : std::min(m_changedFirst, row);
                m_changedLast = std::max(m_changedLast, row);
                Later();
            }
        }
        if ((mask & LVIF_PARAM) && !OwnerData())
            m_rows[size_t(row)].data = item->lParam;
        if (mask & LVIF_STATE)
            SetState(row, item->state, item->stateMask);
        result = TRUE;
        return true;
    }
    case LVM_GETITEM: {
        if (!item || item->iItem < 0 || item->iItem >= RowCount()) {
            result = FALSE;
            return true;
        }
        if (item->mask & LVIF_TEXT)
            CopyText(CellText(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
        if ((item->mask & LVIF_PARAM) && !OwnerData())
            item->lParam = m_rows[size_t(item->iItem)].data;
        // Only the state bits the caller asked for in stateMask are returned.
        if (item->mask & LVIF_STATE)
            item->state = StateOf(item->iItem) & item->stateMask;
        result = TRUE;
        return true;
    }
    case LVM_GETITEMTEXT: {
        if (!item || index < 0 || index >= RowCount()) {
            // A failed read still leaves an empty, terminated string in the caller's buffer.
            if (item)
                CopyText(std::string(), item->pszText, item->cchTextMax);
            result = 0;
            return true;
        }
        std::string text = CellText(index, item->iSubItem);
        CopyText(text, item->pszText, item->cchTextMax);
        // The number of bytes copied without the terminator: a text of 2000 bytes read into 1024
        // returns 1023. The max keeps a size of 0 from turning into a huge unsigned number.
        result = LRESULT(std::min<size_t>(text.size(), size_t(std::max(0, item->cchTextMax - 1))));
        return true;
    }
    case LVM_DELETEITEM:
        if (OwnerData() || index < 0 || index >= RowCount()) {
            result = FALSE;
            return true;
        }
        // The editor lies over the row that is about to go, so its text is dropped before the row
        // is removed.
        if (m_cellEditor->Row() == index)
            m_cellEditor->End(false);
        m_model->BeginRemoveRow(index);
        m_rows.erase(m_rows.begin() + index);
        // The Flush at the top made the shown rows equal to the stored ones, so both shrink by one
        // here.
        --m_shownRows;
        // The mark is cleared with its own row and moves up by one when an earlier row goes.
        if (m_mark == index)
            m_mark = -1;
        else if (m_mark > index)
            --m_mark;
        m_model->EndRemoveRow();
        SyncHeaderCheck();
        result = TRUE;
        return true;
    case LVM_DELETEALLITEMS:
        m_cellEditor->End(false);
        // Rows still pending are thrown away without ever being shown, which is why this message
        // needs no Flush.
        m_model->BeginReset();
        m_rows.clear();
        m_shownRows = 0;
        // Clears what was recorded for the old rows, so a Flush already queued finds nothing of
        // theirs to report.
        m_changedFirst = m_changedLast = -1;
        m_headerStale = false;
        m_ownerCount = 0;
        m_ownerStates.clear();
        m_mark = -1;
        m_model->EndReset();
        SyncHeaderCheck();
        result = TRUE;
        return true;
    case LVM_GETITEMCOUNT:
        result = RowCount();
        return true;
    case LVM_SETITEMCOUNT: {
        // For a plain list the count is only a hint that reserves memory; no rows are added or
        // removed.
        if (!OwnerData()) {
            if (m_rows.capacity() < size_t(std::max(0, index)))
                m_rows.reserve(size_t(index));
            result = TRUE;
            return true;
        }
        // The selection and the mark survive a new count where they still fit.
        std::vector<int> selected;
        // Collected before the reset, because resetting the model empties the selection and the
        // current index.
        for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
            selected.push_back(i.row());
        int current = m_view->selectionModel()->currentIndex().row();
        int count = std::max(0, index);
        m_model->BeginReset();
        m_ownerCount = count;
        // Drops the states from row `count` on; with a new count of 100, rows 0 to 99 keep their
        // ticks.
        m_ownerStates.erase(m_ownerStates.lower_bound(count), m_ownerStates.end());
        m_model->EndReset();
        m_quiet = true;
        // Restoring the selection is no change for the parent, so the signals that would send
        // LVN_ITEMCHANGED are blocked. The view misses them as well, hence the explicit repaint at
        // the end.
        QSignalBlocker block(m_view->selectionModel());
        for (int row : selected)
            if (row < count)
                m_view->selectionModel()->select(m_model->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (current >= 0 && current < count)
            m_view->selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
        m_quiet = false;
        if (m_mark >= count)
            m_mark = -1;
        m_view->viewport()->update();
        result = TRUE;
        return true;
    }
    case LVM_REDRAWITEMS:
        m_model->Changed(int(wParam), int(lParam));
        m_view->viewport()->update();
        result = TRUE;
        return true;
    case LVM_GETNEXTITEM:
        result = NextItem(index, UINT(lParam));
        return true;
    case LVM_GETSELECTIONMARK:
        result = m_mark;
        return true;
    case LVM_SETSELECTIONMARK:
        // Answers with the previous mark, so it is read before it is overwritten.
        result = m_mark;
        m_mark = int(lParam);
        return true;
    case LVM_SETITEMSTATE:
        if (!item) {
            result = FALSE;
            return true;
        }
        // Index -1 applies the state to every row.
        if (index == -1) {
            for (int row = 0; row < RowCount(); ++row)
                SetState(row, item->state, item->stateMask);
        } else {
            SetState(index, item->state, item->stateMask);
        }
        result = TRUE;
        return true;
    case LVM_GETITEMSTATE:
        result = (index >= 0 && index < RowCount()) ? LRESULT(StateOf(index) & UINT(lParam)) : 0;
        return true;
    case LVM_GETSELECTEDCOUNT:
        result = m_view->selectionModel()->selectedRows().size();
        return true;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A mask of 0 means all bits. With a style of 0x21, value 0x04 under mask 0x04 gives 0x25,
        // but under mask 0 it replaces the style with 0x04, as CListCtrl::SetExtendedStyle does.
        // The old style is the answer.
        DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
        DWORD old = m_exStyle;
        m_exStyle = (m_exStyle & ~mask) | (DWORD(lParam) & mask);
        ApplyListStyle();
        SyncHeaderCheck();
        // Ticks come and go with the style, so the rows have to be read again.
        m_model->Changed(0, RowCount() - 1);
        result = LRESULT(old);
        return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        result = LRESULT(m_exStyle);
        return true;
    case LVM_ENSUREVISIBLE:
        if (index >= 0 && index < RowCount())
            m_view->scrollTo(m_model->index(index, 0));
        result = TRUE;
        return true;
    case LVM_GETTOPINDEX:
        // rowAt gives -1 for an empty list, which is reported as row 0.
        result = std::max(0, m_view->rowAt(0));
        return true;
    case LVM_GETCOUNTPERPAGE: {
        int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
        // Counts whole rows only: 205 pixels at 20 per row make 10. It is never less than 1, so
        // callers can page or divide by it.
        result = std::max(1, m_view->viewport()->height() / rowHeight);
        return true;
    }
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || index < 0 || index >= RowCount() || ColumnCount() == 0) {
            result = FALSE;
            return true;
        }
        QRect first = m_view->visualRect(m_model->index(index, 0));
        QRect last = m_view->visualRect(m_model->index(index, ColumnCount() - 1));
        // The first and last columns' cells together span the row, moved from viewport to client
        // coordinates.
        QRect r = first.united(last).translated(m_view->viewport()->pos());
        *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        result = TRUE;
        return true;
    }
    case LVM_GETSUBITEMRECT: {
        // rect->top names the column; the cell comes back in client
        // coordinates (where an editor placed over it goes).
        auto* rect = reinterpret_cast<RECT*>(lParam);
        int columnIndex = rect ? int(rect->top) : -1;
        if (!rect || index < 0 || index >= RowCount() || columnIndex < 0 || columnIndex >= ColumnCount()) {
            result = FALSE;
            return true;
        }
        QRect r = m_view->visualRect(m_model->index(index, columnIndex)).translated(m_view->viewport()->pos());
        *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        result = TRUE;
        return true;
    }
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!hit) {
            result = -1;
            return true;
        }
        // The reverse of the rectangle messages: the point comes in client coordinates and loses
        // the viewport's offset before the hit test.
        QModelIndex at = m_view->indexAt(QPoint(hit->pt.x, hit->pt.y) - m_view->viewport()->pos());
        hit->iItem = at.isValid() ? at.row() : -1;
        hit->iSubItem = at.isValid() ? at.column() : 0;
        hit->flags = at.isValid() ? LVHT_ONITEM : 0;
        result = hit->iItem;
        return true;
    }
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTBKCOLOR:
    case LVM_SETTEXTCOLOR: {
        COLORREF c = COLORREF(lParam);
        QPalette p = m_view->palette();
        QColor colour(GetRValue(c), GetGValue(c), GetBValue(c));
        // Text background and list background share the palette's Base colour, so whichever is set
        // last applies to both.
        p.setColor(message == LVM_SETTEXTCOLOR ? QPalette::Text : QPalette::Base, colour);
        m_view->setPalette(p);
        result = TRUE;
        return true;
    }
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge

namespace qtbridge {

// Estimates the width a column needs by measuring at most 16 cells, and returns -1 when there are
// no rows. The rows must have been flushed, since a pending row has no valid model index to
// measure; the width message sees to that.
int ListViewBackend::ContentWidth(int column) const
{
    // The view measures a cell by laying its text out, which is most of a
    // long list's refill if every cell is measured. A cell's width follows
    // its GBK bytes (a Chinese character is two bytes and about two Latin
    // letters wide): the longest texts are measured, the rest are not.
    std::vector<std::pair<size_t, int>> lengths;
    lengths.reserve(m_rows.size());
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<std::string>& texts = m_rows[row].texts;
        lengths.emplace_back(size_t(column) < texts.size() ? texts[size_t(column)].size() : 0, int(row));
    }
    const size_t measured = std::min(kMeasuredCells, lengths.size());
    auto longerFirst = [](const std::pair<size_t, int>& a, const std::pair<size_t, int>& b) {
        // Equal lengths are ordered by row, so the same contents always pick the same cells and
        // give the same width.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    };
    // Moves the longest texts to the front without sorting the rest, so the cost grows only in
    // step with the row count. With 16 rows or fewer the middle iterator is the end, which is
    // allowed, and every cell is measured.
    std::nth_element(lengths.begin(), lengths.begin() + ptrdiff_t(measured), lengths.end(), longerFirst);
    // Makes sure the style's font is in place before a size is taken.
    m_view->ensurePolished();
    int width = -1;
    for (size_t i = 0; i < measured; ++i)
        width = std::max(width, m_view->sizeHintForIndex(m_model->index(lengths[i].second, column)).width());
    // As the view's own measure: a pixel for the grid.
    return width >= 0 && m_view->showGrid() ? width + 1 : width;
}

// Sorts an array of row numbers first and moves the rows only afterwards, so that during the sort
// the comparison can still look rows up by the indexes it is given.
void ListViewBackend::SortRows(PFNLVCOMPARE compare, LPARAM data)
{
    const HWND hwnd = Hwnd();
    // An open editor keeps its text, in the row it was opened on.
    m_cellEditor->End(true);
    // Ending the edit notifies the parent, whose handler may have destroyed the list; nothing of
    // this object may be used then.
    if (!::IsWindow(hwnd))
        return;
    // Pending rows and the changed range are numbered in the old order, so they have to reach the
    // view before the rows move.
    Flush();
    const size_t count = m_rows.size();
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = int(i);
    // A negative answer puts `a` before `b`; rows that compare equal keep their order. The
    // comparison has to be consistent, or the sort's behaviour is undefined.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b, data) < 0; });
    std::vector<int> newRowOf(count);
    // Inverts the order: with order {2, 0, 1}, old row 2 comes first and newRowOf is {1, 2, 0}.
    for (size_t i = 0; i < count; ++i)
        newRowOf[size_t(order[i])] = int(i);
    m_model->BeginLayoutChange();
    std::vector<Row> sorted;
    sorted.reserve(count);
    // Each number occurs once in `order`, so no row is moved from twice.
    for (int i : order)
        sorted.push_back(std::move(m_rows[size_t(i)]));
    m_rows.swap(sorted);
    // Runs after the swap and before EndLayoutChange, so the selection and current row already
    // point at their new places when the view looks again.
    m_model->MoveRows(newRowOf);
    if (m_mark >= 0 && size_t(m_mark) < count)
        m_mark = newRowOf[size_t(m_mark)];
    m_model->EndLayoutChange();
}

} // namespace qtbridge
