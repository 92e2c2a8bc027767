/*
 * Runs both history pages, deals and orders, from one class; a THistory table gives the dialog,
 * columns, query, optional row completion and whether a merge box exists. BeforeQuery empties the
 * view and checks the dates, TakeRows completes the answer's rows, and ShowRows hands them to
 * m_shown. The list holds no text of its own: it is told a row count and asks for cells through
 * OnNotify. Sorting and merging therefore change m_shown first and then redraw, and the list's
 * item count has to match m_shown.Count().
 */
#include "trade/hkstock/JyStockQueryHisWnd.h"

#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/common/HisDateRange.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/QueryHisDealRequest.h"
#include "trade/hkstock/QueryHisOrderRequest.h"

namespace sablon {

namespace {
using namespace records;
using K = EHisKey;
// Fills the field slot of the 账户 column, which no row field feeds; the account id is passed to
// m_shown with each CellText and Sort call instead.
constexpr int kAccount = -1;

CHkRequest* MakeDealQuery(const CTimeEx& begin, const CTimeEx& end)
{
    return new CQueryHisDealRequest(begin, end);
}

CHkRequest* MakeOrderQuery(const CTimeEx& begin, const CTimeEx& end)
{
    return new CQueryHisOrderRequest(begin, end);
}
} // namespace

// Columns without a key of their own (操作 of a deal, 账户, 讯息) sort by the
// text they show; prices and quantities by value.
const CJyStockQueryHisWnd::THistory CJyStockQueryHisWnd::kDeals = {
    3008,
    {{"市场", eDealMarket, &CJyDict::GetMarketName, K::Field, eDealMarket},
     {"证券代码", eDealCode, nullptr, K::Field, eDealCode},
     {"证券名称", eDealName, nullptr, K::Field, eDealName},
     {"操作", eDealSide, &CJyDict::GetOrderSide, K::Shown, eDealSide},
     {"成交时间", eDealTime, nullptr, K::Field, eDealTime},
     {"价格", eDealPrice, nullptr, K::Number, eDealPrice},
     {"成交数量", eDealQty, nullptr, K::Number, eDealQty},
     {"单编号", eDealOrderId, nullptr, K::Field, eDealOrderId},
     {"账户", kAccount, nullptr, K::Shown, kAccount}},
    MakeDealQuery,
    nullptr,
    true,
    "历史成交查询"};

// The columns 未成交 and 交易手续费 read fields that CompleteOrder adds to the row, so this table needs
// that function as its completion step.
const CJyStockQueryHisWnd::THistory CJyStockQueryHisWnd::kOrders = {
    3007,
    {{"市场", eOrderMarket, &CJyDict::GetMarketName, K::Field, eOrderMarket},
     {"证券代码", eOrderCode, nullptr, K::Field, eOrderCode},
     {"证券名称", eOrderName, nullptr, K::Field, eOrderName},
     {"操作", eOrderSide, &CJyDict::GetOrderSide, K::Field, eOrderSide},
     {"交易类型", eOrderType, &CJyDict::GetOrderType, K::Field, eOrderType},
     {"委托价格", eOrderPrice, nullptr, K::Number, eOrderPrice},
     {"委托数量", eOrderQty, nullptr, K::Number, eOrderQty},
     {"已成交", eOrderFilledQty, nullptr, K::Number, eOrderFilledQty},
     {"成交价", eOrderAveragePrice, nullptr, K::Number, eOrderAveragePrice},
     {"未成交", eHisUnfilled, nullptr, K::Number, eHisUnfilled},
     {"状态", eOrderStatus, &CJyDict::GetOrderStatus, K::Field, eOrderStatus},
     {"交易手续费", eHisFees, nullptr, K::Number, eHisFees},
     {"委托日期", eOrderDate, nullptr, K::Field, eOrderDate},
     {"委托时间", eOrderTime, nullptr, K::Field, eOrderTime},
     {"委托编号", eOrderId, nullptr, K::Field, eOrderId},
     {"账户", kAccount, nullptr, K::Shown, kAccount},
     {"讯息", eOrderHostMessage, nullptr, K::Shown, eOrderHostMessage}},
    MakeOrderQuery,
    &CJyStockQueryHisWnd::CompleteOrder,
    false,
    "历史委托查询"};

CJyStockQueryHisWnd::CJyStockQueryHisWnd(const THistory& history)
    : CJyStockListPage(history.dialog)
    , m_history(history)
{
}

void CJyStockQueryHisWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_BEGIN, m_begin);
    DDX_Control(dx, IDC_END, m_end);
    // Bound only for a history that merges; for the other one Merging answers false before it
    // looks at the box.
    if (m_history.merges)
        DDX_Control(dx, IDC_MERGE, m_merge);
}

void CJyStockQueryHisWnd::OnInitialUpdate()
{
    CJyStockListPage::OnInitialUpdate();
    if (m_begin.GetSafeHwnd() && m_end.GetSafeHwnd())
        tradecommon::CHisDateRange::Preset(m_begin, m_end);
}

// Extends an order row with two computed fields, so they can be shown and sorted like the ones
// from the server. An order of 1000 with 400 filled gets "600" unfilled; charges of 5, 0, 30.5 and
// 2 get "37.500" as fees. A row shorter than eOrderFields is left as it is, without the extra
// fields.
void CJyStockQueryHisWnd::CompleteOrder(TRow& row)
{
    if (row.size() < eOrderFields)
        return;
    row.resize(eHisOrderFields);
    using tradecommon::LeadingAmount;
    using tradecommon::LeadingQuantity;
    row[eHisUnfilled] = std::to_string(
        tradecommon::QuantityDifference(LeadingQuantity(row[eOrderQty]), LeadingQuantity(row[eOrderFilledQty])));
    const double fees = LeadingAmount(row[eOrderDepositCharge]) + LeadingAmount(row[eOrderOtherFees])
        + LeadingAmount(row[eOrderCommission]) + LeadingAmount(row[eOrderTransferFee]);
    row[eHisFees] = tradecommon::FormatPrice("%.3f", fees);
}

std::vector<std::string> CJyStockQueryHisWnd::Headings() const
{
    std::vector<std::string> headings;
    for (const THisColumn& column : m_history.columns)
        headings.push_back(column.heading);
    return headings;
}

bool CJyStockQueryHisWnd::Merging() const
{
    return m_history.merges && m_merge.GetSafeHwnd() && m_merge.GetCheck() == BST_CHECKED;
}

bool CJyStockQueryHisWnd::BeforeQuery()
{
    using tradecommon::CHisDateRange;
    // Rows and item count are cleared before the dates are checked, so a refused range leaves an
    // empty list under the refusal text instead of the previous result.
    m_shown.Clear();
    if (m_list.GetSafeHwnd())
        m_list.SetItemCount(0);
    m_from = CHisDateRange::ReadPicker(m_begin);
    m_to = CHisDateRange::ReadPicker(m_end);
    if (const char* refusal = CHisDateRange::Message(CHisDateRange::Check(m_from, m_to))) {
        SetStatus(refusal);
        return false;
    }
    return true;
}

std::vector<TRow> CJyStockQueryHisWnd::TakeRows(CHkRequest& answer) const
{
    auto* list = dynamic_cast<CHkListRequest*>(&answer);
    if (!list)
        return {};
    // Moving takes the rows out of the answer. Completion runs here, once per row and before
    // anything is shown, so later sorting and merging find the computed fields in place.
    std::vector<TRow> rows = std::move(list->m_rows);
    if (m_history.complete)
        for (TRow& row : rows)
            m_history.complete(row);
    return rows;
}

int CJyStockQueryHisWnd::ShowRows(const std::vector<TRow>& rows)
{
    // The rows stay in the frame; the arrow and the remembered column stay
    // as the last click left them.
    m_shown.Fill(&rows, Merging());
    Refresh();
    return m_shown.Count();
}

// Sets the item count before the redraw, so that the list asks for rows that m_shown has. Needed
// whenever the number of rows may have changed; a sort gets by with RedrawItems.
void CJyStockQueryHisWnd::Refresh()
{
    if (!m_list.GetSafeHwnd())
        return;
    const int count = m_shown.Count();
    m_list.SetItemCount(count);
    m_list.RedrawItems(0, count);
    m_list.AutoSizeColumns(-1);
}

std::string CJyStockQueryHisWnd::CellText(int row, int column) const
{
    // Columns are indexes into the history's table, so one outside it gives empty text.
    if (column < 0 || size_t(column) >= m_history.columns.size())
        return {};
    return m_shown.CellText(row, m_history.columns[size_t(column)], m_account.m_id);
}

void CJyStockQueryHisWnd::OnColumnClick(int column)
{
    if (!m_list.GetSafeHwnd() || column < 0 || size_t(column) >= m_history.columns.size())
        return;
    // A second click on the same column turns the direction round; another column starts
    // ascending. Clicking 价格 twice and then 成交数量 sorts prices up, prices down, then quantities up.
    if (column == m_list.GetSortColumn()) {
        m_list.SetSortingDir(m_list.GetSortingDir() ? 0 : 1);
    } else {
        m_list.SetSortColumn(column);
        m_list.SetSortingDir(1);
    }
    const int ascending = m_list.GetSortingDir();
    m_list.SetSortArrow(column, ascending);
    // Sort gets the account id as well, because a column sorted by its shown text may be the 账户
    // column.
    m_shown.Sort(m_history.columns[size_t(column)], ascending != 0, m_account.m_id);
    m_list.RedrawItems(0, m_shown.Count());
}

// Switches between single and merged deals using the rows m_shown already has, with no new query.
// The status line is written again because the count changes: five deals folded into two rows read
// as 2.
void CJyStockQueryHisWnd::OnMerge()
{
    m_shown.Show(Merging());
    Refresh();
    char line[64];
    std::snprintf(line, sizeof line, CountFormat(), m_shown.Count());
    SetStatus(line);
}

BOOL CJyStockQueryHisWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_history.merges && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_MERGE) {
        OnMerge();
        return TRUE;
    }
    return CJyStockListPage::OnCommand(wParam, lParam);
}

BOOL CJyStockQueryHisWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LIST) {
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            // Row numbers run from 0 to Count() - 1; with three rows shown, a request for item 3
            // is answered with -1 and no text.
            if (info->item.iItem < 0 || info->item.iItem >= m_shown.Count()) {
                *result = -1;
                return TRUE;
            }
            // The text buffer is filled only when the list asks for text, and cchTextMax is passed
            // along as its size.
            if (info->item.mask & LVIF_TEXT)
                tradecommon::CopyCellText(CellText(info->item.iItem, info->item.iSubItem), info->item.pszText,
                                          info->item.cchTextMax);
            *result = 0;
            return TRUE;
        }
        if (header->code == LVN_COLUMNCLICK) {
            OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            *result = 0;
            return TRUE;
        }
    }
    return CJyStockListPage::OnNotify(wParam, lParam, result);
}

void CJyStockQueryHisWnd::OnSize(UINT type, int cx, int cy)
{
    // Calls CTradeView directly, so the list page's own resizing is skipped and LayoutBelowStatus
    // alone arranges this page.
    CTradeView::OnSize(type, cx, cy);
    LayoutBelowStatus(cx, cy);
}

} // namespace sablon
