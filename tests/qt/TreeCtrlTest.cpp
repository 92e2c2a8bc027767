#include "platform/qt/TreeCtrl.h"

#include "platform/qt/WidgetBackend.h"

#include "NoticeHolder.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

TEST(TreeCtrl, ItemsWalkAndSelectionNotifies)
{
    NoticeHolder holder;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_LINESATROOT | WS_VISIBLE, RECT{0, 0, 120, 200}, &holder, 12000));
    const char* names[] = {"交易", "当日委托", "当日成交"};
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(tree.InsertItem(names[i]));
        tree.SetItemData(items.back(), DWORD_PTR(i + 2));
    }
    HTREEITEM child = tree.InsertItem("子项", items[2]);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), items[0]);
    EXPECT_EQ(tree.GetNextSiblingItem(items[0]), items[1]);
    EXPECT_EQ(tree.GetNextSiblingItem(items[2]), nullptr);
    EXPECT_EQ(tree.GetChildItem(items[2]), child);
    EXPECT_EQ(tree.GetParentItem(child), items[2]);
    EXPECT_TRUE(tree.ItemHasChildren(items[2]));
    EXPECT_FALSE(tree.ItemHasChildren(items[1]));
    EXPECT_EQ(tree.GetItemText(items[1]), "当日委托");
    EXPECT_EQ(tree.GetItemData(items[1]), DWORD_PTR(3));

    // Selecting from code notifies as the user's choice does.
    EXPECT_TRUE(tree.SelectItem(items[1]));
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
    EXPECT_EQ(holder.Count(TVN_SELCHANGED), 1);
    EXPECT_TRUE(tree.SelectItem(items[1]));
    EXPECT_EQ(holder.Count(TVN_SELCHANGED), 1);  // no change, no notice

    // A parent that refuses keeps the old selection.
    holder.answer = 1;
    EXPECT_FALSE(tree.SelectItem(items[0]));
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
    holder.answer = 0;

    tree.DeleteItem(items[1]);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetItemText(items[1]), "");  // a deleted handle reads nothing
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST(TreeCtrl, ClicksReachingTheWidgetAfterTheTreeGoesAreDropped)
{
    // A parent that closes on a double click destroys the tree while the
    // button is down; the release still goes to the tree's widget, which is
    // deleted only on the next loop turn.
    NoticeHolder holder;
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE, RECT{0, 0, 120, 200}, &holder, 12001));
    tree.InsertItem("交易");
    auto* area = qobject_cast<QAbstractScrollArea*>(qtbridge::WidgetBackend::Of(tree.GetSafeHwnd())->Widget());
    ASSERT_NE(area, nullptr);
    QPointer<QWidget> viewport = area->viewport();
    tree.DestroyWindow();
    ASSERT_FALSE(viewport.isNull());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    EXPECT_EQ(holder.Count(NM_CLICK), 0);
}
