/*
 * Hosts the funds window and the settlement statement window on one tab control and passes work on
 * to them. OnInitialUpdate creates both and fills the tabs, and ShowTab shows one and hides the
 * other, at set-up and on each change of tab. The export button goes to the window whose tab is
 * selected. OnSize lays out the tab control, the button and both windows, including the hidden
 * one.
 */
#include "trade/futures/JyFuturesQueryWnd.h"

#include "engine/TradeAccount.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"

namespace futures {

namespace {

const char* const kMoneyTab = "资金状况";
const char* const kBillTab = "结算单";
const char* const kScreenKey = "screen";
const char* const kTallScreen = "0";
// Item padding of the tabs, in pixels.
constexpr int kTabPadX = 10;
constexpr int kTabPadY = 3;
// The windows' place inside the tab control at set-up.
constexpr int kInsetTopTall = 40;
constexpr int kInsetTop = 22;
constexpr int kInsetLeft = 2;
constexpr int kInsetRight = 4;
constexpr int kInsetBottom = 3;
// The tab control's place in the page, and the windows' when sized.
constexpr int kTabLeft = 2;
constexpr int kTabTop = 4;
constexpr int kExportRight = 12;
constexpr int kExportTop = 2;
constexpr int kWindowLeft = 4;
constexpr int kWindowTopTall = 44;
constexpr int kWindowTop = 26;
constexpr int kWindowBottom = 3;

} // namespace

CJyFuturesQueryWnd::CJyFuturesQueryWnd(const TFlavour& flavour)
    : CTradeView(flavour.view.queryPage)
    , m_flavour(flavour)
    , m_money(flavour)
    , m_bill(flavour)
{
}

CJyFuturesQueryWnd::~CJyFuturesQueryWnd() = default;

bool CJyFuturesQueryWnd::TallTabs()
{
    return CTradeAccount().GetData(kScreenKey) == kTallScreen;
}

void CJyFuturesQueryWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, int(m_flavour.query.tab), m_tab);
    DDX_Control(dx, int(m_flavour.query.exportButton), m_export);
}

void CJyFuturesQueryWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    const TFlavour::TQueryForm& form = m_flavour.query;
    // The account is handed over before Create, so the windows already have it when their own
    // initial update runs.
    m_money.m_account = m_account;
    m_bill.m_account = m_account;
    m_money.Create(form.money, this);
    m_bill.Create(form.bill, this);

    // The position of each tab is its ETab value, which ShowTab and OnCommand compare with
    // GetCurSel. A new tab needs its value and its position kept equal.
    m_tab.InsertItem(eMoneyTab, kMoneyTab);
    m_tab.InsertItem(eBillTab, kBillTab);

    CRect area;
    m_tab.GetClientRect(&area);
    area.top += TallTabs() ? kInsetTopTall : kInsetTop;
    area.left += kInsetLeft;
    area.right -= kInsetRight;
    area.bottom -= kInsetBottom;
    for (CTradeView* window : {static_cast<CTradeView*>(&m_money), static_cast<CTradeView*>(&m_bill)})
        if (window->GetSafeHwnd())
            window->MoveWindow(&area);
    // Tabs inserted by code bring no selection notice, so the first window has to be shown
    // explicitly.
    ShowTab(eMoneyTab);
}

void CJyFuturesQueryWnd::StartUp()
{
    CTradeView::StartUp();
    if (m_money.GetSafeHwnd())
        m_money.StartUp();
}

int CJyFuturesQueryWnd::OnCommandEx(void* sender, CCommand* command)
{
    // "刷新通知" changes nothing here: the texts are built on request.
    return CTradeView::OnCommandEx(sender, command);
}

void CJyFuturesQueryWnd::ShowTab(int index)
{
    if (m_money.GetSafeHwnd())
        m_money.ShowWindow(index == eMoneyTab ? SW_SHOW : SW_HIDE);
    if (m_bill.GetSafeHwnd())
        m_bill.ShowWindow(index == eBillTab ? SW_SHOW : SW_HIDE);
}

BOOL CJyFuturesQueryWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == m_flavour.query.tab && header->code == TCN_SELCHANGE) {
        // TCN_SELCHANGE comes after the switch, so GetCurSel already gives the new tab.
        ShowTab(m_tab.GetCurSel());
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

BOOL CJyFuturesQueryWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == m_flavour.query.exportButton) {
        if (m_tab.GetCurSel() == eMoneyTab)
            m_money.SaveAsText();
        else
            m_bill.SaveAsText();
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

void CJyFuturesQueryWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_tab.GetSafeHwnd())
        return;
    m_tab.SetPadding(SIZE {kTabPadX, kTabPadY});
    m_tab.MoveWindow(kTabLeft, kTabTop, cx - kTabLeft, cy - kTabTop, TRUE);
    if (m_export.GetSafeHwnd()) {
        CRect button;
        m_export.GetWindowRect(&button);
        // Keeps the button at the right edge: with a page 800 wide and a button 60 wide, its left
        // is 800 - 12 - 60 = 728. Only the size is taken from the screen rectangle, so no
        // conversion is needed.
        m_export.MoveWindow(cx - kExportRight - button.Width(), kExportTop, button.Width(), button.Height(), TRUE);
    }
    const int top = TallTabs() ? kWindowTopTall : kWindowTop;
    // The left margin is taken off twice, once for each side: a width of 800 leaves 792. With a
    // top of 26, a height of 600 leaves 571. The hidden window is moved too, so it has the right
    // size when its tab is picked.
    for (CTradeView* window : {static_cast<CTradeView*>(&m_money), static_cast<CTradeView*>(&m_bill)})
        if (window->GetSafeHwnd())
            window->MoveWindow(kWindowLeft, top, cx - 2 * kWindowLeft, cy - top - kWindowBottom, TRUE);
}

} // namespace futures
