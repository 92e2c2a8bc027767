/*
 * Shows an account's funds and holdings, with the totals converted into a chosen currency. Query
 * sends three requests, and OnResponse hands each successful answer to its handler by request
 * name. The currency answer supplies the rows and rates in which the funds answer looks up its own
 * currency, so it has to be handled first. The holdings answer fills the list and m_quotes, and
 * later quote replies bring the totals up to date. UpdateTotals reads the balance that
 * UpdateSummary wrote to its field, so the summary comes first.
 */
#include "trade/hkstock/JyStockQueryCashHoldWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "trade/common/ListExport.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryHoldRequest.h"
#include "trade/hkstock/QueryMoneyExRequest.h"
#include "trade/hkstock/QueryMoneyRequest.h"

#include <algorithm>
#include <cstdio>

namespace sablon {

const char* const CJyStockQueryCashHoldWnd::kNotApplicable = "N / A";

namespace {
const char* const kCreditAccountType = "2"; // "account_type" of a credit account
// A rate at or below this converts nothing: the totals show "--".
constexpr double kTinyRate = 1e-9;
constexpr int kListGap = 2; // pixels between 导出 and the list
const char* const kExportName = "多币种查询";

// The rate each holding's market is valued in.
std::string CurrencyOfMarket(const std::string& market)
{
    // Any market other than these two is valued at the CNY rate.
    if (market == "hk")
        return "HKD";
    if (market == "us")
        return "USD";
    return "CNY";
}

// The format must take exactly one double. Text beyond 63 characters is cut.
std::string Fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Undoes the grouping of a displayed amount so that it can be read as a number again: "1,234.50"
// becomes "1234.50".
std::string WithoutGrouping(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}
} // namespace

CJyStockQueryCashHoldWnd::CJyStockQueryCashHoldWnd()
    : CTradeView(IDD)
{
}

// Positions and sizes are in dialog units. The labels have ID 0 because nothing here looks them
// up, while the fields need IDs of their own for SetField and FieldText.
CDialogTemplate CJyStockQueryCashHoldWnd::Template()
{
    using T = TDialogItem;
    CDialogTemplate page(IDD, 588, 186, "宋体", 9, WS_CHILD);
    const DWORD readOnly = ES_READONLY | ES_AUTOHSCROLL;
    page.Add(T::LText(0, "货        币:", 4, 5, 40, 8))
        .Add(T::ComboBox(IDC_CURRENCY, 46, 3, 80, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP))
        .Add(T::LText(0, "购 买 力:", 132, 5, 40, 8))
        .Add(T::EditText(IDC_POWER, 174, 3, 84, 12, readOnly))
        .Add(T::LText(0, "账户结余:", 264, 5, 46, 8))
        .Add(T::EditText(IDC_BALANCE, 312, 3, 80, 12, readOnly))
        .Add(T::LText(0, "总 资 产:", 396, 5, 40, 8))
        .Add(T::EditText(IDC_ASSETS, 438, 3, 84, 12, readOnly))
        .Add(T::LText(0, "信   用   额:", 4, 21, 40, 8))
        .Add(T::EditText(IDC_CREDIT, 46, 19, 80, 12, readOnly))
        .Add(T::LText(0, "按揭价值:", 132, 21, 40, 8))
        .Add(T::EditText(IDC_MARGIN, 174, 19, 84, 12, readOnly))
        .Add(T::LText(0, "股票总市值:", 264, 21, 46, 8))
        .Add(T::EditText(IDC_VALUE, 312, 19, 80, 12, readOnly))
        .Add(T::LText(0, "冻结资金:", 396, 21, 40, 8))
        .Add(T::EditText(IDC_FROZEN, 438, 19, 84, 12, readOnly))
        .Add(T::PushButton(IDC_REFRESH, "刷新", 528, 3, 28, 14))
        .Add(T::PushButton(IDC_EXPORT, "导出", 528, 18, 28, 14))
        .Add(T::Control(IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 1, 34, 586, 151));
    return page;
}

void CJyStockQueryCashHoldWnd::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_CURRENCY, m_currency);
    DDX_Control(dx, IDC_REFRESH, m_refresh);
    DDX_Control(dx, IDC_EXPORT, m_export);
}

void CJyStockQueryCashHoldWnd::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    if (!m_list.GetSafeHwnd())
        return;
    const std::vector<std::string>& headings = CHoldQuotes::Headings();
    m_list.SetHeadings(headings.data(), int(headings.size()), 0);
    // Row i stays THoldQuote i.
    m_list.SetDefaultSort(0);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    m_refresh.SetHoverTextColor(hover);
    m_export.SetHoverTextColor(hover);
}

void CJyStockQueryCashHoldWnd::StartUp()
{
    CTradeView::StartUp();
    Query();
}

// Balance, purchasing power and the other funds fields keep their last amounts until new answers
// replace them; only the list and what is computed from it are emptied at once.
void CJyStockQueryCashHoldWnd::Query()
{
    UpdateData(TRUE);
    // The holdings go with the list, and the two totals made of them: a
    // holdings answer that fails leaves none of the old ones counted.
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    m_quotes.Clear();
    SetField(IDC_VALUE, "");
    SetField(IDC_ASSETS, "");
    CHkRequest* requests[] = {new CQueryMoneyExRequest, new CQueryMoneyRequest, new CQueryHoldRequest};
    // Each request gets the account before it is committed and is not touched afterwards.
    for (CHkRequest* request : requests) {
        request->m_account = m_account;
        CommitRequest(request);
    }
}

// Answers are told apart by name, not by ID, so after two quick refreshes both sets are applied.
// Each handler therefore has to replace what it holds, never add to it. A failed answer is dropped
// without a message, and the fields stay as they are.
void CJyStockQueryCashHoldWnd::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CHkRequest*>(request);
    if (!answer || answer->m_errno != 0)
        return;
    if (answer->m_name == CQueryMoneyExRequest::kName)
        OnMoneyEx(*answer);
    else if (answer->m_name == CQueryMoneyRequest::kName)
        OnMoney(*answer);
    else if (answer->m_name == CQueryHoldRequest::kName)
        OnHold(*answer);
}

void CJyStockQueryCashHoldWnd::OnMoneyEx(CHkRequest& answer)
{
    auto* money = dynamic_cast<CQueryMoneyExRequest*>(&answer);
    if (!money)
        return;
    m_currencies = std::move(money->m_rows);
    // Rates of the previous answer must not outlive it: a currency that is no longer listed would
    // otherwise still convert.
    m_rates.clear();
    // Emptying the box also drops its selection, which OnMoney sets again.
    if (m_currency.GetSafeHwnd())
        m_currency.ResetContent();
    for (const TRow& row : m_currencies) {
        if (row.size() < records::eMoneyExFields)
            continue;
        if (m_currency.GetSafeHwnd())
            m_currency.AddString(CJyDict::GetCcyName(row[records::eExCurrency]).c_str());
        // The rate stays text and is parsed on use in RateOf. If a currency occurs twice, the
        // later row's rate counts.
        m_rates[row[records::eExCurrency]] = row[records::eExRate];
    }
}

void CJyStockQueryCashHoldWnd::OnMoney(CHkRequest& answer)
{
    auto* money = dynamic_cast<CQueryMoneyRequest*>(&answer);
    // An incomplete record is ignored as a whole, so m_money keeps the last complete one.
    if (!money || money->m_record.size() < records::Count(records::kMoney))
        return;
    m_money = money->m_record;
    constexpr size_t kCurrency = 10; // the funds record's Currency
    // The first row in the funds record's currency becomes both the base and the selection: with
    // HKD, USD, CNY and a USD record, both indexes become 1. A refresh thus takes the user back to
    // the base currency. Without a match both indexes stay as they were.
    for (size_t i = 0; i < m_currencies.size(); ++i)
        if (m_currencies[i].size() > records::eExCurrency && m_currencies[i][records::eExCurrency] == m_money[kCurrency]) {
            m_baseIndex = m_selectedIndex = int(i);
            break;
        }
    if (m_currency.GetSafeHwnd()) {
        m_currency.SetCurSel(m_selectedIndex);
        if (m_selectedIndex >= 0 && m_selectedIndex < m_currency.GetCount())
            UpdateSummary();
    }
}

void CJyStockQueryCashHoldWnd::OnHold(CHkRequest& answer)
{
    auto* hold = dynamic_cast<CQueryHoldRequest*>(&answer);
    if (!hold)
        return;
    m_holds = std::move(hold->m_rows);
    m_quotes.Clear();
    SetField(IDC_VALUE, "");
    SetField(IDC_ASSETS, "");
    // A second answer never doubles the rows.
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    // A row that is not listed is left out of both the list and m_quotes, which keeps their
    // positions paired. If the second of three rows is refused, the third takes index 1 in both.
    for (const TRow& row : m_holds) {
        if (!CHoldQuotes::IsListed(row))
            continue;
        if (m_list.GetSafeHwnd())
            m_list.AddItem(CHoldQuotes::ListRow(row));
        m_quotes.Add(row);
    }
    // Called once, after the loop, when every listed holding has been added. The two totals stay
    // blank until a quote reply or a currency choice computes them.
    m_quotes.Subscribe(*this);
    if (m_list.GetSafeHwnd())
        m_list.AutoSizeColumns(-1);
}

void CJyStockQueryCashHoldWnd::OnReply(CRequest* request)
{
    // The totals are recomputed only when m_quotes reports that the reply concerned it.
    if (m_quotes.OnReply(request, m_list))
        UpdateTotals();
}

void CJyStockQueryCashHoldWnd::UpdateSummary()
{
    using namespace records;
    if (m_selectedIndex < 0 || m_selectedIndex >= int(m_currencies.size()))
        return;
    // The funds record's fields.
    enum { eAvailable = 0, eCashOnHold = 1, eTodayBuy = 2, eTodaySell = 3, eDueTomorrow = 5, eCreditLimit = 6,
           eMarginable = 8, ePower = 11 };
    // The funds record describes the base currency only, so its amounts serve only while that row
    // is chosen. ePower is the highest index used below, so this one size check covers them all.
    const bool base = m_selectedIndex == m_baseIndex && m_money.size() > ePower;
    std::string balance, power, frozen;
    // The balance is available money plus what falls due tomorrow plus today's sales minus today's
    // purchases: 1000 + 200 + 300 - 150 gives 1350.000.
    if (base) {
        // An amount that is no number counts as 0.
        balance = Fixed("%.3f", DecimalOr(m_money[eAvailable], 0) + DecimalOr(m_money[eDueTomorrow], 0)
                                    + DecimalOr(m_money[eTodaySell], 0) - DecimalOr(m_money[eTodayBuy], 0));
        power = m_money[ePower];
        frozen = m_money[eCashOnHold];
    } else {
        // For any other currency the amounts come ready-made from its row, with no calculation.
        const TRow& row = m_currencies[size_t(m_selectedIndex)];
        if (row.size() < eMoneyExFields)
            return;
        balance = row[eExLedgerBalance];
        power = row[eExPurchasingPower];
        frozen = row[eExCashOnHold];
    }
    SetField(IDC_BALANCE, CJyDict::ToFormat(balance, ','));
    SetField(IDC_POWER, CJyDict::ToFormat(power, ','));
    SetField(IDC_FROZEN, CJyDict::ToFormat(frozen, ','));
    // Credit limit and marginable value exist only in the funds record, so another currency shows
    // them as not applicable even for a credit account.
    if (base && m_account.GetData("account_type") == kCreditAccountType) {
        SetField(IDC_CREDIT, CJyDict::ToFormat(m_money[eCreditLimit], ','));
        SetField(IDC_MARGIN, CJyDict::ToFormat(m_money[eMarginable], ','));
    } else {
        SetField(IDC_CREDIT, kNotApplicable);
        SetField(IDC_MARGIN, kNotApplicable);
    }
}

// Looking up an unknown currency adds an empty entry to m_rates, which is why this method cannot
// be const. Text that is no number gives 0.
double CJyStockQueryCashHoldWnd::RateOf(const std::string& currency)
{
    return DecimalOr(m_rates[currency], 0);
}

void CJyStockQueryCashHoldWnd::UpdateTotals()
{
    // Converted with the rate of the chosen row's own currency; with none
    // chosen there is nothing to convert into.
    if (m_selectedIndex < 0 || m_selectedIndex >= int(m_currencies.size())
        || m_currencies[size_t(m_selectedIndex)].size() < records::eMoneyExFields)
        return;
    const double shownRate = RateOf(m_currencies[size_t(m_selectedIndex)][records::eExCurrency]);
    // Written as a negated comparison so that a rate that is not a number is caught too; a plain
    // "at or below" test would let it through to the division.
    if (!(shownRate > kTinyRate)) {
        SetField(IDC_VALUE, CHoldQuotes::kNoValue);
        SetField(IDC_ASSETS, CHoldQuotes::kNoValue);
        return;
    }
    // The callback gives Value a rate for each market, and the division brings the result into the
    // chosen currency: 7800 at a shown rate of 7.8 becomes 1000.00.
    const double value = m_quotes.Value([this](const std::string& market) { return RateOf(CurrencyOfMarket(market)); })
        / shownRate;
    SetField(IDC_VALUE, CJyDict::ToFormat(Fixed("%.2f", value), ','));
    // The balance is taken from the displayed field, so its grouping commas must go first. A field
    // of "1,350.000" and a value of 1000 give total assets of 2350.00 before grouping; a blank
    // field counts as 0.
    const double balance = DecimalOr(WithoutGrouping(FieldText(IDC_BALANCE)), 0);
    SetField(IDC_ASSETS, CJyDict::ToFormat(Fixed("%.2f", balance + value), ','));
}

void CJyStockQueryCashHoldWnd::OnCbnSelchangeCurrency()
{
    if (!m_currency.GetSafeHwnd())
        return;
    // With nothing chosen the index is -1, and both updates return without changing a field.
    m_selectedIndex = m_currency.GetCurSel();
    // This order matters: UpdateTotals would otherwise add the previous currency's balance to the
    // newly converted value.
    UpdateSummary();
    UpdateTotals();
}

void CJyStockQueryCashHoldWnd::OnNMDblclkList()
{
    if (!m_list.GetSafeHwnd())
        return;
    // The selected row only has to exist. Neither its index nor its security is put into the
    // command, which just asks the parent to switch to the sell menu.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    CCommand command("切换菜单", CCmdVal(), "卖出");
    if (CWnd* parent = GetParent())
        SendCommand(parent, &command);
}

void CJyStockQueryCashHoldWnd::OnBnClickedExport()
{
    if (m_list.GetSafeHwnd())
        tradecommon::CListExport::Run(this, m_list, kExportName);
}

// A missing field reads as empty text, the same as a blank one.
std::string CJyStockQueryCashHoldWnd::FieldText(UINT id) const
{
    std::string text;
    if (CWnd* field = GetDlgItem(id))
        field->GetWindowText(text);
    return text;
}

void CJyStockQueryCashHoldWnd::SetField(UINT id, const std::string& text)
{
    if (GetSafeHwnd())
        SetDlgItemText(id, text.c_str());
}

// Notification and control ID must both match, so other notifications from the same controls still
// reach the base class.
BOOL CJyStockQueryCashHoldWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_REFRESH) {
        Query();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_EXPORT) {
        OnBnClickedExport();
        return TRUE;
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == IDC_CURRENCY) {
        OnCbnSelchangeCurrency();
        return TRUE;
    }
    return CTradeView::OnCommand(wParam, lParam);
}

BOOL CJyStockQueryCashHoldWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // The list is recognised by its control ID, and the header pointer is checked before it is
    // read. A handled double-click reports 0 through result when the caller supplied one.
    if (header && header->idFrom == IDC_LIST && header->code == NM_DBLCLK) {
        OnNMDblclkList();
        if (result)
            *result = 0;
        return TRUE;
    }
    return CTradeView::OnNotify(wParam, lParam, result);
}

void CJyStockQueryCashHoldWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd() || !m_export.GetSafeHwnd())
        return;
    CRect button;
    m_export.GetWindowRect(&button);
    ScreenToClient(&button);
    // Only the list is resized, while the fields and buttons stay where the template puts them.
    // With the export button ending at 32 the list starts at 34; in a window only 30 high its
    // height would be -4, so it is held at 0.
    const int top = button.bottom + kListGap;
    m_list.MoveWindow(1, top, cx - 1, std::max(0, cy - top), TRUE);
}

} // namespace sablon
