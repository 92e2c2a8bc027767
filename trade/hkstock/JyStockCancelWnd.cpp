/*
 * Lists the orders that can still be cancelled and turns ticked rows, or all of them, into delete
 * requests. The list page base queries and fills the rows; the cancel page base runs the queue and
 * calls back here for the request of each item, the button states and the end of the run. Answers
 * to cancels are split off from query answers in OnResponse. When a run ends, a short timer starts
 * the next reading, which brings the list up to date.
 */
#include "trade/hkstock/JyStockCancelWnd.h"

#include "engine/Style.h"
#include "platform/qt/DataExchange.h"
#include "trade/common/CancelRows.h"
#include "trade/common/ListCells.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/HkRecords.h"
#include "trade/hkstock/QueryOrderRequest.h"

namespace sablon {

namespace {

// The caption of every box that tells of a cancel.
const char* const kCancelCaption = "撤单提示";
// The list sits this far below the status line.
constexpr int kListGap = 2;
// Where a row's cancel is read.
constexpr tradecommon::TCancelColumns kCancelColumns = {
    CJyStockListPage::eColMarket, CJyStockListPage::eColCode, CJyStockListPage::eColPrice,
    CJyStockListPage::eColQty,    CJyStockListPage::eColType, CJyStockListPage::eColSide,
    CJyStockListPage::eColOrderId, CJyStockListPage::eColOutstanding};
} // namespace

CJyStockCancelWnd::CJyStockCancelWnd() : CJyStockListPage(IDD), CStockCancelPage(kCancelColumns) {}

void CJyStockCancelWnd::DoDataExchange(CDataExchange* dx)
{
    CJyStockListPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CANCEL, m_cancel);
    DDX_Control(dx, IDC_CANCEL_ALL, m_cancelAll);
}

void CJyStockCancelWnd::OnInitialUpdate()
{
    CJyStockListPage::OnInitialUpdate();
    if (!m_list.GetSafeHwnd())
        return;
    // Adds the tick boxes to the styles already set; passing the flag alone would clear the
    // others.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    for (CButtonEx* button : {&m_cancel, &m_cancelAll})
        if (button->GetSafeHwnd())
            button->SetHoverTextColor(hover);
    m_list.AutoSizeColumns(-1);
}

CHkRequest* CJyStockCancelWnd::MakeQuery() const
{
    return new CQueryOrderRequest;
}

std::vector<std::string> CJyStockCancelWnd::ListRow(const TRow& row) const
{
    return OrderColumns(row, m_account.m_id);
}

bool CJyStockCancelWnd::Shows(const TRow& row) const
{
    // The size is tested first, so a row of another shape is dropped before its outstanding
    // quantity is indexed.
    return row.size() == records::eOrderFields && tradecommon::HasQuantity(row[records::eOrderOSQty]);
}

void CJyStockCancelWnd::OnBnClickedQuery()
{
    // Clears the header's tick before the new reading, so it doesn't stay set over rows that were
    // never ticked.
    if (m_list.GetSafeHwnd())
        m_list.CheckHeader(0);
    Query();
}

tradecommon::CStockCancelItem CJyStockCancelWnd::ItemOfRow(CListCtrl& list, int row)
{
    return tradecommon::CCancelRows(list, kCancelColumns).Item(row);
}

CEntrustRequest* CJyStockCancelWnd::MakeDeleteRequest(const tradecommon::CStockCancelItem& item,
                                                      const CTradeAccount& account)
{
    auto* request = new CEntrustRequest;
    // The mode makes this entrust request a delete; the order number names the order, and the
    // other fields repeat what its row shows.
    request->m_mode = CEntrustRequest::eDelete;
    request->m_account = account;
    request->m_stock = item.stock;
    request->m_price = item.price;
    request->m_qty = item.qty;
    request->m_tradeType = item.tradeType;
    request->m_orderId = item.orderId;
    request->m_shown.caption = kCancelCaption;
    return request;
}

void CJyStockCancelWnd::OnBnClickedCancel()
{
    CancelTicked();
}

void CJyStockCancelWnd::OnBnClickedCancelAll()
{
    CancelAll();
}

CTradeRequest* CJyStockCancelWnd::MakeCancel(const tradecommon::CStockCancelItem& item)
{
    return MakeDeleteRequest(item, m_account);
}

// Returns a test to be asked later whether an order is gone. It remembers how many answers the
// page had applied at the time of the question: with 4 then, it says false while the count is
// still 4, and looks through the rows once it has changed.
tradecommon::CCancelRows::TGone CJyStockCancelWnd::GoneSince()
{
    const int asked = AppliedCount();
    const std::shared_ptr<const bool> alive = AliveToken();
    return [this, asked, alive](const std::string& orderId) {
        // The token is read first because the page may have been destroyed by the time the test
        // runs; only then may members be touched through `this`.
        if (!*alive || AppliedCount() == asked)
            return false; // nothing heard since the question
        for (const TRow& row : Rows())
            if (row.size() == records::eOrderFields && row[records::eOrderId] == orderId)
                return !tradecommon::HasQuantity(row[records::eOrderOSQty]);
        // Reached when no row carries the number: a newer list without the order counts as gone.
        return true;
    };
}

void CJyStockCancelWnd::OnResponse(CRequest* request)
{
    // Both kinds of answer arrive here, and the type tells them apart: whatever isn't an entrust
    // request belongs to the list page.
    auto* cancel = dynamic_cast<CEntrustRequest*>(request);
    if (!cancel) {
        CJyStockListPage::OnResponse(request);
        return;
    }
    // A refusal ends the run; the list is not read again.
    OnCancelAnswer(*cancel);
}

void CJyStockCancelWnd::EnableButtons(BOOL enable)
{
    for (CButtonEx* button : {&m_cancel, &m_cancelAll})
        if (button->GetSafeHwnd())
            button->EnableWindow(enable);
}

void CJyStockCancelWnd::RunEnded()
{
    EnableButtons(TRUE);
    if (m_list.GetSafeHwnd())
        m_list.CheckHeader(0);
    // The reading is put off by a timer instead of started here; setting the same id again
    // restarts the wait, so runs ending close together lead to one reading.
    if (GetSafeHwnd())
        SetTimer(kRefreshTimer, kRefreshDelayMs);
}

void CJyStockCancelWnd::OnTimer(UINT_PTR id)
{
    if (id != kRefreshTimer) {
        CJyStockListPage::OnTimer(id);
        return;
    }
    // A window timer repeats until killed, so it is stopped before the query to fire only once.
    KillTimer(kRefreshTimer);
    Query();
}

BOOL CJyStockCancelWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_CANCEL: OnBnClickedCancel(); return TRUE;
        case IDC_CANCEL_ALL: OnBnClickedCancelAll(); return TRUE;
        default: break;
        }
    }
    return CJyStockListPage::OnCommand(wParam, lParam);
}

void CJyStockCancelWnd::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    CWnd* status = GetDlgItem(IDC_STATUS);
    if (!m_list.GetSafeHwnd() || !status)
        return;
    CRect line;
    status->GetWindowRect(&line);
    ScreenToClient(&line);
    status->MoveWindow(line.left, line.top, cx - line.left, line.Height(), TRUE);
    // With the status line ending at 40 and a client height of 300, the list starts at 42 and is
    // 258 high, reaching the bottom edge.
    const int listTop = line.bottom + kListGap;
    m_list.MoveWindow(1, listTop, cx - 1, cy - listTop, TRUE);
}

} // namespace sablon
