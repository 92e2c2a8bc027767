/*
 * Fetches a settlement statement in four requests sent one after another and shows the text as it
 * grows. A click on the query button checks the date, fixes the chain's date and kind and commits
 * the funds request; each good answer in OnResponse stores its section, redraws and commits the
 * next request. m_pending ties the steps together: it holds the id of the one request awaited, and
 * an answer with another id is dropped. StopChain must run before a new chain starts, so that no
 * section of the old one remains.
 */
#include "trade/stock/JyStockSettleWnd.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/GdiObject.h"
#include "platform/qt/MessageBox.h"
#include "trade/common/LocalClock.h"
#include "trade/stock/QuerySettDealRecordRequest.h"
#include "trade/stock/QuerySettInterestRequest.h"
#include "trade/stock/QuerySettMoneyRecordRequest.h"
#include "trade/stock/QuerySettPosDetailRequest.h"
#include "trade/stock/StockStatementText.h"

namespace mirrel {

namespace {

using tradecommon::CLocalClock;

constexpr int kDayChars = 8;   // YYYYMMDD
constexpr int kMonthChars = 6; // YYYYMM
const COLORREF kHintColour = RGB(0, 0, 255);
const char* const kCaption = "提示";
const char* const kClientNameKey = "client_name";
const char* const kDaily = "0";
const char* const kMonthly = "1";
// The statement's font: 宋体 of 9 points (96 DPI), fixed pitch, so that a
// Chinese character is as wide as two Latin ones.
constexpr int kTextFontPixels = -12;
const char* const kTextFace = "宋体";
// The page template, in dialog units.
const char* const kFace = "宋体";
constexpr int kPoint = 9;
constexpr UINT kLabel = 0xFFFF;
// The date hint takes three lines ("日期格式为YYYYMMDD，如20240101。不填日期则
// 查询当日。"), the buttons come below it (dialog units).
constexpr int kHintHeight = 34;
constexpr int kButtonsTop = 82;
constexpr DWORD kTextStyle =
    ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP;

} // namespace

CJyStockSettleWnd::CJyStockSettleWnd() : CTradeView(IDD) {}

CJyStockSettleWnd::~CJyStockSettleWnd() = default;

void CJyStockSettleWnd::RegisterTemplate(HINSTANCE module)
{
    using T = TDialogItem;
    CDialogTemplate page(IDD, 271, 198, kFace, kPoint, WS_CHILD);
    // WS_GROUP on the first radio button starts the group that both kinds belong to.
    page.Add(T::RadioButton(IDC_DAILY, "日结单", 8, 7, 40, 10, WS_GROUP | WS_TABSTOP))
        .Add(T::RadioButton(IDC_MONTHLY, "月结单", 54, 7, 40, 10))
        .Add(T::LText(kLabel, "查询日期：", 7, 28, 40, 8))
        .Add(T::EditText(IDC_DATE, 50, 25, 46, 15, ES_NUMBER))
        .Add(T::LText(IDC_HINT, "", 8, 44, 90, kHintHeight))
        .Add(T::PushButton(IDC_QUERY, "查询", 6, kButtonsTop, 45, 16))
        .Add(T::PushButton(IDC_PRINT, "打印", 54, kButtonsTop, 45, 16))
        .Add(T::Control(IDC_TEXT, "", RICHEDIT_CLASS, kTextStyle, 104, 3, 167, 195));
    CDialogTemplates::Register(module, page);
}

void CJyStockSettleWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_DAILY, m_daily);
    DDX_Control(dx, IDC_MONTHLY, m_monthly);
    DDX_Control(dx, IDC_DATE, m_date);
    DDX_Control(dx, IDC_TEXT, m_text);
}

void CJyStockSettleWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    // The year is read once, when the page opens, and both hints use it: 2025 gives the examples
    // 20250101 and 202501.
    const int year = CLocalClock::Year();
    m_dailyHint = core::str::Format("日期格式为YYYYMMDD，如%d0101。不填日期则查询当日。", year);
    m_monthlyHint = core::str::Format("月份格式为YYYYMM，如%d01。不填月份则查询当月。", year);
    if (CWnd* hint = GetDlgItem(IDC_HINT))
        hint->SetWindowText(m_dailyHint);
    // The page starts as daily, so the check marks must agree with the daily hint set above and
    // the 8 character limit set below; OnKind keeps them in step later.
    m_daily.SetCheck(BST_CHECKED);
    m_monthly.SetCheck(BST_UNCHECKED);
    m_date.LimitText(kDayChars);
    // The font is made once and kept as a member, because the text box goes on using it after this
    // call.
    if (!m_font.GetSafeHandle())
        m_font.CreateFont(kTextFontPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, 0, 0,
                          FIXED_PITCH | FF_MODERN, kTextFace);
    // The statement text is laid out in columns, which line up only in this fixed pitch font.
    m_text.SetFont(m_font);
}

bool CJyStockSettleWnd::IsDaily() const
{
    return m_daily.GetCheck() == BST_CHECKED;
}

void CJyStockSettleWnd::StopChain()
{
    // Zero means no answer is awaited, so there is nothing to cancel.
    if (m_pending != 0)
        CancelRequest(m_pending);
    // Once this is 0, OnResponse drops an answer that still arrives for the cancelled request.
    m_pending = 0;
    m_head.clear();
    m_funds.clear();
    m_deals.clear();
    m_positions.clear();
    m_interest.clear();
    m_text.SetWindowText("");
}

void CJyStockSettleWnd::ResetEdit()
{
    m_date.SetWindowText("");
    m_date.SetFocus();
}

void CJyStockSettleWnd::OnKind(bool daily)
{
    // The new limit applies to typing only and does not shorten text already in the box, so an 8
    // digit date has to be cleared below when the kind becomes monthly.
    m_date.LimitText(daily ? kDayChars : kMonthChars);
    if (CWnd* hint = GetDlgItem(IDC_HINT))
        hint->SetWindowText(daily ? m_dailyHint : m_monthlyHint);
    m_date.SetWindowText("");
    StopChain();
    m_date.SetFocus();
}

void CJyStockSettleWnd::OnBnClickedQuery()
{
    std::string typed;
    m_date.GetWindowText(typed);
    // The running chain is stopped before the input is checked, so a rejected date also leaves the
    // statement empty.
    StopChain();
    // The box takes digits only; its length is checked below.
    int typedNumber = 0;
    ReadWhole(typed, typedNumber);

    const bool daily = IsDaily();
    // With neither kind checked there is no length to test against, so the input is cleared and
    // nothing is sent.
    if (!daily && m_monthly.GetCheck() != BST_CHECKED) {
        ResetEdit();
        return;
    }
    const size_t wanted = size_t(daily ? kDayChars : kMonthChars);
    // Empty text passes, because it stands for the default date chosen below. Otherwise the daily
    // kind needs 8 characters and the monthly kind 6: "202401" is accepted for monthly and refused
    // for daily.
    if (!typed.empty() && typed.size() != wanted) {
        // The page may be destroyed while the message box is open, so the token decides whether
        // its controls may still be touched.
        const std::shared_ptr<const bool> alive = AliveToken();
        ::MessageBox(GetSafeHwnd(), kWrongDate, kCaption, MB_OK);
        if (*alive)
            ResetEdit();
        return;
    }
    if (typed.empty()) {
        // Yesterday's statement, or this month's.
        m_queryDate = daily ? CLocalClock::Yesterday() : CLocalClock::ThisMonth();
    } else {
        // Today's statement does not exist yet.
        if (daily && typedNumber == CLocalClock::Today()) {
            // No message is shown here. The monthly kind has no such test, so the current month
            // can be asked for by typing it.
            ResetEdit();
            return;
        }
        m_queryDate = typedNumber;
    }
    m_chainDate = m_queryDate;
    m_chainType = daily ? kDaily : kMonthly;
    // Only the first request is sent here; OnResponse sends the other three.
    Commit(new CQuerySettMoneyRecordRequest());
}

void CJyStockSettleWnd::Commit(CQueryStockSettRequest* request)
{
    // Each request of the chain gets the same account, date and kind, with the date as plain
    // digits, such as "20240105" or "202401".
    request->m_account = m_account;
    request->date = core::str::Format("%d", m_chainDate);
    request->type = m_chainType;
    // Known before the commit: the answer may come inside it.
    m_pending = request->GetID();
    // Nothing may follow this call: if the answer comes inside it, OnResponse has already changed
    // m_pending, perhaps to the id of the next request.
    CommitRequest(request);
}

void CJyStockSettleWnd::OnResponse(CRequest* request)
{
    // The test for 0 keeps answers out when no chain is running.
    if (!request || m_pending == 0 || request->GetID() != m_pending)
        return; // an older chain's answer
    auto* answer = dynamic_cast<CQueryStockSettRequest*>(request);
    if (!answer)
        return;
    // Cleared before the answer is used, so the same answer cannot be handled twice and StopChain
    // below does not cancel a request that is already answered.
    m_pending = 0;
    if (answer->m_errno != 0) {
        // As the futures statement: an empty box and the server's reason.
        StopChain();
        PopMessage(kCaption, answer->m_message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The type of the answer tells which step of the chain has finished. In each branch the
    // section is stored and shown before the next Commit, since that call may bring the next
    // answer with it and sections would otherwise be drawn out of order.
    if (auto* money = dynamic_cast<CQuerySettMoneyRecordRequest*>(answer)) {
        m_head = CStockStatementText::Head(m_account.m_id, m_account.GetData(kClientNameKey), money->date, money->type);
        m_funds = CStockStatementText::Funds(money->rows, money->type == kDaily);
        Show();
        Commit(new CQuerySettDealRecordRequest());
    } else if (auto* deals = dynamic_cast<CQuerySettDealRecordRequest*>(answer)) {
        m_deals = CStockStatementText::Deals(deals->rows);
        Show();
        Commit(new CQuerySettPosDetailRequest());
    } else if (auto* positions = dynamic_cast<CQuerySettPosDetailRequest*>(answer)) {
        m_positions = CStockStatementText::Positions(positions->rows);
        Show();
        // The last request; its answer commits nothing more, so m_pending stays 0 and the chain is
        // over.
        Commit(new CQuerySettInterestRequest());
    } else if (auto* interest = dynamic_cast<CQuerySettInterestRequest*>(answer)) {
        m_interest = CStockStatementText::Interest(interest->rows, m_chainDate);
        Show();
    }
}

void CJyStockSettleWnd::Show()
{
    // The whole text is set again each time; sections that have not arrived are empty strings and
    // add nothing.
    m_text.SetWindowText(Statement());
}

BOOL CJyStockSettleWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For a control's notice the high word holds the notification code and the low word the
    // control id.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_QUERY:
            OnBnClickedQuery();
            return TRUE;
        case IDC_DAILY:
        case IDC_MONTHLY:
            // OnKind does not check whether the kind has changed, so clicking the kind already
            // chosen also clears the date and the statement.
            OnKind(LOWORD(wParam) == IDC_DAILY);
            return TRUE;
        case IDC_PRINT:
            return TRUE; // printing is not offered
        default:
            break;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

HBRUSH CJyStockSettleWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    // The colours are set after the base call so that they win over what it may have set; the
    // brush stays the base's.
    if (dc && wnd && wnd->GetDlgCtrlID() == int(IDC_HINT)) {
        dc->SetTextColor(kHintColour);
        dc->SetBkMode(TRANSPARENT);
    }
    return brush;
}

void CJyStockSettleWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can arrive while the page is being created, before the text box exists.
    if (!m_text.GetSafeHwnd())
        return;
    CRect rect;
    m_text.GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent's
    // client area.
    ScreenToClient(&rect);
    // The top left corner stays and the box grows to the page's edges: at 208, 6 in a page of 800
    // by 600 it becomes 592 by 594.
    m_text.MoveWindow(rect.left, rect.top, cx - rect.left, cy - rect.top, TRUE);
}

} // namespace mirrel
