/*
 * Creates the order entry, quote panel and lists of a trading page, and passes commands between
 * them. Build, supplied by the derived page, calls the Create helpers, and each one records its
 * window in m_made for the later teardown. A command is offered to the page's Route first, then
 * matched against the shared words, and finally left to the base class.
 */
#include "trade/hkstock/JyStockOrderPage.h"

#include "engine/Command.h"
#include "trade/hkstock/SablonResourceScope.h"

namespace sablon {

namespace {
// The panel's look on the stock pages.
constexpr int kPanelType = 1;
// Split flags: side by side with the first half's own width; stacked,
// proportional and draggable.
constexpr int kSideBySide = 66;
constexpr int kStacked = 833;
constexpr int kStackedGap = 5;
constexpr double kHalf = 50;
} // namespace

CJyStockOrderPage::CJyStockOrderPage(UINT dialog, int entryMode)
    : CTradeView(dialog)
{
    m_entry.m_mode = entryMode;
}

CJyStockOrderPage::~CJyStockOrderPage()
{
    DestroyChildren();
}

// The split is detached before the windows it arranges go. m_made holds plain pointers, and a
// derived page's own lists are gone once the base destructor runs, hence the earlier call from
// that page; a second call finds m_made empty.
void CJyStockOrderPage::DestroyChildren()
{
    SetSplit(nullptr);
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        if ((*it)->GetSafeHwnd())
            (*it)->DestroyWindow();
    m_made.clear();
}

void CJyStockOrderPage::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    Build();
}

void CJyStockOrderPage::CreateEntry()
{
    m_entry.Create(this);
    m_entry.m_account = m_account;
    m_made.push_back(&m_entry);
}

void CJyStockOrderPage::CreatePanel()
{
    m_panel.SetType(kPanelType);
    m_panel.m_account = m_account;
    m_panel.Create(this);
    m_made.push_back(&m_panel);
}

void CJyStockOrderPage::CreateList(CTradeView& list, UINT dialog)
{
    {
        CSablonResourceScope scope;
        list.Create(dialog, this);
    }
    list.m_account = m_account;
    m_made.push_back(&list);
}

void CJyStockOrderPage::SideBySide(CSplit& split)
{
    split.Initial(kSideBySide);
    split.SetWidth(0);
}

void CJyStockOrderPage::Stacked(CSplit& split)
{
    split.Initial(kStacked);
    split.SetWidth(kStackedGap);
    split.SetScale(kHalf);
}

// Answers 1 even when the child has no window, so the command counts as handled and does not reach
// the base class.
int CJyStockOrderPage::PassTo(CWnd& child, CCommand* command)
{
    if (child.GetSafeHwnd())
        SendCommand(&child, command);
    return 1;
}

int CJyStockOrderPage::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return CTradeView::OnCommandEx(sender, command);
    if (Route(sender, command))
        return 1;
    const std::string& word = command->m_name;
    if (word == "切换股票" || word == "清除股票")
        return PassTo(m_panel, command);
    if (word == "点击价格" || word == "个股行情")
        return PassTo(m_entry, command);
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace sablon
