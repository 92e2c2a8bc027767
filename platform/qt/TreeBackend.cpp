/*
 * Answers the TVM_ messages of a tree view with a one-column QTreeWidget and turns Qt's selection
 * changes and mouse events into notifications to the parent. Handles are item addresses, which
 * ItemOf looks up in the living tree before they are used. The selection is held both in
 * m_selected and as Qt's current item; a user's choice and TVM_SELECTITEM both go through Select,
 * which asks the parent before it moves m_selected. m_quiet is raised around this code's own
 * changes to the tree, so that the currentItemChanged handler doesn't take them for the user's.
 */
#include "platform/qt/TreeBackend.h"

#include "platform/qt/GbkText.h"

#include "platform/core/WinApi.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include <cstring>
#include <functional>

namespace qtbridge {

namespace {

// Where an item keeps its data.
constexpr int kDataRole = Qt::UserRole;

// The handle is the item's address, so no table has to be kept in step with the tree. A null item
// gives a null handle.
HTREEITEM HandleOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

// Event filter that reports mouse buttons without consuming the events. A click is reported on
// release, after Qt has moved the current item on the press, so the parent hears of a new
// selection before the NM_CLICK. Qt delivers a double click as press, release, double click,
// release, which gives NM_CLICK, NM_DBLCLK, NM_CLICK.
class TreeClicks : public QObject {
public:
    TreeClicks(QObject* parent, std::function<void(UINT, QPoint)> notify) : QObject(parent), m_notify(std::move(notify)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                m_notify(event->type() == QEvent::MouseButtonDblClick ? NM_DBLCLK : NM_CLICK,
                         mouse->position().toPoint());
            else if (mouse->button() == Qt::RightButton && event->type() == QEvent::MouseButtonRelease)
                m_notify(NM_RCLICK, mouse->position().toPoint());
        }
        // The base filter returns false, so the tree still gets the event and does its own
        // selecting and expanding.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(UINT, QPoint)> m_notify;
};

} // namespace

TreeBackend::TreeBackend(HWND hwnd, const CREATESTRUCT& cs) : ControlBackend(hwnd, cs)
{
    m_tree = new QTreeWidget(ParentWidgetFor(cs.hwndParent));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setExpandsOnDoubleClick(true);
    AdoptControl(m_tree, cs);
    // Needs m_tree, so it comes after the widget is made. A virtual call in a constructor runs
    // this class's version, which is the one wanted here.
    SetStyle(DWORD(cs.style), DWORD(cs.dwExStyle));
    m_watch = std::make_unique<QObject>();
    // Qt has already moved its current item when this runs; Select then asks the parent and moves
    // it back if refused. The second test skips a change to the item m_selected already names.
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_watch.get(), [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
        if (!m_quiet && now != m_selected)
            Select(now, TVC_BYMOUSE);
    });
    // Mouse events of a Qt item view arrive at its viewport, so a filter on the tree itself would
    // miss them.
    m_tree->viewport()->installEventFilter(new TreeClicks(m_watch.get(), [this](UINT code, QPoint) {
        NMHDR header;
        Notify(header, code);
    }));
}

TreeBackend::~TreeBackend()
{
    m_watch.reset();
}

void TreeBackend::SetStyle(DWORD style, DWORD exStyle)
{
    ControlBackend::SetStyle(style, exStyle);
    m_tree->setRootIsDecorated(style & TVS_LINESATROOT);
    m_tree->setHorizontalScrollBarPolicy((style & TVS_NOHSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Gives null for a null handle, the TVI_ constants and a handle whose item is gone; callers decide
// what null means. The pointer is only compared, never followed, until it is found. The walk
// covers the whole tree, so each lookup costs time in proportion to the number of items.
QTreeWidgetItem* TreeBackend::ItemOf(HTREEITEM handle) const
{
    if (!handle || handle == TVI_ROOT || handle == TVI_FIRST || handle == TVI_LAST)
        return nullptr;
    // Only handles this tree gave out are taken.
    auto* item = reinterpret_cast<QTreeWidgetItem*>(handle);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (*it == item)
            return item;
    return nullptr;
}

// Returns false if the parent refuses or the window goes away while it is asked. A null item
// clears the selection. m_selected changes between the two notifications, so a TVGN_CARET query
// gives the old item during TVN_SELCHANGING and the new one during TVN_SELCHANGED.
bool TreeBackend::Select(QTreeWidgetItem* item, UINT action)
{
    QTreeWidgetItem* old = m_selected;
    NMTREEVIEW info;
    info.action = action;
    Fill(info.itemOld, old);
    Fill(info.itemNew, item);
    // Copied to a local because the parent's handler may destroy the window, after which members
    // must not be read to find that out.
    HWND hwnd = Hwnd();
    if (Notify(info.hdr, TVN_SELCHANGING) != 0) {
        m_quiet = true;
        m_tree->setCurrentItem(old);
        m_quiet = false;
        return false;
    }
    if (!::IsWindow(hwnd))
        return false;
    m_selected = item;
    m_quiet = true;
    m_tree->setCurrentItem(item);
    m_quiet = false;
    NMTREEVIEW changed;
    changed.action = action;
    Fill(changed.itemOld, old);
    Fill(changed.itemNew, item);
    Notify(changed.hdr, TVN_SELCHANGED);
    return true;
}

// Only the handle and the item data are filled in, as the mask says; a handler that wants the text
// has to ask with TVM_GETITEM. A null node, as when nothing was selected, gives a null handle and
// data 0.
void TreeBackend::Fill(TVITEM& item, QTreeWidgetItem* node) const
{
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = HandleOf(node);
    item.lParam = node ? LPARAM(node->data(0, kDataRole).toLongLong()) : 0;
}

bool TreeBackend::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case TVM_INSERTITEM: {
        auto* insert = reinterpret_cast<TVINSERTSTRUCT*>(lParam);
        if (!insert) {
            result = 0;
            return true;
        }
        // TVI_ROOT comes back as null, which stands for the top level below.
        QTreeWidgetItem* parent = ItemOf(insert->hParent);
        auto* node = new QTreeWidgetItem;
        node->setText(0, GbkText::ToQString((insert->item.mask & TVIF_TEXT) && insert->item.pszText ? insert->item.pszText : ""));
        node->setData(0, kDataRole, QVariant::fromValue(qlonglong((insert->item.mask & TVIF_PARAM) ? insert->item.lParam : 0)));
        int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        // The end is the default place, kept for TVI_LAST and for an hInsertAfter that isn't a
        // child of this parent. With children A, B, C and hInsertAfter A, the index is 0 and the
        // new item goes in at 1, before B.
        int at = count;
        if (insert->hInsertAfter == TVI_FIRST) {
            at = 0;
        } else if (QTreeWidgetItem* after = ItemOf(insert->hInsertAfter)) {
            int index = parent ? parent->indexOfChild(after) : m_tree->indexOfTopLevelItem(after);
            if (index >= 0)
                at = index + 1;
        }
        m_quiet = true;
        if (parent)
            parent->insertChild(at, node);
        else
            m_tree->insertTopLevelItem(at, node);
        m_quiet = false;
        result = LRESULT(HandleOf(node));
        return true;
    }
    case TVM_DELETEITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        m_quiet = true;
        // A null handle empties the whole tree, just as TVI_ROOT does.
        if (handle == TVI_ROOT || !handle) {
            m_tree->clear();
            m_selected = nullptr;
        } else if (QTreeWidgetItem* node = ItemOf(handle)) {
            // Deleting an item deletes its descendants too, so m_selected is cleared if it is the
            // node or lies anywhere below it. The walk up the parents must come before the delete,
            // while those items still exist. The parent window gets no selection notification for
            // this.
            for (QTreeWidgetItem* p = m_selected; p; p = p->parent())
                if (p == node)
                    m_selected = nullptr;
            delete node;
        }
        m_quiet = false;
        result = TRUE;
        return true;
    }
    case TVM_GETNEXTITEM: {
        QTreeWidgetItem* node = ItemOf(reinterpret_cast<HTREEITEM>(lParam));
        QTreeWidgetItem* found = nullptr;
        switch (UINT(wParam)) {
        case TVGN_ROOT: found = m_tree->topLevelItem(0); break;
        case TVGN_CARET: found = m_selected; break;
        case TVGN_CHILD:
            // Null and TVI_ROOT ask for the first top-level item; an unknown handle gets null
            // instead of being mistaken for the root.
            found = node ? node->child(0) : (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT ? m_tree->topLevelItem(0) : nullptr);
            break;
        case TVGN_PARENT: found = node ? node->parent() : nullptr; break;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
            if (!node)
                break;
            int step = wParam == TVGN_NEXT ? 1 : -1;
            QTreeWidgetItem* parent = node->parent();
            int index = parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node);
            // Qt returns null for an index out of range, which ends a walk at either side: from
            // the first sibling, index 0, the previous one is -1 and gives null.
            found = parent ? parent->child(index + step) : m_tree->topLevelItem(index + step);
            break;
        }
        default: break;
        }
        result = LRESULT(HandleOf(found));
        return true;
    }
    case TVM_SELECTITEM:
        if (wParam == TVGN_CARET) {
            QTreeWidgetItem* node = ItemOf(reinterpret_cast<HTREEITEM>(lParam));
            // A null lParam clears the selection, while an unknown handle fails. Choosing the item
            // already selected succeeds without notifying the parent.
            result = (node || lParam == 0) && (node == m_selected || Select(node, TVC_UNKNOWN));
        } else {
            result = FALSE;
        }
        return true;
    case TVM_GETITEM:
    case TVM_SETITEM: {
        auto* item = reinterpret_cast<TVITEM*>(lParam);
        QTreeWidgetItem* node = item ? ItemOf(item->hItem) : nullptr;
        if (!node) {
            result = FALSE;
            return true;
        }
        if (message == TVM_SETITEM) {
            if ((item->mask & TVIF_TEXT) && item->pszText)
                node->setText(0, GbkText::ToQString(item->pszText));
            if (item->mask & TVIF_PARAM)
                node->setData(0, kDataRole, QVariant::fromValue(qlonglong(item->lParam)));
        } else {
            if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                std::string text = GbkText::FromQString(node->text(0));
                // cchTextMax counts the closing zero: with a size of 5, "abcdef" is copied as
                // "abcd" and a zero.
                size_t n = std::min(text.size(), size_t(item->cchTextMax - 1));
                std::memcpy(item->pszText, text.data(), n);
                item->pszText[n] = '\0';
            }
            if (item->mask & TVIF_PARAM)
                item->lParam = LPARAM(node->data(0, kDataRole).toLongLong());
            if (item->mask & TVIF_CHILDREN)
                item->cChildren = node->childCount() > 0 ? 1 : 0;
            if (item->mask & TVIF_STATE)
                item->state = ((node == m_selected) ? TVIS_SELECTED : 0) | (node->isExpanded() ? TVIS_EXPANDED : 0);
        }
        result = TRUE;
        return true;
    }
    case TVM_EXPAND: {
        QTreeWidgetItem* node = ItemOf(reinterpret_cast<HTREEITEM>(lParam));
        if (!node) {
            result = FALSE;
            return true;
        }
        // TVE_TOGGLE has the bits of both TVE_COLLAPSE and TVE_EXPAND, so the mask keeps the
        // action and drops other flags.
        UINT code = UINT(wParam) & TVE_TOGGLE;
        bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !node->isExpanded());
        node->setExpanded(expand);
        result = TRUE;
        return true;
    }
    case TVM_GETCOUNT: {
        int count = 0;
        // Counts items at every depth, also those under collapsed parents.
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            ++count;
        result = count;
        return true;
    }
    case TVM_ENSUREVISIBLE:
        if (QTreeWidgetItem* node = ItemOf(reinterpret_cast<HTREEITEM>(lParam)))
            m_tree->scrollToItem(node);
        result = TRUE;
        return true;
    case TVM_HITTEST: {
        auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!hit) {
            result = 0;
            return true;
        }
        // The point is relative to the control, but itemAt and visualItemRect work in viewport
        // coordinates.
        QPoint p = QPoint(hit->pt.x, hit->pt.y) - m_tree->viewport()->pos();
        QTreeWidgetItem* node = m_tree->itemAt(p);
        hit->hItem = HandleOf(node);
        if (!node) {
            hit->flags = TVHT_NOWHERE;
        } else {
            QRect r = m_tree->visualItemRect(node);
            // The expand arrow is drawn in the one indentation step left of the item's rectangle.
            // With an indentation of 20 and a left edge at 40, x from 20 to 39 is the button,
            // provided the item has children.
            bool onButton = node->childCount() > 0 && p.x() < r.left() && p.x() >= r.left() - m_tree->indentation();
            hit->flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMLABEL;
        }
        result = LRESULT(hit->hItem);
        return true;
    }
    case TVM_SETITEMHEIGHT: {
        int old = m_itemHeight;
        m_itemHeight = int(wParam);
        // Zero or a negative height removes the style sheet and so returns to Qt's own row height.
        // The result is the stored old value, 0 if none was set.
        m_tree->setStyleSheet(m_itemHeight > 0 ? QStringLiteral("QTreeView::item { height: %1px; }").arg(m_itemHeight) : QString());
        result = old;
        return true;
    }
    case TVM_GETITEMHEIGHT:
        result = m_itemHeight > 0 ? m_itemHeight : m_tree->fontMetrics().height() + 2;
        return true;
    default:
        return ControlBackend::HandleMessage(message, wParam, lParam, result);
    }
}

} // namespace qtbridge
