#pragma once

// A tree view of GBK texts with item data. Items are handles (HTREEITEM)
// valid until deleted. A new selection, by the user or by TVM_SELECTITEM,
// reaches the parent as TVN_SELCHANGING (a non-zero answer keeps the old
// one) and TVN_SELCHANGED; clicks as NM_CLICK and NM_DBLCLK.

#include "platform/qt/ControlBackend.h"

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace qtbridge {

class TreeBackend : public ControlBackend {
public:
    TreeBackend(HWND hwnd, const CREATESTRUCT& cs);
    ~TreeBackend() override;

    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void SetStyle(DWORD style, DWORD exStyle) override;

private:
    QTreeWidgetItem* ItemOf(HTREEITEM handle) const;
    bool Select(QTreeWidgetItem* item, UINT action);
    void Fill(TVITEM& item, QTreeWidgetItem* node) const;

    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_selected = nullptr;
    int m_itemHeight = 0;
    // Owns the tree's click watcher and is the context of its connection,
    // so they go with this backend: the tree itself is deleted a loop turn
    // later and may still see a click meanwhile.
    std::unique_ptr<QObject> m_watch;
};

} // namespace qtbridge
