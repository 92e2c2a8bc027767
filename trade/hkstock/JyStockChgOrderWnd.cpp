/*
 * Assembles the order changing page as three columns: entry, quote panel and orders list. A
 * double-clicked order is routed from the list to the entry, and a refresh goes to both.
 */
#include "trade/hkstock/JyStockChgOrderWnd.h"

#include "engine/Command.h"

namespace sablon {

CJyStockChgOrderWnd::CJyStockChgOrderWnd()
    : CJyStockOrderPage(IDD, CJyStockOrderWnd::eChange)
{
    m_orders.m_mode = CJyStockQueryOrderWnd::eModeChange;
}

CJyStockChgOrderWnd::~CJyStockChgOrderWnd()
{
    // The orders list is a member here, so the children must go before it does, not in the base
    // destructor.
    DestroyChildren();
}

void CJyStockChgOrderWnd::Build()
{
    CreateEntry();
    CreatePanel();
    CreateList(m_orders, CJyStockQueryOrderWnd::IDD);
    SideBySide(m_splits[0]);
    SideBySide(m_splits[1]);
    m_splits[1].SetLeft(&m_panel);
    m_splits[1].SetRight(&m_orders);
    m_splits[0].SetLeft(&m_entry);
    m_splits[0].SetRight(&m_splits[1]);
    SetSplit(&m_splits[0]);
}

void CJyStockChgOrderWnd::StartUp()
{
    CJyStockOrderPage::StartUp();
    m_orders.StartUp();
}

int CJyStockChgOrderWnd::Route(void* sender, CCommand* command)
{
    (void)sender;
    const std::string& word = command->m_name;
    if (word == "双击委托")
        return PassTo(m_entry, command);
    if (word == "刷新通知") {
        PassTo(m_entry, command);
        // Only the list's result is returned; the entry's is dropped.
        return PassTo(m_orders, command);
    }
    return 0;
}

} // namespace sablon
