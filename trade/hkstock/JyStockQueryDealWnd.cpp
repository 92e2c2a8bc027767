/*
 * Lists the account's filled orders and can fold them into one row per security and side. TakeRows
 * picks the deals out of an answer, OnResponse copies them into m_shown, and OnBnClickedMerge
 * rebuilds m_shown from the same deals with or without folding. Folding works on that copy, so
 * clearing the check box brings the single deals back without a new query.
 */
#include "trade/hkstock/JyStockQueryDealWnd.h"

#include "engine/Command.h"
#include "engine/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryDealRequest.h"

#include <cstdio>

namespace sablon {

namespace {
const char* const kRefreshCommand = "刷新通知";
// The check box sits this far left of 查询 and is this much wider than a
// button.
constexpr int kBoxGap = 5;
constexpr int kBoxExtra = 5;

std::string Int(long long value)
{
    return std::to_string(value);
}

std::string Price(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
} // namespace

CJyStockQueryDealWnd::CJyStockQueryDealWnd() : CJyStockListPage(IDD) {}

void CJyStockQueryDealWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_MERGE, m_merge);
}

CHkRequest* CJyStockQueryDealWnd::MakeQuery() const
{
    return new CQueryDealRequest;
}

// Rows must have exactly eOrderFields fields, because later code indexes them by the order enum.
// Orders with no filled quantity are dropped, so an open order does not count as a deal.
std::vector<TRow> CJyStockQueryDealWnd::TakeRows(CHkRequest& answer) const
{
    std::vector<TRow> deals;
    for (TRow& row : ListRows(answer))
        if (row.size() == records::eOrderFields && tradecommon::HasQuantity(row[records::eOrderTotalFilledQty]))
            deals.push_back(std::move(row));
    return deals;
}

std::vector<std::string> CJyStockQueryDealWnd::ListRow(const TRow& row) const
{
    return OrderColumns(row, m_account.m_id);
}

void CJyStockQueryDealWnd::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CHkRequest*>(request);
    // Judged before the base class handles the answer, while Rows() is read after it. An answer to
    // an older query or one with an error leaves m_shown as it was.
    const bool applies = answer && answer->GetID() == LastQueryId() && answer->m_errno == 0;
    CJyStockListPage::OnResponse(request);
    // A new answer is shown unmerged, whatever the check box says.
    if (applies)
        m_shown = Rows();
}

int CJyStockQueryDealWnd::OnCommandEx(void* sender, CCommand* command)
{
    if (command && command->m_name == kRefreshCommand) {
        Query();
        return 1;
    }
    return CJyStockListPage::OnCommandEx(sender, command);
}

void CJyStockQueryDealWnd::OnBnClickedMerge()
{
    m_shown = Rows();
    if (m_merge.GetSafeHwnd() && m_merge.GetCheck() == BST_CHECKED)
        Merge(m_shown);
    ShowCounted(m_shown);
}

// Each row absorbs the later matches, so the order of first appearance is kept. Every pair of rows
// may be compared, which makes the work grow with the square of the row count.
void CJyStockQueryDealWnd::Merge(std::vector<TRow>& rows)
{
    using namespace records;
    for (size_t a = 0; a < rows.size(); ++a) {
        TRow& first = rows[a];
        if (first.size() != eOrderFields)
            continue;
        for (size_t b = a + 1; b < rows.size();) {
            const TRow& other = rows[b];
            if (other.size() != eOrderFields || other[eOrderMarket] != first[eOrderMarket]
                || other[eOrderCode] != first[eOrderCode] || other[eOrderSide] != first[eOrderSide]) {
                ++b;
                continue;
            }
            // A field that is no number counts as 0.
            INT64 qA = WholeOr(first[eOrderQty], 0), fA = WholeOr(first[eOrderFilledQty], 0);
            INT64 outstanding = WholeOr(first[eOrderOSQty], 0);
            const INT64 qB = WholeOr(other[eOrderQty], 0), fB = WholeOr(other[eOrderFilledQty], 0);
            const double pA = DecimalOr(first[eOrderPrice], 0), pB = DecimalOr(other[eOrderPrice], 0);
            const double aA = DecimalOr(first[eOrderAveragePrice], 0), aB = DecimalOr(other[eOrderAveragePrice], 0);
            // Both averages need the quantities from before the additions below. For example, 100
            // at 10 and 300 at 11 give 4300 / 400, stored as "10.750"; a third match is then
            // weighed against that rounded text with quantity 400.
            first[eOrderPrice] = Price(tradecommon::WeightedPrice(pA, qA, pB, qB));
            first[eOrderAveragePrice] = Price(tradecommon::WeightedPrice(aA, fA, aB, fB));
            tradecommon::AddQuantity(qA, qB);
            tradecommon::AddQuantity(fA, fB);
            tradecommon::AddQuantity(outstanding, WholeOr(other[eOrderOSQty], 0));
            first[eOrderQty] = Int(qA);
            first[eOrderOSQty] = Int(outstanding);
            first[eOrderFilledQty] = Int(fA);
            // Erasing moves the next row to index b, so b is not advanced here. The reference
            // other is invalid from this point on.
            rows.erase(rows.begin() + std::ptrdiff_t(b));
        }
    }
}

BOOL CJyStockQueryDealWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_MERGE) {
        OnBnClickedMerge();
        return TRUE;
    }
    return CJyStockListPage::OnCommand(wParam, lParam);
}

void CJyStockQueryDealWnd::OnSize(UINT type, int cx, int cy)
{
    // The base class goes first because the box is placed from the 查询 button's position.
    CJyStockListPage::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd() || !m_merge.GetSafeHwnd() || !m_query.GetSafeHwnd())
        return;
    CRect query;
    m_query.GetWindowRect(&query);
    ScreenToClient(&query);
    // With 查询 at left 400 and 60 wide, the box is 65 wide and spans 330 to 395, ending 5 short of
    // the button.
    const int w = query.Width() + kBoxExtra;
    m_merge.MoveWindow(query.left - kBoxGap - w, query.top, w, query.Height(), TRUE);
}

} // namespace sablon
