/*
 * Lays out the sell page and routes commands among its children. Build() creates the windows
 * before nesting the splits: entry on the left, then the panel, then holdings over orders.
 */
#include "trade/hkstock/JyStockSellWnd.h"

#include "engine/Command.h"

namespace sablon {

CJyStockSellWnd::CJyStockSellWnd()
    : CJyStockOrderPage(IDD, CJyStockOrderWnd::eSell)
{
    m_orders.m_mode = CJyStockQueryOrderWnd::eModeBuySell;
}

CJyStockSellWnd::~CJyStockSellWnd()
{
    // Done here because m_holds and m_orders are destroyed before the base destructor runs.
    DestroyChildren();
}

void CJyStockSellWnd::Build()
{
    CreateEntry();
    CreateList(m_holds, CJyStockQueryHoldWnd::IDD);
    CreateList(m_orders, CJyStockQueryOrderWnd::IDD);
    CreatePanel();
    SideBySide(m_splits[0]);
    SideBySide(m_splits[1]);
    Stacked(m_splits[2]);
    m_splits[2].SetTop(&m_holds);
    m_splits[2].SetBottom(&m_orders);
    m_splits[1].SetLeft(&m_panel);
    m_splits[1].SetRight(&m_splits[2]);
    m_splits[0].SetLeft(&m_entry);
    m_splits[0].SetRight(&m_splits[1]);
    SetSplit(&m_splits[0]);
}

void CJyStockSellWnd::StartUp()
{
    CJyStockOrderPage::StartUp();
    m_holds.StartUp();
    m_orders.StartUp();
}

int CJyStockSellWnd::Route(void* sender, CCommand* command)
{
    (void)sender;
    const std::string& word = command->m_name;
    if (word == "双击持仓" || word == "刷新可卖数量")
        return PassTo(m_entry, command);
    // Both lists read again, but only the holdings list's result is returned.
    if (word == "刷新通知") {
        PassTo(m_orders, command);
        return PassTo(m_holds, command);
    }
    return 0;
}

} // namespace sablon
