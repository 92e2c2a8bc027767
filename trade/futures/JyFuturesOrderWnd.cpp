/*
 * Runs three order tickets inside one container window with a tab control. Construction makes the
 * ticket objects, OnInitialUpdate creates and lays out their windows, and StartUp asks for the
 * contract list and starts the served tickets. Answers to the requests committed here pass through
 * OnResponse to the tickets, while commands go up to the parent or down to the tickets by name.
 * The flavour decides whether the standard ticket takes part after its window is made.
 */
#include "trade/futures/JyFuturesOrderWnd.h"

#include "engine/Command.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/ContractListInfoRequest.h"
#include "trade/futures/OrderTicketTemplates.h"
#include "trade/futures/QueryMaxQtyRequest.h"
#include "trade/common/ResourceScope.h"

#include <utility>
#include <vector>

namespace futures {

namespace {

const char* const kTabTexts[] = {"闪电手下单", "止损开仓"};
// Where the view keeps the screen's shape, under the empty account; "0" is
// the smallest screens.
const char* const kScreenKey = "screen";
const char* const kSmallScreen = "0";

// The installed quick-ticket makers, by flavour (this copy of the code's).
std::vector<std::pair<const TFlavour*, CJyFuturesOrderWnd::QuickMaker>>& QuickMakers()
{
    // A static inside the function is built on first use, so a maker can be installed during
    // start-up whatever the order in which static objects are initialised.
    static std::vector<std::pair<const TFlavour*, CJyFuturesOrderWnd::QuickMaker>> makers;
    return makers;
}

// Flavours are matched by address, not by content, so a copy of a flavour does not find its maker.
// No entry, or a null maker, gives the plain CJyFuturesSdOrderWnd.
std::unique_ptr<CJyFuturesSdOrderWnd> MakeQuick(const TFlavour& flavour)
{
    for (const auto& [owner, maker] : QuickMakers())
        if (owner == &flavour && maker)
            return maker(flavour);
    return std::make_unique<CJyFuturesSdOrderWnd>(flavour);
}

} // namespace

void CJyFuturesOrderWnd::SetQuickMaker(const TFlavour& flavour, QuickMaker maker)
{
    // A second call for the same flavour replaces its maker, and passing null brings back the
    // plain ticket.
    for (auto& entry : QuickMakers())
        if (entry.first == &flavour) {
            entry.second = maker;
            return;
        }
    QuickMakers().emplace_back(&flavour, maker);
}

CJyFuturesOrderWnd::CJyFuturesOrderWnd(const TFlavour& flavour)
    : CJyFuturesOrderWnd(flavour, MakeQuick(flavour))
{
}

// The window takes ownership of quick, which must not be null because OnInitialUpdate and StartUp
// use it unchecked. The flavour is held by reference and has to outlive the window.
CJyFuturesOrderWnd::CJyFuturesOrderWnd(const TFlavour& flavour, std::unique_ptr<CJyFuturesSdOrderWnd> quick)
    : CTradeView(flavour.orderTickets.container)
    , m_flavour(flavour)
    , m_quick(std::move(quick))
    , m_click(std::make_unique<CJyFuturesCtOrderWnd>(flavour))
    , m_standard(std::make_unique<CJyFuturesBdOrderWnd>(flavour))
{
}

CJyFuturesOrderWnd::~CJyFuturesOrderWnd()
{
    // The tickets go in reverse order of their making, windows first.
    for (CTradeView* ticket : {static_cast<CTradeView*>(m_standard.get()), static_cast<CTradeView*>(m_click.get()),
                               static_cast<CTradeView*>(m_quick.get())})
        if (ticket->GetSafeHwnd())
            ticket->DestroyWindow();
    m_standard.reset();
    m_click.reset();
    m_quick.reset();
}

int CJyFuturesOrderWnd::CreateView(CWnd* parent)
{
    tradecommon::CResourceScope scope(COrderTicketTemplates::Register(m_flavour));
    return Create(m_flavour.orderTickets.container, parent);
}

void CJyFuturesOrderWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_TAB)), m_tab);
}

void CJyFuturesOrderWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_quick->CreateView(this);
    m_click->CreateView(this);
    m_standard->CreateView(this);
    // The tickets take the account here, so m_account must be set before this runs; StartUp does
    // not pass it on again.
    m_quick->m_account = m_account;
    m_click->m_account = m_account;
    m_standard->m_account = m_account;

    m_tab.InsertItem(0, kTabTexts[0]);
    if (StandardServed())
        m_tab.InsertItem(1, kTabTexts[1]);
    m_tab.SetCurSel(0);

    // m_area keeps the full size from before the lift. ShowTab starts from it on each switch, so
    // repeated switches do not shrink the tab control further.
    m_tab.GetClientRect(&m_area);
    CRect area = m_area;
    area.bottom -= kQuickLift;
    m_tab.MoveWindow(&area);
    const int top = CTradeAccount().GetData(kScreenKey) == kSmallScreen ? kInsetTopTall : kInsetTop;
    // For a 400 by 300 area the tab control becomes 248 high and the tickets get (2, 21, 396,
    // 245); on the smallest screens the top is 40 instead of 21.
    const CRect ticket(area.left + kInsetLeft, area.top + top, area.right - kInsetRight, area.bottom - kInsetBottom);
    m_quick->MoveWindow(&ticket);
    m_quick->ShowWindow(SW_SHOW);
    m_click->MoveWindow(&ticket);
    m_click->ShowWindow(SW_HIDE);
    m_standard->MoveWindow(&ticket);
    m_standard->ShowWindow(SW_HIDE);
    if (CWnd* exportButton = GetDlgItem(int(COrderTicketTemplates::Id(m_flavour, IDC_TICKET_EXPORT))))
        exportButton->ShowWindow(SW_HIDE);
}

void CJyFuturesOrderWnd::StartUp()
{
    auto* contracts = new CContractListInfoRequest(m_flavour.family);
    contracts->m_account = m_account;
    CommitRequest(contracts);
    m_quick->StartUp();
    if (StandardServed())
        m_standard->StartUp();
}

void CJyFuturesOrderWnd::ShowTab(int index)
{
    CRect area = m_area;
    const bool quick = index == 0 || !StandardServed();
    m_quick->ShowWindow(quick ? SW_SHOW : SW_HIDE);
    if (StandardServed())
        m_standard->ShowWindow(quick ? SW_HIDE : SW_SHOW);
    if (quick)
        area.bottom -= kQuickLift;
    m_tab.MoveWindow(&area);
    const CRect ticket(area.left + kInsetLeft, area.top + kInsetTop, area.right - kInsetRight,
                       area.bottom - kInsetBottom);
    // Both tickets are moved, so the hidden one has the current size too. On the standard tab a
    // 300 high area keeps its full height and the tickets end at 297, not 245.
    m_quick->MoveWindow(&ticket);
    m_standard->MoveWindow(&ticket);
}

BOOL CJyFuturesOrderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == COrderTicketTemplates::Id(m_flavour, IDC_TICKET_TAB) &&
        header->code == TCN_SELCHANGE) {
        ShowTab(m_tab.GetCurSel());
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

int CJyFuturesOrderWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (!command)
        return 0;
    const std::string& name = command->m_name;
    if (name == "刷新查询窗口" || name == "清除品种" || name == "切换品种" || name == "切换合约" || name == "跳转菜单") {
        SendCommand(GetParent(), command);
        return 1;
    }
    if (name == "快捷刷新" || name == "刷新通知") {
        SendCommand(m_quick.get(), command);
        if (StandardServed())
            SendCommand(m_standard.get(), command);
        return 1;
    }
    if (name == "双击持仓") {
        // In Win32, selecting a tab from code sends no TCN_SELCHANGE, so ShowTab has to be called
        // directly. The quick ticket is then on view before it gets the command.
        m_tab.SetCurSel(0);
        ShowTab(0);
        SendCommand(m_quick.get(), command);
        if (StandardServed())
            SendCommand(m_standard.get(), command);
        return 1;
    }
    if (name == "显示合约" || name == "平仓刷新") {
        SendCommand(m_quick.get(), command);
        return 1;
    }
    if (name == "查询最大可开") {
        auto* maxQty = new CQueryMaxQtyRequest(m_flavour.family);
        maxQty->m_account = m_account;
        maxQty->code = command->m_value.GetText();
        CommitRequest(maxQty);
        return 1;
    }
    return CTradeView::OnCommandEx(sender, command);
}

void CJyFuturesOrderWnd::OnResponse(CRequest* request)
{
    // Other request types are dropped, and so is null, since dynamic_cast of a null pointer gives
    // null.
    if (!dynamic_cast<CContractListInfoRequest*>(request) && !dynamic_cast<CQueryMaxQtyRequest*>(request))
        return;
    m_quick->OnResponse(request);
    if (StandardServed())
        m_standard->OnResponse(request);
}

} // namespace futures
