#pragma once

#include "engine/Split.h"
#include "engine/TradeView.h"
#include "outside/brennic/JyDispHQWnd.h"
#include "trade/stock/JyStockOrderWnd.h"

namespace mirrel {

class CJyStockListPage;

// What the buy and sell pages share: a frame without controls of its own
// that holds the order entry (its side fixed), the quote panel for the
// entry's security and two embedded lists, stacked with a separator the
// user can drag; it lays them out with the splitter tree and routes the
// commands between its children.
class CJyStockTradePage : public CTradeView {
public:
    // The splitter nodes' flags, separator widths and the lists' share.
    static constexpr int kSideBySide = 66;
    static constexpr int kStackedLists = 833;
    static constexpr int kListSeparator = 5;
    static constexpr double kListScale = 50;

    CJyStockTradePage(UINT templateId, int side);

    // The empty templates of the buy (2010) and sell (2011) pages.
    static void RegisterTemplates(HINSTANCE module);

    void OnInitialUpdate() override;
    void StartUp() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    CJyStockOrderWnd& GetEntry() { return m_entry; }
    CJyDispHQWnd& GetQuotePanel() { return m_quote; }
    CSplit& GetListSplit() { return m_listNode; }

protected:
    // The lists, top (pane 0) and bottom (pane 1).
    virtual CJyStockListPage& FirstList() = 0;
    virtual CJyStockListPage& SecondList() = 0;
    // Makes the two lists as children of the page.
    virtual void CreateLists() = 0;
    // "刷新通知": hands the command on to the lists whose bits are set.
    virtual void RouteRefresh(void* sender, CCommand* command, int flags) = 0;
    // "双击持仓": 1 when the page hands it to the entry.
    virtual bool TakesHolding() const = 0;

    // Makes a list from its template as a child of the page.
    void CreateList(CJyStockListPage& list, UINT templateId, bool embedded);

    CSplit m_root;
    CSplit m_quoteNode;
    CSplit m_listNode;
    CJyDispHQWnd m_quote;
    CJyStockOrderWnd m_entry;
};

} // namespace mirrel
