/*
 * Assembles the buying page from nested splitters: the entry on the left, then the quote panel,
 * then the orders list stacked over the deals list. A refresh goes down to both lists, while a
 * double-clicked order of today goes up to the parent window.
 */
#include "trade/hkstock/JyStockBuyWnd.h"

#include "engine/Command.h"

namespace sablon {

CJyStockBuyWnd::CJyStockBuyWnd()
    : CJyStockOrderPage(IDD, CJyStockOrderWnd::eBuy)
{
    m_orders.m_mode = CJyStockQueryOrderWnd::eModeBuySell;
}

CJyStockBuyWnd::~CJyStockBuyWnd()
{
    // Must run in this body: the two lists are members of this class and are gone before the base
    // destructor starts.
    DestroyChildren();
}

void CJyStockBuyWnd::Build()
{
    CreateEntry();
    CreateList(m_deals, CJyStockQueryDealWnd::IDD);
    CreateList(m_orders, CJyStockQueryOrderWnd::IDD);
    CreatePanel();
    SideBySide(m_splits[0]);
    SideBySide(m_splits[1]);
    Stacked(m_splits[2]);
    m_splits[2].SetTop(&m_orders);
    m_splits[2].SetBottom(&m_deals);
    m_splits[1].SetLeft(&m_panel);
    m_splits[1].SetRight(&m_splits[2]);
    m_splits[0].SetLeft(&m_entry);
    m_splits[0].SetRight(&m_splits[1]);
    SetSplit(&m_splits[0]);
}

void CJyStockBuyWnd::StartUp()
{
    CJyStockOrderPage::StartUp();
    m_deals.StartUp();
    m_orders.StartUp();
}

int CJyStockBuyWnd::Route(void* sender, CCommand* command)
{
    (void)sender;
    const std::string& word = command->m_name;
    if (word == "双击今日委托") {
        if (CWnd* view = GetParent())
            SendCommand(view, command);
        return 1;
    }
    if (word == "刷新通知") {
        PassTo(m_orders, command);
        return PassTo(m_deals, command);
    }
    return 0;
}

} // namespace sablon
