/*
 * Shows one of three forms at a time inside a tab control. OnInitialUpdate creates the forms as
 * children of this page, not of the tab control, and places them; a tab change then only switches
 * their visibility through ShowForm. OnSize keeps the tab control and the forms in step with the
 * page.
 */
#include "trade/futures/JyFuturesTranferWnd.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"

namespace futures {

namespace {

// The texts follow the order of ETab, since a tab's index also picks its form.
const char* const kTabTexts[CJyFuturesTranferWnd::eTabs] = {"入金", "出金", "修改银行卡"};
// The forms sit inside the tab control, below its tab row.
constexpr int kInsetTop = 22;
constexpr int kInsetBottom = 3;
constexpr int kInsetLeft = 2;
constexpr int kInsetRight = 4;

} // namespace

CJyFuturesTranferWnd::CJyFuturesTranferWnd(const unsigned (&dialogs)[4])
    : CTradeView(dialogs[0])
    , m_deposit(dialogs[1])
    , m_withdrawal(dialogs[2])
    , m_bankCard(dialogs[3])
{
    // Kept because the forms are created later, in OnInitialUpdate, where form i takes template i
    // + 1.
    std::copy(std::begin(dialogs), std::end(dialogs), m_dialogs);
}

CTradeView& CJyFuturesTranferWnd::GetForm(int index)
{
    // Any other index, -1 included, gives the deposit form.
    return index == eWithdrawal ? static_cast<CTradeView&>(m_withdrawal)
         : index == eBankCard   ? static_cast<CTradeView&>(m_bankCard)
                                : static_cast<CTradeView&>(m_deposit);
}

void CJyFuturesTranferWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_TAB, m_tab);
}

void CJyFuturesTranferWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    for (int i = 0; i < eTabs; ++i) {
        // The account is handed over before Create, so it is already set while the form is being
        // created.
        GetForm(i).m_account = m_account;
        GetForm(i).Create(m_dialogs[i + 1], this);
    }
    for (int i = 0; i < eTabs; ++i)
        m_tab.InsertItem(i, kTabTexts[i]);
    // A 400 by 300 client area leaves the forms the rectangle from (2, 22) to (396, 297).
    CRect area;
    m_tab.GetClientRect(&area);
    area.top += kInsetTop;
    area.bottom -= kInsetBottom;
    area.left += kInsetLeft;
    area.right -= kInsetRight;
    for (int i = 0; i < eTabs; ++i)
        if (GetForm(i).GetSafeHwnd())
            GetForm(i).MoveWindow(&area);
    ShowForm(eDeposit);
}

void CJyFuturesTranferWnd::StartUp()
{
    CTradeView::StartUp();
    m_deposit.StartUp();
}

void CJyFuturesTranferWnd::ShowForm(int index)
{
    for (int i = 0; i < eTabs; ++i)
        if (GetForm(i).GetSafeHwnd())
            GetForm(i).ShowWindow(i == index ? SW_SHOW : SW_HIDE);
}

BOOL CJyFuturesTranferWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == IDC_TAB && header->code == TCN_SELCHANGE) {
        ShowForm(m_tab.GetCurSel());
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyFuturesTranferWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can come before the children have windows, hence the checks.
    if (m_tab.GetSafeHwnd())
        m_tab.MoveWindow(0, 0, cx, cy, TRUE);
    // 6 and 25 are the sums of the side insets and of the top and bottom ones, so 400 by 300 gives
    // 394 by 275; change them together with the constants.
    for (int i = 0; i < eTabs; ++i)
        if (GetForm(i).GetSafeHwnd())
            GetForm(i).MoveWindow(kInsetLeft, kInsetTop, cx - 6, cy - 25, TRUE);
}

} // namespace futures
