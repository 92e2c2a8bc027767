/*
 * Runs the parameter dialog, a tab control over four pages of which one is visible at a time, with
 * a hint and the reset and confirm buttons below. The pages are members, created once in
 * OnInitDialog, and reached by tab index through GetPage. Confirming saves the current page alone.
 * The interface page is written at once and closes the dialog, while the others wait for an answer
 * that OnTimer polls for.
 */
#include "trade/futures/ParamDlg.h"

#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/futures/ParamTemplates.h"
#include "trade/common/ResourceScope.h"
#include "trade/futures/ViewDialogs.h"

namespace futures {

namespace {

// The three text tables are indexed by tab, so their order must follow the tab constants GetPage
// switches on.
const char* const kTabTexts[TFlavour::eTabCount] = {"交易界面", "止损止盈", "自动止损止盈", "超价参数"};
const char* const kHints[TFlavour::eTabCount] = {
    "提示：以上设置仅对交易页面有效，快捷操作和止损止盈无效。",
    "提示：以上设置仅对止损止盈有效。",
    "提示：“价位”设置是设置每个合约最小变动价位的跳动点数。",
    "",
};
const char* const kResetQuestions[TFlavour::eTabCount] = {
    "恢复默认交易界面设置，是否确认",
    "恢复默认止损止盈设置，是否确认",
    "删除所以品种的自动止损止盈设置，是否确认",
    "删除所以品种的超价设置，是否确认",
};
const char* const kResetCaption = "确认";

// The hint's text colour, normal and marked: red.
constexpr COLORREF kHintColor = 255;

// Layout in pixels: margins of the hint, the buttons, the tab control and
// the pages inside the client area.
constexpr int kHintLeft = 10;
constexpr int kHintBottom = 10;
constexpr int kOkRight = 23;
constexpr int kButtonBottom = 3;
constexpr int kButtonGap = 10;
constexpr int kSideMargin = 8;
constexpr int kTabTop = 4;
constexpr int kTabAboveButtons = 5;
constexpr int kPageTop = 26;
constexpr int kPageAboveButtons = 8;

bool InRange(int index)
{
    return index >= 0 && index < TFlavour::eTabCount;
}

} // namespace

CParamDlg::CParamDlg(CWnd* parent, const TFlavour& flavour)
    : CDialog(flavour.paramDialog.dialog, parent)
    , m_flavour(flavour)
    , m_stopLoss(flavour)
    , m_overpriced(flavour)
    , m_setting(flavour)
    , m_autoStopLoss(flavour)
{
    // Returned by OnCtlColor for the hint, so the brush has to live as long as the dialog.
    m_nullBrush.CreateNullBrush();
}

const char* CParamDlg::HintText(int index)
{
    return InRange(index) ? kHints[index] : "";
}

const char* CParamDlg::ResetQuestion(int index)
{
    return InRange(index) ? kResetQuestions[index] : "";
}

INT_PTR CParamDlg::DoModal()
{
    // The templates must be registered before the base class looks up the dialog's own one, and
    // the scope lasts until the dialog has closed, because the pages are created from the same
    // module meanwhile.
    tradecommon::CResourceScope scope(CParamTemplates::Register(m_flavour));
    return CDialog::DoModal();
}

void CParamDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PARAM_TAB, m_tab);
    DDX_Control(dx, IDC_PARAM_RESET, m_reset);
    DDX_Control(dx, IDC_PARAM_OK, m_ok);
    DDX_Control(dx, IDC_PARAM_HINT, m_hint);
}

CParamTab* CParamDlg::GetPage(int index)
{
    switch (index) {
    case TFlavour::eSettingTab:
        return &m_setting;
    case TFlavour::eStopLossTab:
        return &m_stopLoss;
    case TFlavour::eAutoStopLossTab:
        return &m_autoStopLoss;
    case TFlavour::eOverpricedTab:
        return &m_overpriced;
    default:
        return nullptr;
    }
}

// Gives -1 before the tab control exists, an index for which GetPage returns null and the text
// functions return an empty string.
int CParamDlg::GetCurrentTab() const
{
    return m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : -1;
}

BOOL CParamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The pages get the account before their windows are created, so it is in place for whatever
    // they do on creation and in StartUp.
    m_stopLoss.m_account = m_account;
    m_overpriced.m_account = m_account;
    m_setting.m_account = m_account;
    m_autoStopLoss.m_account = m_account;

    m_stopLoss.CreateView(this);
    m_overpriced.CreateView(this);
    m_setting.CreateView(this);
    m_autoStopLoss.CreateView(this);

    // A flavour may show fewer tabs than there are pages. The pages beyond that count are still
    // created, but no tab leads to them.
    for (int i = 0; i < m_flavour.paramDialog.shownTabs && i < TFlavour::eTabCount; ++i)
        m_tab.InsertItem(i, kTabTexts[i]);
    m_tab.SetCurSel(0);
    m_hint.SetTextColor(kHintColor, kHintColor);

    GetClientRect(&m_rect);
    // The window takes the size of its own client area less one pixel on each side: a client area
    // of 400 by 300 gives a window of 398 by 298.
    m_rect.DeflateRect(1, 1);
    MoveWindow(&m_rect);

    m_setting.ShowWindow(SW_SHOW);
    m_stopLoss.ShowWindow(SW_HIDE);
    m_overpriced.ShowWindow(SW_HIDE);
    m_autoStopLoss.ShowWindow(SW_HIDE);
    m_setting.StartUp();
    m_stopLoss.StartUp();
    m_overpriced.StartUp();
    m_autoStopLoss.StartUp();

    // Comes after MoveWindow, which has just put the dialog at client coordinates near the corner.
    CenterWindow();
    m_hint.SetWindowTextA(HintText(0), false);
    return TRUE;
}

void CParamDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // A size message can arrive before DoDataExchange has attached the controls, and there is
    // nothing to lay out then.
    if (!m_tab.GetSafeHwnd())
        return;
    auto size = [](CWnd& wnd) {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return CSize(rect.Width(), rect.Height());
    };
    const CSize hint = size(m_hint);
    m_hint.MoveWindow(kHintLeft, cy - kHintBottom - hint.cy, hint.cx, hint.cy);
    const CSize ok = size(m_ok);
    // The layout is worked out from the bottom up. With a client area of 400 by 300 and buttons of
    // 60 by 20, buttonTop is 300 - 3 - 20 = 277 and okLeft is 400 - 23 - 60 = 317, so the reset
    // button starts at 317 - 10 - 60 = 247. The tab control gets the height 277 - 5 - 4 = 268 and
    // the pages 277 - 8 - 26 = 243, which ends them at 269, just inside the tab's lower edge at
    // 272.
    const int buttonTop = cy - kButtonBottom - ok.cy;
    const int okLeft = cx - kOkRight - ok.cx;
    m_ok.MoveWindow(okLeft, buttonTop, ok.cx, ok.cy);
    const CSize reset = size(m_reset);
    m_reset.MoveWindow(okLeft - kButtonGap - reset.cx, buttonTop, reset.cx, reset.cy);
    const int width = cx - 2 * kSideMargin;
    m_tab.MoveWindow(kSideMargin, kTabTop, width, buttonTop - kTabAboveButtons - kTabTop);
    const int pageHeight = buttonTop - kPageAboveButtons - kPageTop;
    for (int i = 0; i < TFlavour::eTabCount; ++i) {
        CParamTab* page = GetPage(i);
        // The tab control may be attached before the pages have windows, so those not yet created
        // are skipped.
        if (page->GetSafeHwnd())
            page->MoveWindow(kSideMargin, kPageTop, width, pageHeight);
    }
}

HBRUSH CParamDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd && wnd->GetDlgCtrlID() == int(IDC_PARAM_HINT)) {
        // The hint's own colour comes from the label.
        dc->SetBkMode(TRANSPARENT);
        // The null brush paints nothing, which together with the transparent mode lets the
        // dialog's background show through the text.
        return m_nullBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Hides the other pages before showing the chosen one, then runs its StartUp again, so a page is
// started on each visit and not just when the dialog opens. An index outside the tabs hides all
// pages and leaves the hint empty.
void CParamDlg::ShowPage(int index)
{
    m_hint.SetWindowTextA("", false);
    for (int i = 0; i < TFlavour::eTabCount; ++i)
        if (i != index)
            GetPage(i)->ShowWindow(SW_HIDE);
    if (CParamTab* page = GetPage(index)) {
        page->ShowWindow(SW_SHOW);
        page->StartUp();
    }
    m_hint.SetWindowTextA(HintText(index), false);
}

BOOL CParamDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_PARAM_TAB && header->code == TCN_SELCHANGE) {
        ShowPage(m_tab.GetCurSel());
        if (result)
            *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CParamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_PARAM_RESET:
            OnReset();
            return TRUE;
        case IDC_PARAM_OK:
            OnConfirm();
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Replaces the default handling of IDOK, which would close the dialog without saving. While a
// commit is pending the button is disabled, and this check keeps the Enter key from starting a
// second one.
void CParamDlg::OnOK()
{
    if (m_ok.GetSafeHwnd() && m_ok.IsWindowEnabled())
        OnConfirm();
}

void CParamDlg::OnReset()
{
    const int index = GetCurrentTab();
    CParamTab* page = GetPage(index);
    if (!page)
        return;
    // The question depends on the tab, and anything but OK leaves the page untouched.
    if (CViewDialogs::Box(*this, ResetQuestion(index), kResetCaption, MB_OKCANCEL) == IDOK)
        page->Reset();
}

// Starts a commit whose answer comes later. The button stays disabled until OnTimer sees the
// answer, and the timer id tells OnTimer which page to ask, so page and id must be passed as a
// matching pair.
void CParamDlg::CommitAndWait(CParamTab& page, UINT_PTR timer)
{
    SetTimer(timer, kTimerPeriod);
    m_ok.EnableWindow(FALSE);
    page.Commit();
}

void CParamDlg::OnConfirm()
{
    switch (GetCurrentTab()) {
    case TFlavour::eSettingTab:
        m_setting.Commit();
        EndDialog(IDOK);
        break;
    case TFlavour::eStopLossTab:
        CommitAndWait(m_stopLoss, kStopLossTimer);
        break;
    case TFlavour::eAutoStopLossTab:
        // With nothing changed there is no request to wait for, so the dialog closes directly.
        if (m_autoStopLoss.IsClean())
            EndDialog(IDOK);
        else
            CommitAndWait(m_autoStopLoss, kAutoStopLossTimer);
        break;
    case TFlavour::eOverpricedTab:
        if (m_overpriced.IsClean())
            EndDialog(IDOK);
        else
            CommitAndWait(m_overpriced, kOverpricedTimer);
        break;
    default:
        EndDialog(IDOK);
        break;
    }
}

void CParamDlg::OnTimer(UINT_PTR id)
{
    CParamTab* page = id == kStopLossTimer       ? static_cast<CParamTab*>(&m_stopLoss)
                      : id == kAutoStopLossTimer ? static_cast<CParamTab*>(&m_autoStopLoss)
                      : id == kOverpricedTimer   ? static_cast<CParamTab*>(&m_overpriced)
                                                 : nullptr;
    // Until the answer is there the timer simply fires again. A failed commit stops the timer and
    // enables the button but keeps the dialog open, so the user can correct the values and confirm
    // once more.
    if (page && page->IsCommitAnswered()) {
        KillTimer(id);
        m_ok.EnableWindow(TRUE);
        if (page->IsCommitSucceeded())
            EndDialog(IDOK);
    }
    CDialog::OnTimer(id);
}

} // namespace futures
