/*
 * Fetches a settlement statement in three requests that run one after another and joins their
 * formatted sections into a single text. OnQuery turns the typed date into m_queryDate and commits
 * the first request; OnResponse then hands each answer to its handler, which stores a section,
 * redraws the text and commits the next request until the positions arrive. m_pending ties the
 * steps together: it holds the id of the one awaited answer, so setting it to 0 drops the running
 * chain. The date and kind are read again at each commit, so a change of kind has to clear the
 * chain first.
 */
#include "trade/futures/JyFuturesQueryBillWnd.h"

#include "platform/core/Str.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/GdiObject.h"
#include "platform/qt/MessageBox.h"
#include "trade/futures/QuerySettDealRecordRequest.h"
#include "trade/futures/QuerySettMoneyRecordRequest.h"
#include "trade/futures/QuerySettPosDetailRequest.h"
#include "trade/futures/QueryText.h"
#include "trade/futures/StatementText.h"
#include "trade/futures/TextSave.h"

namespace futures {

namespace {

// The two lengths serve both as the typing limit of the edit and as the exact form passed to
// ReadDate.
constexpr int kDayChars = 8;   // yyyymmdd
constexpr int kMonthChars = 6; // yyyymm
constexpr long kDaySeconds = 24 * 60 * 60;
const COLORREF kHintColour = RGB(0, 0, 255);
const char* const kCaption = "提示";
// The failure's message box: an exclamation mark.
constexpr UINT kFailureBoxType = 48;
const char* const kClientNameKey = "client_name";
// Values of the request's type field: one for a day's statement, the other for a month's.
const char* const kDaily = "0";
const char* const kMonthly = "1";

} // namespace

// The flavour is kept by reference, so it must outlive the window.
CJyFuturesQueryBillWnd::CJyFuturesQueryBillWnd(const TFlavour& flavour)
    : CTradeView(flavour.query.bill)
    , m_flavour(flavour)
{
}

CJyFuturesQueryBillWnd::~CJyFuturesQueryBillWnd() = default;

void CJyFuturesQueryBillWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    const TFlavour::TQueryForm& form = m_flavour.query;
    DDX_Control(dx, int(form.daily), m_daily);
    DDX_Control(dx, int(form.monthly), m_monthly);
    DDX_Control(dx, int(form.dateEdit), m_date);
    DDX_Control(dx, int(form.text), m_text);
    DDX_Control(dx, int(form.query), m_query);
    DDX_Control(dx, int(form.print), m_print);
}

void CJyFuturesQueryBillWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    // tm_year counts from 1900, so 124 gives 2024 and the daily hint shows 20240101 as its
    // example.
    const int year = CQueryText::LocalNow().tm_year + 1900;
    // An empty date asks for yesterday's statement: today is settled only
    // after the close.
    m_dailyHint = core::str::Format("日期格式为YYYYMMDD，如%d0101。不填日期则查询上一结算日。", year);
    m_monthlyHint = core::str::Format("月份格式为YYYYMM，如%d01。不填月份则查询当月。", year);
    if (CWnd* hint = GetDlgItem(int(m_flavour.query.hint)))
        hint->SetWindowText(m_dailyHint);
    // The checked button, the hint and the typing limit must agree from the start; OnKind keeps
    // them in step afterwards.
    m_daily.SetCheck(BST_CHECKED);
    m_monthly.SetCheck(BST_UNCHECKED);
    m_date.LimitText(kDayChars);
    CQueryText::MakeTextFont(m_font);
    m_text.SetFont(m_font);
}

bool CJyFuturesQueryBillWnd::IsDaily() const
{
    return m_daily.GetCheck() == BST_CHECKED;
}

std::string CJyFuturesQueryBillWnd::DefaultName() const
{
    // The name follows the buttons as they are now; with neither checked it carries no kind.
    if (IsDaily())
        return "结算单(日结)";
    if (m_monthly.GetCheck() == BST_CHECKED)
        return "结算单(月结)";
    return "结算单";
}

void CJyFuturesQueryBillWnd::SaveAsText()
{
    CTextSave::Save(this, m_text, DefaultName());
}

void CJyFuturesQueryBillWnd::ClearStatement()
{
    // With the id at 0 OnResponse ignores whatever answer is still under way, so a late one cannot
    // write into the emptied text. m_queryDate stays as it was.
    m_pending = 0;
    m_head.clear();
    m_funds.clear();
    m_deals.clear();
    m_positions.clear();
    m_text.SetWindowText("");
}

void CJyFuturesQueryBillWnd::ResetEdit()
{
    m_date.SetWindowText("");
    m_date.SetFocus();
}

void CJyFuturesQueryBillWnd::OnKind(bool daily)
{
    // The old text is emptied along with the new limit, since eight digits of a day do not make a
    // month. The statement goes too: it belongs to the other kind, and a chain left running would
    // send its next request with the new type.
    m_date.LimitText(daily ? kDayChars : kMonthChars);
    if (CWnd* hint = GetDlgItem(int(m_flavour.query.hint)))
        hint->SetWindowText(daily ? m_dailyHint : m_monthlyHint);
    m_date.SetWindowText("");
    ClearStatement();
    m_date.SetFocus();
}

void CJyFuturesQueryBillWnd::OnQuery()
{
    std::string typed;
    m_date.GetWindowText(typed);
    // The old statement goes before the date is checked, so a refused date leaves an empty text
    // and no running chain.
    ClearStatement();

    const bool daily = IsDaily();
    // Neither kind is chosen, so there is nothing to ask for.
    if (!daily && m_monthly.GetCheck() != BST_CHECKED) {
        ResetEdit();
        return;
    }
    const int wanted = daily ? kDayChars : kMonthChars;
    int typedNumber = 0;
    // An empty edit skips this check because it has a meaning of its own below.
    if (!typed.empty() && !CQueryText::ReadDate(typed, wanted, typedNumber)) {
        RefuseDate(kWrongDate);
        return;
    }
    // On 15 March 2024 an empty edit gives 20240314 for a daily statement; for a monthly one
    // 20240315 / 100 drops the day and leaves 202403.
    if (typed.empty()) {
        // Yesterday's statement, or this month's.
        m_queryDate = daily ? CQueryText::DateOf(CQueryText::LocalNow(kDaySeconds))
                            : CQueryText::DateOf(CQueryText::LocalNow()) / 100;
    } else {
        // Today's statement does not exist yet, nor any later day's.
        if (daily && typedNumber >= CQueryText::DateOf(CQueryText::LocalNow())) {
            RefuseDate(kNotSettled);
            return;
        }
        m_queryDate = typedNumber;
    }
    // Only the first request is sent here; OnMoney and OnDeals send the other two, all for the
    // same m_queryDate.
    Commit(new CQuerySettMoneyRecordRequest(m_flavour));
}

void CJyFuturesQueryBillWnd::RefuseDate(const char* why)
{
    // The message box runs its own message loop, in which this window may be destroyed. The token
    // is taken beforehand and outlives the window, so no member is touched after it turns false.
    const std::shared_ptr<const bool> alive = AliveToken();
    ::MessageBox(GetSafeHwnd(), why, kCaption, MB_OK | MB_ICONEXCLAMATION);
    if (*alive)
        ResetEdit();
}

void CJyFuturesQueryBillWnd::Commit(CQuerySettRequest* request)
{
    request->m_account = m_account;
    // The date goes out as plain digits, eight for a day and six for a month, matching the type
    // set below it.
    request->date = core::str::Format("%d", m_queryDate);
    request->type = std::string(IsDaily() ? kDaily : kMonthly);
    // The answer may come inside the commit (a lost link at once): the
    // chain waits for this id from before.
    m_pending = request->GetID();
    CommitRequest(request);
}

void CJyFuturesQueryBillWnd::OnResponse(CRequest* request)
{
    // The zero test comes before the comparison so that a dropped chain matches no answer at all,
    // whatever its id.
    if (!request || m_pending == 0 || request->GetID() != m_pending)
        return; // an older chain's answer
    auto* answer = dynamic_cast<CQuerySettRequest*>(request);
    if (!answer)
        return;
    // Cleared before the handlers run, because they commit the next request and store its id here;
    // clearing it afterwards would lose that id and stop the chain.
    m_pending = 0;
    // A failure at any step also removes the sections already shown, so a partial statement does
    // not pass for a whole one. The message comes last, when no member is needed any more.
    if (answer->m_errno != 0) {
        ClearStatement();
        PopMessage(kCaption, answer->m_message, kFailureBoxType);
        return;
    }
    // The concrete type of the answer tells which step of the chain it belongs to.
    if (auto* money = dynamic_cast<CQuerySettMoneyRecordRequest*>(answer))
        OnMoney(*money);
    else if (auto* deals = dynamic_cast<CQuerySettDealRecordRequest*>(answer))
        OnDeals(*deals);
    else if (auto* positions = dynamic_cast<CQuerySettPosDetailRequest*>(answer))
        OnPositions(*positions);
}

void CJyFuturesQueryBillWnd::OnMoney(CQuerySettMoneyRecordRequest& answer)
{
    // The heading uses the date and type carried by the answer itself, not the present state of
    // the controls.
    m_statementDate = answer.date;
    m_statementType = answer.type;
    m_head = CStatementText::Head(m_account.m_id, m_account.GetData(kClientNameKey), m_statementDate,
                                  m_statementType);
    m_funds = CStatementText::Funds(answer.rows, IsDaily());
    // The section is stored and shown before the next commit, since that commit may deliver its
    // answer, or a failure that clears everything, before it returns.
    Show();
    Commit(new CQuerySettDealRecordRequest(m_flavour));
}

void CJyFuturesQueryBillWnd::OnDeals(CQuerySettDealRecordRequest& answer)
{
    m_deals = CStatementText::Deals(answer.rows, m_flavour.query);
    Show();
    Commit(new CQuerySettPosDetailRequest(m_flavour));
}

void CJyFuturesQueryBillWnd::OnPositions(CQuerySettPosDetailRequest& answer)
{
    // The last section: nothing more is committed, so m_pending stays 0 until the next query.
    m_positions = CStatementText::Positions(answer.rows, m_flavour.query, m_queryDate);
    Show();
}

void CJyFuturesQueryBillWnd::Show()
{
    // The whole text is rebuilt from the four sections each time; those not yet answered are empty
    // and add nothing.
    m_text.SetWindowText(m_head + m_funds + m_deals + m_positions);
}

BOOL CJyFuturesQueryBillWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const TFlavour::TQueryForm& form = m_flavour.query;
        const UINT id = LOWORD(wParam);
        if (id == form.query) {
            OnQuery();
            return TRUE;
        }
        // Clicking the kind already chosen also lands here and starts afresh with an empty edit
        // and text.
        if (id == form.daily || id == form.monthly) {
            OnKind(id == form.daily);
            return TRUE;
        }
        if (id == form.print)
            return TRUE; // printing is not offered
    }
    return CTradeView::OnCommand(wParam, lParam);
}

HBRUSH CJyFuturesQueryBillWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base class runs first and its brush serves all controls but the hint, which gets blue
    // text on a hollow brush so that the background shows through.
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    if (dc && wnd && wnd->GetDlgCtrlID() == int(m_flavour.query.hint)) {
        dc->SetTextColor(kHintColour);
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void CJyFuturesQueryBillWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    // A size message can come before DoDataExchange has attached the controls.
    if (!m_text.GetSafeHwnd())
        return;
    CRect rect;
    m_text.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The top left corner stays where it is and the text fills the rest. With the corner at (10,
    // 60), a client area of 800 by 600 gives it 790 by 540.
    m_text.MoveWindow(rect.left, rect.top, cx - rect.left, cy - rect.top, TRUE);
}

} // namespace futures
