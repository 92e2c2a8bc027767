#include "trade/hkstock/JyStockBuyWnd.h"

#include "engine/Command.h"

namespace sablon {

CJyStockBuyWnd::CJyStockBuyWnd()
    : CJyStockOrderPage(IDD, CJyStockOrderWnd::eBuy)
{
}

CJyStockBuyWnd::~CJyStockBuyWnd()
{
    DestroyChildren();
}

void CJyStockBuyWnd::Build()
{
    CreateEntry();
    CreateList(*m_deals, kDealsList);
    CreateList(*m_orders, kOrdersList);
    CreatePanel();
    SideBySide(m_splits[0]);
    SideBySide(m_splits[1]);
    Stacked(m_splits[2]);
    m_splits[2].SetTop(m_orders.get());
    m_splits[2].SetBottom(m_deals.get());
    m_splits[1].SetLeft(&m_panel);
    m_splits[1].SetRight(&m_splits[2]);
    m_splits[0].SetLeft(&m_entry);
    m_splits[0].SetRight(&m_splits[1]);
    SetSplit(&m_splits[0]);
}

void CJyStockBuyWnd::StartUp()
{
    CJyStockOrderPage::StartUp();
    m_deals->StartUp();
    m_orders->StartUp();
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
        PassTo(*m_orders, command);
        return PassTo(*m_deals, command);
    }
    return 0;
}

} // namespace sablon
