/*
 * Builds a fixed-width text table of one account's funds and puts it into a text box when the
 * query button is pressed. OnCommand routes the button to OnQuery, which checks the typed date,
 * finds the account's cache, takes its money records and hands them to the static FundsText. The
 * text is not renewed between presses, so it shows the cache as it was at the last query. OnQuery
 * and OnCtlColor share m_hintFlag: the first switches the hint's words, the second picks the
 * colour that goes with them.
 */
#include "trade/futures/JyFuturesQueryMoneyWnd.h"

#include "engine/NumberText.h"
#include "platform/core/Str.h"
#include "platform/qt/DC.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/GdiObject.h"
#include "trade/futures/HalvaneCache.h"
#include "trade/futures/QueryText.h"
#include "trade/futures/TextSave.h"

namespace futures {

namespace {

// Digits of a date: yyyymmdd.
constexpr int kDateChars = 8;
const COLORREF kHintColour = RGB(0, 0, 255);
const COLORREF kRefusalColour = RGB(255, 0, 0);

// The funds items: label, decimals, value of a currency's record.
struct TFundsItem {
    const char* label;
    int decimals;
    double (*value)(const TMoneyRecord& row);
};

// The order here is the order of the printed lines. The rate goes through DecimalOr, with 0 as the
// fallback; the other fields are used as they are.
const TFundsItem kFundsItems[] = {
    {"汇率", 9, [](const TMoneyRecord& r) { return DecimalOr(r.TradeRate, 0); }},
    {"当前权益", 2, [](const TMoneyRecord& r) { return r.Equity; }},
    {"上日权益", 2, [](const TMoneyRecord& r) { return r.PreEquity; }},
    {"可用资金", 2, [](const TMoneyRecord& r) { return r.Available; }},
    {"平仓浮动盈亏", 2, [](const TMoneyRecord& r) { return r.CloseProfit; }},
    {"持仓浮动盈亏", 2, [](const TMoneyRecord& r) { return r.PositionProfit; }},
    {"手续费", 2, [](const TMoneyRecord& r) { return r.Fee; }},
    {"保证金", 2, [](const TMoneyRecord& r) { return r.Deposit; }},
    {"冻结保证金", 2, [](const TMoneyRecord& r) { return r.FrozenDeposit; }},
    {"冻结手续费", 2, [](const TMoneyRecord& r) { return r.FrozenFee; }},
    {"入金", 2, [](const TMoneyRecord& r) { return r.CashInValue; }},
    {"出金", 2, [](const TMoneyRecord& r) { return r.CashOutValue; }},
    {"优先资金", 2, [](const TMoneyRecord& r) { return r.Senior; }},
    {"劣后资金", 2, [](const TMoneyRecord& r) { return r.InSenior; }},
};
const char* const kRiskLabel = "风险度";
constexpr double kPercent = 100;

} // namespace

CJyFuturesQueryMoneyWnd::CJyFuturesQueryMoneyWnd(const TFlavour& flavour)
    : CTradeView(flavour.query.money)
    , m_flavour(flavour)
{
}

void CJyFuturesQueryMoneyWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    const TFlavour::TQueryForm& form = m_flavour.query;
    DDX_Control(dx, int(form.dateEdit), m_date);
    DDX_Control(dx, int(form.text), m_text);
    DDX_Control(dx, int(form.query), m_query);
    DDX_Control(dx, int(form.print), m_print);
}

void CJyFuturesQueryMoneyWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    m_date.LimitText(kDateChars);
    const std::tm now = CQueryText::LocalNow();
    // tm_year counts from 1900, so for 2025 it holds 125 and the example in the hint reads
    // 20250101.
    m_hintText = core::str::Format("日期格式为YYYYMMDD，如%d0101。", now.tm_year + 1900);
    if (CWnd* hint = GetDlgItem(int(m_flavour.query.hint)))
        hint->SetWindowText(m_hintText);
    CQueryText::MakeTextFont(m_font);
    m_text.SetFont(m_font);
}

std::string CJyFuturesQueryMoneyWnd::FundsText(const std::vector<TMoneyRecord>& rows)
{
    // One pointer per currency column, null where no record has that currency. They point into
    // rows, so they hold only as long as rows is unchanged. The first matching record wins and
    // later ones of the same currency are ignored.
    const TMoneyRecord* columns[CQueryText::kCurrencies] = {};
    for (int c = 0; c < CQueryText::kCurrencies; ++c)
        for (const TMoneyRecord& row : rows)
            if (row.CurrencyNo == CQueryText::kCurrencyNo[c]) {
                columns[c] = &row;
                break;
            }

    std::string text = CQueryText::FundsHeader() + CQueryText::SeparatorLine();
    for (const TFundsItem& item : kFundsItems) {
        double values[CQueryText::kCurrencies];
        // A currency without a record gives 0 in its column, so the line still gets a value for
        // each column and the table stays aligned.
        for (int c = 0; c < CQueryText::kCurrencies; ++c)
            values[c] = columns[c] ? item.value(*columns[c]) : 0;
        text += CQueryText::FundsLine(item.label, item.decimals, values);
    }
    // The risk line reads column 0 alone and turns the ratio into a percentage: 0.35 is passed as
    // 35.
    text += CQueryText::RiskLine(kRiskLabel, columns[0] ? columns[0]->MarginRatio * kPercent : 0);
    return text;
}

void CJyFuturesQueryMoneyWnd::OnQuery()
{
    std::string typed;
    m_date.GetWindowText(typed);
    // The old table goes before any check, so a refused date or a missing cache leaves an empty
    // box instead of figures from an earlier query.
    m_text.SetWindowText("");
    CWnd* hint = GetDlgItem(int(m_flavour.query.hint));

    int typedDate = 0;
    // The date is compared only when eight characters were typed; an empty box simply queries
    // today.
    if (typed.size() == size_t(kDateChars)
        && (!CQueryText::ReadDate(typed, kDateChars, typedDate)
            || typedDate != CQueryText::DateOf(CQueryText::LocalNow()))) {
        // The hint is rewritten only when the flag changes. The flag is set before Invalidate,
        // because the repaint asks OnCtlColor, which takes the colour from it.
        if (m_hintFlag == 1) {
            m_hintFlag = 0;
            if (hint) {
                hint->SetWindowText(kTodayOnly);
                hint->Invalidate();
            }
        }
        return;
    }
    if (m_hintFlag == 0) {
        m_hintFlag = 1;
        if (hint) {
            hint->SetWindowText(m_hintText);
            hint->Invalidate();
        }
    }

    CHalvaneCache* cache = CHalvaneCache::Find(CHalvaneCache::GetCacheList(), m_account);
    if (!cache)
        return;
    std::vector<TMoneyRecord> rows;
    cache->GetMoneyList(rows);
    m_text.SetWindowText(FundsText(rows));
}

void CJyFuturesQueryMoneyWnd::SaveAsText()
{
    CTextSave::Save(this, m_text, kDefaultName);
}

BOOL CJyFuturesQueryMoneyWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        if (id == m_flavour.query.query) {
            OnQuery();
            return TRUE;
        }
        if (id == m_flavour.query.print)
            return TRUE; // printing is not offered
    }
    return CTradeView::OnCommand(wParam, lParam);
}

HBRUSH CJyFuturesQueryMoneyWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base class is asked first, so its brush serves all controls but the hint. The hint gets
    // a stock brush, which nobody has to delete.
    HBRUSH brush = CTradeView::OnCtlColor(dc, wnd, ctlColor);
    if (dc && wnd && wnd->GetDlgCtrlID() == int(m_flavour.query.hint)) {
        dc->SetTextColor(m_hintFlag == 1 ? kHintColour : kRefusalColour);
        dc->SetBkMode(TRANSPARENT);
        return HBRUSH(GetStockObject(NULL_BRUSH));
    }
    return brush;
}

void CJyFuturesQueryMoneyWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_text.GetSafeHwnd())
        return;
    // The top left corner stays where it is and the box stretches to the right and bottom edges.
    // GetWindowRect gives screen coordinates while MoveWindow wants the parent's, hence the
    // conversion.
    CRect rect;
    m_text.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_text.MoveWindow(rect.left, rect.top, cx - rect.left, cy - rect.top, TRUE);
}

} // namespace futures
