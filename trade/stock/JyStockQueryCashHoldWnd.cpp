/*
 * Shows an account's funds converted into one chosen currency, above a table of its holdings. A
 * refresh copies the funds from the cache into m_money, fills the currency box from it and
 * recomputes the totals; picking another currency recomputes them from the same copy without going
 * back to the cache. The box's entries and m_money must stay in the same order, because the
 * selected index is used directly as the record's index. The holdings are left to m_table, which
 * is also offered each reply before the base class.
 */
#include "trade/stock/JyStockQueryCashHoldWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/DialogTemplates.h"
#include "trade/stock/StockCache.h"

#include <cstdio>

namespace mirrel {

namespace {
constexpr int kFundsFlag = 1;
constexpr int kHoldsFlag = 8;
const char* const kExportName = "多币种查询";
const char* const kSwitchMenu = "切换菜单";
const char* const kSellRoute = "卖出";
// The currency shown first when the account has it: Hong Kong dollars,
// whose name the funds rows carry as the dictionary's 港币.
const char* const kHomeCurrency = "港元";
const char* const kHomeCurrencyCode = "HKD";
// The server's row of totals in the base currency.
const char* const kBaseCurrency = "Base";
// Rates not above this cannot divide.
constexpr double kLeastRate = 1e-6;
const char* const kNoTotal = "--";
constexpr size_t kTextRoom = 64;
// The list pages' template size (dialog units).
constexpr int kWidth = 271;
constexpr int kHeight = 198;

double Rate(const TStockMoneyRecord& record)
{
    // A rate that is no number converts nothing.
    return DecimalOr(record.TradeRate, 0);
}

// Two decimals first, then the separator: 1234.5 becomes "1234.50" before ToFormat gets it.
std::string Total(double value)
{
    char text[kTextRoom];
    std::snprintf(text, sizeof text, "%.2f", value);
    return CJyDict::ToFormat(text, ',');
}
} // namespace

CJyStockQueryCashHoldWnd::CJyStockQueryCashHoldWnd()
    : CJyStockListPage(IDD)
{
}

void CJyStockQueryCashHoldWnd::RegisterTemplate(HINSTANCE module)
{
    using T = TDialogItem;
    CDialogTemplate form(IDD, kWidth, kHeight, "宋体", 9, WS_CHILD);
    constexpr UINT kLabel = 0xFFFF;
    constexpr DWORD kBox = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
    form.Add(T::LText(kLabel, "货币", 4, 6, 20, 8))
        .Add(T::ComboBox(IDC_CURRENCY, 28, 3, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    struct TBox {
        UINT id;
        const char* label;
        int x;
        int y;
    };
    // Each label is 34 units wide and its box starts at x + 36 with width 50, so the box of the
    // column at 92 runs from 128 to 178, short of the next column at 182.
    const TBox boxes[] = {
        {IDC_BUYING_POWER, "购买力", 92, 3},  {IDC_BALANCE, "账户结余", 182, 3},
        {IDC_EQUITY, "总资产", 2, 21},        {IDC_CREDIT, "信用额", 92, 21},
        {IDC_MORTGAGE, "按揭价值", 182, 21},  {IDC_MARKET_VALUE, "股票总市值", 2, 39},
        {IDC_FROZEN, "冻结资金", 92, 39},
    };
    for (const TBox& box : boxes)
        form.Add(T::RText(kLabel, box.label, box.x, box.y + 3, 34, 8)).Add(T::EditText(box.id, box.x + 36, box.y, 50, 14, kBox));
    form.Add(T::PushButton(IDC_EXPORT, "导出数据", 2, 57, 45, 14))
        .Add(T::Control(IDC_LIST, "", WC_LISTVIEW,
                        WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 73, kWidth,
                        kHeight - 73));
    CDialogTemplates::Register(module, form);
}

// The seven total boxes have no members; UpdateMoneySummary finds them by id.
void CJyStockQueryCashHoldWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CURRENCY, m_currency);
}

// The bits are tested separately, so one call can refresh both parts, as the start with 15 does.
// Order and deal bits do nothing here.
void CJyStockQueryCashHoldWnd::Refresh(int flags)
{
    if (flags & kFundsFlag)
        RefreshMoney();
    if (flags & kHoldsFlag)
        RefreshHolds();
}

void CJyStockQueryCashHoldWnd::RefreshMoney()
{
    CStockCache* cache = FindCache();
    // Without a cache the last funds and totals stay on show.
    if (!cache)
        return;
    m_money.clear();
    cache->GetMoney(m_money);
    if (m_currency.GetSafeHwnd()) {
        m_currency.ResetContent();
        int selected = m_money.empty() ? -1 : 0;
        for (size_t i = 0; i < m_money.size(); ++i) {
            // The box is created without CBS_SORT, so entry i stays record i. The "Base" row is
            // listed too, though SummaryTexts leaves it out of the sums.
            m_currency.AddString(m_money[i].CurrencyName.c_str());
            // Name or code is enough, and the last match wins. Without a match the first record is
            // selected, and with no records -1. Each refill thus replaces the user's earlier
            // choice.
            if (m_money[i].CurrencyName == kHomeCurrency || m_money[i].CurrencyNo == kHomeCurrencyCode)
                selected = int(i);
        }
        m_currency.SetCurSel(selected);
    }
    // Needed because SetCurSel sends no CBN_SELCHANGE.
    UpdateMoneySummary();
}

std::array<std::string, CJyStockQueryCashHoldWnd::kTotals>
CJyStockQueryCashHoldWnd::SummaryTexts(const std::vector<TStockMoneyRecord>& money, int selected)
{
    std::array<std::string, kTotals> texts;
    texts.fill(kNoTotal);
    if (selected < 0 || size_t(selected) >= money.size())
        return texts;
    const double r = Rate(money[size_t(selected)]);
    // Written as a negated comparison so that a rate that is not a number is refused as well.
    if (!(r > kLeastRate))
        return texts;
    double available = 0, senior = 0, equity = 0, value = 0, frozen = 0;
    for (const TStockMoneyRecord& record : money) {
        if (record.CurrencyNo == kBaseCurrency)
            continue;
        // With rates of 7.8 for US dollars and 1 for Hong Kong dollars, and the latter selected, k
        // is 7.8 and 100 US dollars count as 780. A record whose rate is unreadable has k 0 and
        // adds nothing.
        const double k = Rate(record) / r;
        available += record.Available * k;
        senior += record.Senior * k;
        equity += record.Equity * k;
        value += (record.PositionProfit + record.Deposit) * k;
        frozen += (record.FrozenDeposit + record.FrozenFee) * k;
    }
    // The order must be that of the ids from IDC_BUYING_POWER to IDC_FROZEN. The balance is the
    // available sum less the credit: 1000 available with 200 credit gives 800. The fifth value is
    // a constant 0.
    const double totals[kTotals] = {available, available - senior, equity, senior, 0, value, frozen};
    for (int i = 0; i < kTotals; ++i)
        texts[size_t(i)] = Total(totals[i]);
    return texts;
}

void CJyStockQueryCashHoldWnd::UpdateMoneySummary()
{
    const int selected = m_currency.GetSafeHwnd() ? m_currency.GetCurSel() : -1;
    const std::array<std::string, kTotals> texts = SummaryTexts(m_money, selected);
    // Relies on the seven box ids being consecutive, 2047 to 2053.
    for (int i = 0; i < kTotals; ++i)
        if (CWnd* box = GetDlgItem(int(IDC_BUYING_POWER) + i))
            box->SetWindowText(texts[size_t(i)]);
}

void CJyStockQueryCashHoldWnd::OnSelchangeCurrency() { UpdateMoneySummary(); }

void CJyStockQueryCashHoldWnd::RefreshHolds() { m_table.Refill(m_list, FindCache(), m_account.m_id, *this); }

void CJyStockQueryCashHoldWnd::OnReply(CRequest* request)
{
    if (!m_table.OnQuotes(request, m_list))
        CJyStockListPage::OnReply(request);
}

std::vector<std::string> CJyStockQueryCashHoldWnd::Headings(int) const { return CStockHoldTable::Headings(); }

const char* CJyStockQueryCashHoldWnd::ExportName() const { return kExportName; }

void CJyStockQueryCashHoldWnd::OnDblclkList()
{
    // A double-click can also land on the empty part of the list; without a selected row nothing
    // is switched.
    if (!m_list.GetSafeHwnd() || m_list.GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    // The command names only the sell route and carries an empty value, so the holding's code is
    // not passed along.
    CCommand command(kSwitchMenu, CCmdVal(), kSellRoute);
    if (CWnd* parent = GetParent())
        SendCommand(parent, &command);
}

BOOL CJyStockQueryCashHoldWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_CURRENCY && HIWORD(wParam) == CBN_SELCHANGE) {
        OnSelchangeCurrency();
        return TRUE;
    }
    return CJyStockListPage::OnCommand(wParam, lParam);
}

} // namespace mirrel
