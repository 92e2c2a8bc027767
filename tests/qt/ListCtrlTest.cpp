#include "platform/qt/ListCtrl.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/UpDownBackend.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/WinApi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include <chrono>
#include <cstdio>

namespace {

constexpr UINT kList = 12100;

// A window holding a list, recording what the list tells it and answering
// a virtual list's cells.
class Holder : public CWnd {
public:
    struct Notice {
        UINT code;
        int item;
        int subItem;
    };
    std::vector<Notice> notices;
    int virtualRows = 0;

    Holder() { CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0); }

    int Count(UINT code) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.code == code;
        return n;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            if (info->item.iItem >= virtualRows) {
                *result = -1;
                return TRUE;
            }
            std::snprintf(info->item.pszText, size_t(info->item.cchTextMax), "第%d行%d列", info->item.iItem,
                          info->item.iSubItem);
            *result = 0;
            return TRUE;
        }
        auto* list = reinterpret_cast<NMLISTVIEW*>(lParam);
        notices.push_back(Notice{header->code, list->iItem, list->iSubItem});
        *result = 0;
        return TRUE;
    }
};

// A parent that also takes the cell editors' notices as its own messages
// and steps a quantity cell by its spin.
class CellHolder : public Holder {
public:
    static constexpr UINT kSpinMessage = 0x3BD6;
    static constexpr UINT kEndMessage = 0x3BD7;
    struct Message {
        UINT message;
        HWND editor;
        int delta;
    };
    std::vector<Message> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kSpinMessage && message != kEndMessage)
            return Holder::WindowProc(message, wParam, lParam);
        auto* updown = reinterpret_cast<NMUPDOWN*>(lParam);
        messages.push_back(Message{message, HWND(wParam), updown ? updown->iDelta : 0});
        if (updown) {
            char text[32] = {};
            ::GetWindowText(HWND(wParam), text, sizeof text);
            ::SetWindowText(HWND(wParam), std::to_string(std::atoi(text) - updown->iDelta).c_str());
        }
        return 0;
    }
};

// Pumps the loop until `done` or a deadline.
template <class Done>
bool PumpUntil(Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        CTestHooks::Pump(10);
    return done();
}

void FillColumns(CListCtrl& list)
{
    list.InsertColumn(0, "合约", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "买卖", LVCFMT_LEFT, 60);
    list.InsertColumn(2, "数量", LVCFMT_RIGHT, 60);
}

} // namespace

TEST(ListCtrl, RowsCellsAndColumnsReadBack)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VISIBLE, RECT{0, 0, 300, 200},
                            &holder, kList));
    FillColumns(list);
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnText(2), "数量");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.InsertItem(i, ("CL200" + std::to_string(i)).c_str()), i);
        list.SetItemText(i, 1, i % 2 ? "卖出" : "买入");
        list.SetItemText(i, 2, std::to_string(i + 1).c_str());
        list.SetItemData(i, DWORD_PTR(100 + i));
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(1, 1), "卖出");
    EXPECT_EQ(list.GetItemText(2, 0), "CL2002");
    EXPECT_EQ(list.GetItemText(7, 0), "");
    EXPECT_EQ(list.GetItemData(2), DWORD_PTR(102));

    // A narrow buffer gets a cut, terminated text.
    char small[4];
    EXPECT_EQ(list.GetItemText(0, 0, small, sizeof small), 3);
    EXPECT_STREQ(small, "CL2");

    list.SetColumnWidth(2, 0);
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    list.DeleteColumn(0);
    EXPECT_EQ(list.GetItemText(0, 0), "买入");  // the cells moved with their columns
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemData(0), DWORD_PTR(101));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST(ListCtrl, ClicksSelectAndTicksReachTheParent)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, "IF2401");
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));

    CTestHooks::TickRow(&list, 1, true);
    list.SetCheck(3, TRUE);
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_TRUE(list.GetCheck(3));
    EXPECT_EQ(holder.Count(LVN_ITEMCHANGED), 2);
    CTestHooks::TickRow(&list, 1, false);
    EXPECT_FALSE(list.GetCheck(1));

    holder.notices.clear();
    CTestHooks::PickCell(&list, 2, 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetSelectionMark(), 2);
    ASSERT_EQ(holder.Count(NM_CLICK), 1);
    auto click = std::find_if(holder.notices.begin(), holder.notices.end(),
                              [](const Holder::Notice& n) { return n.code == NM_CLICK; });
    EXPECT_EQ(click->item, 2);
    EXPECT_EQ(click->subItem, 1);
    EXPECT_GE(holder.Count(LVN_ITEMCHANGED), 1);

    // Single selection: picking another row moves it.
    CTestHooks::PickCell(&list, 0);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);

    // A cell's rectangle lies right of the first column, in the row's band.
    RECT row, cell;
    ASSERT_TRUE(list.GetItemRect(2, &row));
    ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, cell));
    EXPECT_EQ(cell.left, row.left + list.GetColumnWidth(0));
    EXPECT_EQ(cell.right - cell.left, list.GetColumnWidth(1));
    EXPECT_EQ(cell.top, row.top);
    EXPECT_FALSE(list.GetSubItemRect(2, 9, LVIR_BOUNDS, cell));

    CTestHooks::DoubleClickCell(&list, 1);
    EXPECT_EQ(holder.Count(NM_DBLCLK), 1);
    CTestHooks::ClickHeader(&list, 2);
    ASSERT_EQ(holder.Count(LVN_COLUMNCLICK), 1);
    EXPECT_EQ(holder.notices.back().subItem, 2);
}

TEST(ListCtrl, VirtualListsAskTheParentForCells)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | WS_VISIBLE, RECT{0, 0, 300, 200},
                            &holder, kList));
    FillColumns(list);
    holder.virtualRows = 1000;
    list.SetItemCount(1000);
    EXPECT_EQ(list.GetItemCount(), 1000);
    EXPECT_EQ(list.GetItemText(999, 2), "第999行2列");
    EXPECT_EQ(list.GetItemText(1000, 0), "");  // past the end
    EXPECT_EQ(list.InsertItem(0, "x"), -1);     // rows come only from the count

    CTestHooks::PickCell(&list, 5);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);
    // A new count keeps the selection where it still fits.
    list.SetItemCount(2000);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 5);
    list.SetItemCount(3);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_TRUE(list.RedrawItems(0, 2));
}

TEST(ListCtrl, TheHeaderCheckTicksEveryRowAndFollowsThem)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "IF2401");
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_FALSE(list.GetHeaderCheck());

    // A click on the header's box ticks every row, each heard as a tick.
    CTestHooks::ClickHeaderCheck(&list);
    EXPECT_TRUE(list.GetHeaderCheck());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list.GetCheck(i)) << i;
    EXPECT_EQ(holder.Count(LVN_ITEMCHANGED), 3);
    EXPECT_EQ(holder.Count(LVN_COLUMNCLICK), 0);

    // The box shows the rows: one cleared or a new unticked row clears it.
    CTestHooks::TickRow(&list, 1, false);
    EXPECT_FALSE(list.GetHeaderCheck());
    CTestHooks::TickRow(&list, 1, true);
    EXPECT_TRUE(list.GetHeaderCheck());
    list.InsertItem(3, "IF2402");
    EXPECT_FALSE(list.GetHeaderCheck());
    CTestHooks::ClickHeaderCheck(&list);
    EXPECT_TRUE(list.GetCheck(3));
    CTestHooks::ClickHeaderCheck(&list);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(list.GetCheck(i)) << i;

    // The mark alone, and every row from code.
    list.SetHeaderCheck(TRUE);
    EXPECT_TRUE(list.GetCheck(2));
    list.SetHeaderCheck(FALSE, FALSE);
    EXPECT_FALSE(list.GetHeaderCheck());
    EXPECT_TRUE(list.GetCheck(2));
    list.DeleteAllItems();
    EXPECT_FALSE(list.GetHeaderCheck());

    // The rest of the heading is still a column click.
    CTestHooks::ClickHeader(&list, 1);
    EXPECT_EQ(holder.Count(LVN_COLUMNCLICK), 1);
}

TEST(ListCtrl, CellEditorsWriteTheirTextBackAndTellTheParent)
{
    CellHolder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    list.InsertColumn(3, "有效期", LVCFMT_LEFT, 60);
    for (int i = 0; i < 2; ++i) {
        list.InsertItem(i, "CL1906");
        list.SetItemText(i, 2, "3");
        list.SetItemText(i, 3, "当日");
    }

    // An edit over the cell: Enter keeps the text, Esc drops it.
    CWnd* edit = list.EditCell(1, 2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CTestHooks::GetText(edit), "3");
    EXPECT_EQ(CWnd::GetFocus(), edit);
    RECT cell, over;
    list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell);
    edit->GetWindowRect(&over);
    list.ScreenToClient(&over);
    EXPECT_EQ(over.left, cell.left);
    EXPECT_EQ(over.top, cell.top);
    CTestHooks::SetText(edit, "7");
    CTestHooks::TypeKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(LVN_ENDCELLEDIT) == 1; }));
    EXPECT_EQ(list.GetItemText(1, 2), "7");
    EXPECT_EQ(list.GetCellEditor(), nullptr);
    EXPECT_EQ(list.GetEditItem(), 1);
    EXPECT_EQ(list.GetEditSubItem(), 2);
    auto end = std::find_if(holder.notices.begin(), holder.notices.end(),
                            [](const Holder::Notice& n) { return n.code == LVN_ENDCELLEDIT; });
    EXPECT_EQ(end->item, 1);
    EXPECT_EQ(end->subItem, 2);

    edit = list.EditCell(0, 2);
    ASSERT_NE(edit, nullptr);
    CTestHooks::SetText(edit, "9");
    CTestHooks::TypeKey(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return list.GetCellEditor() == nullptr; }));
    EXPECT_EQ(list.GetItemText(0, 2), "3");
    EXPECT_EQ(holder.Count(LVN_ENDCELLEDIT), 1);

    // A click on a choice column opens its combo box; a choice ends it.
    list.SetColumnEditor(3, LvCellEditor::ComboBox, {"当日", "永久"});
    CTestHooks::PickCell(&list, 0, 3);
    CWnd* combo = list.GetCellEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(CTestHooks::GetText(combo), "当日");
    CTestHooks::ChooseItem(combo, 1);
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(LVN_ENDCELLEDIT) == 2; }));
    EXPECT_EQ(list.GetItemText(0, 3), "永久");

    // A spin press reaches the parent with the editor, here as the
    // messages the list was told to use; the focus leaving ends it.
    list.SetCellEditMessages(CellHolder::kSpinMessage, CellHolder::kEndMessage);
    edit = list.EditCell(0, 2, LvCellEditor::Spin);
    ASSERT_NE(edit, nullptr);
    auto* spin = static_cast<qtbridge::UpDownBackend*>(
        qtbridge::WidgetBackend::Of(::GetWindow(edit->GetSafeHwnd(), GW_HWNDNEXT)));
    ASSERT_NE(spin, nullptr);
    spin->Step(true);
    spin->Step(true);
    ASSERT_EQ(holder.messages.size(), 2u);
    EXPECT_EQ(holder.messages[0].message, CellHolder::kSpinMessage);
    EXPECT_EQ(holder.messages[0].editor, edit->GetSafeHwnd());
    EXPECT_EQ(CTestHooks::GetText(edit), "5");
    holder.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return holder.messages.size() == 3; }));
    EXPECT_EQ(holder.messages[2].message, CellHolder::kEndMessage);
    EXPECT_EQ(list.GetItemText(0, 2), "5");
    EXPECT_EQ(holder.Count(LVN_ENDCELLEDIT), 2);

    // Rows deleted under an open editor take it away unwritten; one still
    // open when the list goes goes with it.
    ASSERT_NE(list.EditCell(1, 1), nullptr);
    list.DeleteItem(1);
    EXPECT_EQ(list.GetCellEditor(), nullptr);
    EXPECT_EQ(holder.Count(LVN_ENDCELLEDIT), 2);
    ASSERT_NE(list.EditCell(0, 1, LvCellEditor::Spin), nullptr);
    list.DestroyWindow();
    CTestHooks::Pump(20);
}

TEST(ListCtrl, MouseEventsReachingTheWidgetAfterTheListGoesAreDropped)
{
    // A parent that closes on a double click destroys the list while the
    // button is down; the release still goes to the list's widget, which is
    // deleted only on the next loop turn.
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    FillColumns(list);
    list.InsertItem(0, "CL1906");
    auto* view = qobject_cast<QTableView*>(qtbridge::WidgetBackend::Of(list.GetSafeHwnd())->Widget());
    ASSERT_NE(view, nullptr);
    QPointer<QWidget> rows = view->viewport();
    QPointer<QWidget> header = view->horizontalHeader()->viewport();
    list.DestroyWindow();
    ASSERT_FALSE(rows.isNull());
    ASSERT_FALSE(header.isNull());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &release);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(header, &press);
    EXPECT_EQ(holder.Count(NM_CLICK), 0);
}

TEST(ListCtrl, TheSortArrowShowsWhereTheParentPutsIt)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    auto* header = qobject_cast<QTableView*>(qtbridge::WidgetBackend::Of(list.GetSafeHwnd())->Widget())
                       ->horizontalHeader();
    EXPECT_EQ(list.GetSortArrow(), -1);
    EXPECT_FALSE(header->isSortIndicatorShown());

    list.SetSortArrow(2, FALSE);
    BOOL ascending = TRUE;
    EXPECT_EQ(list.GetSortArrow(&ascending), 2);
    EXPECT_FALSE(ascending);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // A click tells the parent; the arrow stays until the parent moves it.
    CTestHooks::ClickHeader(&list, 1);
    ASSERT_TRUE(PumpUntil([&] { return holder.Count(LVN_COLUMNCLICK) == 1; }));
    EXPECT_EQ(holder.notices.back().subItem, 1);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    list.SetSortArrow(-1, TRUE);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

namespace {

QTableView* ViewOf(CListCtrl& list)
{
    return qobject_cast<QTableView*>(qtbridge::WidgetBackend::Of(list.GetSafeHwnd())->Widget());
}

int ByDataDescending(LPARAM first, LPARAM second, LPARAM list)
{
    auto* of = reinterpret_cast<CListCtrl*>(list);
    return int(of->GetItemData(int(second))) - int(of->GetItemData(int(first)));
}

} // namespace

TEST(ListCtrl, RowsFilledInALoopReachTheViewInOneInsertion)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    QTableView* view = ViewOf(list);
    int insertions = 0;
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });

    // Whole rows: missing cells stay empty, extra ones are dropped.
    EXPECT_EQ(list.InsertRow(0, {"CL2701", "买入", "3", "extra"}), 0);
    EXPECT_EQ(list.InsertRow(9, {"CL2702"}), 1);  // past the end: appended
    for (int i = 2; i < 1000; ++i)
        EXPECT_EQ(list.InsertItem(i, ("CL" + std::to_string(i)).c_str()), i);
    list.SetItemText(999, 2, "9");
    // The list answers at once; the view hears once the loop turns.
    EXPECT_EQ(list.GetItemCount(), 1000);
    EXPECT_EQ(list.GetItemText(0, 2), "3");
    EXPECT_EQ(list.GetItemText(1, 1), "");
    EXPECT_EQ(list.GetItemText(999, 2), "9");
    EXPECT_EQ(list.GetColumnCount(), 3);
    CTestHooks::Pump();
    EXPECT_EQ(view->model()->rowCount(), 1000);
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(view->model()->index(999, 2).data().toString(), "9");

    // A change the view must see at once brings it up to date first: a row
    // added and selected in the same turn is selected in the view.
    EXPECT_EQ(list.InsertRow(1000, {"IF2401"}), 1000);
    list.SetItemState(1000, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(1000, QModelIndex()));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1000);
    // A row put in the middle goes at once, after the ones waiting.
    EXPECT_EQ(list.InsertRow(1001, {"tail"}), 1001);
    EXPECT_EQ(list.InsertItem(0, "head"), 0);
    EXPECT_EQ(view->model()->rowCount(), 1003);
    EXPECT_EQ(view->model()->index(1002, 0).data().toString(), "tail");
    list.DeleteAllItems();
    EXPECT_EQ(view->model()->rowCount(), 0);
}

TEST(ListCtrl, SortItemsExMovesRowsWithTheirDataTicksAndSelection)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    const int data[] = {20, 40, 10, 40, 30};
    for (int i = 0; i < 5; ++i) {
        list.InsertRow(i, {"row" + std::to_string(i), "", std::to_string(data[i])});
        list.SetItemData(i, DWORD_PTR(data[i]));
    }
    list.SetCheck(2, TRUE);
    list.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(4);

    ASSERT_TRUE(list.SortItemsEx(ByDataDescending, DWORD_PTR(&list)));
    // Stable: the two rows of 40 keep their order.
    const char* const order[] = {"row1", "row3", "row4", "row0", "row2"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(list.GetItemText(row, 0), order[row]) << row;
        EXPECT_EQ(list.GetItemText(row, 2), std::to_string(list.GetItemData(row))) << row;
    }
    EXPECT_TRUE(list.GetCheck(4));
    EXPECT_FALSE(list.GetCheck(2));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(list.GetSelectionMark(), 2);
    EXPECT_EQ(ViewOf(list)->model()->index(2, 0).data().toString(), "row4");
}

TEST(ListCtrl, AutoSizeFitsTheWidestCellAsTheViewMeasuresIt)
{
    Holder holder;
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, RECT{0, 0, 300, 200}, &holder, kList));
    FillColumns(list);
    const std::vector<std::string> names = {"甲", "WWWW", "1,234.56", "美原油2701", "x", "中文名称比较长的一个"};
    for (size_t i = 0; i < names.size(); ++i)
        list.InsertRow(int(i), {names[i], names[names.size() - 1 - i], "1"});
    QTableView* view = ViewOf(list);
    for (int column = 0; column < 3; ++column) {
        ASSERT_TRUE(list.SetColumnWidth(column, LVSCW_AUTOSIZE));
        const int fitted = list.GetColumnWidth(column);
        // The view's own measure, over every row of this short list.
        view->resizeColumnToContents(column);
        EXPECT_EQ(fitted, view->columnWidth(column)) << column;
    }

    // A long list: the longest text far down, past what the view would
    // sample, still fits.
    for (int i = int(names.size()); i < 5000; ++i)
        list.InsertRow(i, {"CL" + std::to_string(i)});
    list.InsertRow(5000, {"这一行的合约名称是整列里最长的"});
    ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
    EXPECT_GE(list.GetColumnWidth(0), view->sizeHintForIndex(view->model()->index(5000, 0)).width());
}
