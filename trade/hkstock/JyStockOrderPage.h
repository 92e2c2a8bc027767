#pragma once

#include "engine/Split.h"
#include "engine/TradeView.h"
#include "outside/brennic/JyDispHQWnd.h"
#include "trade/hkstock/JyStockOrderWnd.h"

#include <memory>
#include <string>

namespace sablon {

// The frame of the buy, sell and change-order pages: the order entry in the
// page's mode, the quote panel and the page's lists, laid out left to right
// (the entry and the panel keep their own widths), and the routing of the
// commands the children send one another. A page says which list a word
// goes to (Route); the words every page routes alike are routed here.
class CJyStockOrderPage : public CTradeView {
public:
    ~CJyStockOrderPage() override;

    void OnInitialUpdate() override;
    int OnCommandEx(void* sender, CCommand* command) override;

    CJyStockOrderWnd& Entry() { return m_entry; }
    CJyDispHQWnd& Panel() { return m_panel; }

protected:
    CJyStockOrderPage(UINT dialog, int entryMode);

    // Builds the page's children and its split tree.
    virtual void Build() = 0;
    // The page's own routes: 1 when the command went somewhere, 0 to fall
    // to the frame's.
    virtual int Route(void* sender, CCommand* command) = 0;

    // Destroys the children's windows, last made first; a page whose lists
    // are its own members calls it from its destructor.
    void DestroyChildren();
    void CreateEntry();
    void CreatePanel();
    // Creates a list from this plug-in's template, with the page's account.
    void CreateList(CTradeView& list, UINT dialog);

    // Sends the command on to the child; the page's answer is 1.
    int PassTo(CWnd& child, CCommand* command);
    // Left-right {first, second}: the first keeps its own width.
    static void SideBySide(CSplit& split);
    // Top-bottom, half each, the separator draggable.
    static void Stacked(CSplit& split);

    CJyStockOrderWnd m_entry;
    CJyDispHQWnd m_panel;
    CSplit m_splits[3];

private:
    // The children in the order they were made; destroyed the other way round.
    std::vector<CWnd*> m_made;
};

} // namespace sablon
