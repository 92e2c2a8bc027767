/*
 * Builds a page of two stacked lists and relays commands between them. OnInitialUpdate() creates
 * both children and the split, StartUp() starts the upper list, and OnCommandEx() forwards the
 * details and clear commands that list sends to its parent.
 */
#include "trade/hkstock/JyStockQueryWnd.h"

#include "engine/Command.h"
#include "trade/hkstock/JyStockQueryDetailWnd.h"
#include "trade/hkstock/JyStockQueryOrderWnd.h"
#include "trade/hkstock/SablonResourceScope.h"

namespace sablon {

namespace {
// Stacked halves, sized by share, the upper one's minimum counted, the
// separator movable.
constexpr int kSplitFlags = CSplit::kStacked | CSplit::kMeasureFirst | CSplit::kMovable | CSplit::kProportional;
} // namespace

CJyStockQueryWnd::CJyStockQueryWnd() : CTradeView(IDD) {}

CJyStockQueryWnd::~CJyStockQueryWnd()
{
    // The split is detached first, because it points at the two lists. Their windows are then
    // destroyed while the objects still exist; either pointer is null if OnInitialUpdate() never
    // ran.
    SetSplit(nullptr);
    for (CTradeView* list : {static_cast<CTradeView*>(m_orders.get()), static_cast<CTradeView*>(m_details.get())})
        if (list && list->GetSafeHwnd())
            list->DestroyWindow();
}

void CJyStockQueryWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_orders = std::make_unique<CJyStockQueryOrderWnd>();
    // Mode and account are set before Create(), as the orders list requires of its holder.
    m_orders->m_mode = CJyStockQueryOrderWnd::eModeQuery;
    m_orders->m_account = m_account;
    m_details = std::make_unique<CJyStockQueryDetailWnd>();
    m_details->m_account = m_account;
    {
        // Covers both Create() calls, so the dialog templates come from the plug-in and not from a
        // module that happens to use the same ids.
        CSablonResourceScope scope;
        m_orders->Create(CJyStockQueryOrderWnd::IDD, this);
        m_details->Create(CJyStockQueryDetailWnd::IDD, this);
    }
    m_split.Initial(kSplitFlags);
    m_split.SetWidth(kSeparator);
    m_split.SetScale(kUpperPercent);
    m_split.SetItem(0, m_orders.get());
    m_split.SetItem(1, m_details.get());
    SetSplit(&m_split);
}

void CJyStockQueryWnd::StartUp()
{
    // The details list is not started here; it waits for a command from the upper list.
    CTradeView::StartUp();
    if (m_orders && m_orders->GetSafeHwnd())
        m_orders->StartUp();
}

int CJyStockQueryWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command
        && (command->m_name == CJyStockQueryOrderWnd::kDetailsCommand
            || command->m_name == CJyStockQueryOrderWnd::kClearDetailsCommand)) {
        if (m_details && m_details->GetSafeHwnd())
            SendCommand(m_details.get(), command);
        // The command counts as handled even when the details window does not exist.
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

} // namespace sablon
