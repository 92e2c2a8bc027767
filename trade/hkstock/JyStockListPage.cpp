/*
 * Carries a list page through one query cycle, while derived pages supply the request, the
 * headings and the mapping from answer rows to list rows. Query empties the list, notes the new
 * request's ID and commits it; OnResponse lets an answer through to Apply only when its ID
 * matches. Apply keeps the rows, raises the applied counter and fills the list, whose count of
 * added rows goes into the status line. Most steps check that the list window exists first.
 */
#include "trade/hkstock/JyStockListPage.h"

#include "engine/Style.h"
#include "outside/brennic/JyDict.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/DataExchange.h"
#include "trade/common/ListExport.h"
#include "trade/hkstock/HkListRequest.h"
#include "trade/hkstock/HkRecords.h"

#include <cstdio>

namespace sablon {

const char* const CJyStockListPage::kQuerying = "正在查询，请等待......";

namespace {
// Gaps of the top line, in pixels.
constexpr int kButtonGap = 5;
constexpr int kListGap = 2;
// Room for a count line.
constexpr size_t kLineRoom = 256;
} // namespace

const std::vector<std::string>& CJyStockListPage::OrderHeadings()
{
    static const std::vector<std::string> headings = {"市场",   "证券代码", "证券名称", "操作",     "交易类型",
                                                      "委托价格", "委托数量", "已成交",   "成交价",   "未成交",
                                                      "状态",   "委托时间", "委托编号", "账户",     "讯息"};
    return headings;
}

// The values follow the order of EOrderColumn and OrderHeadings, so a column has to be moved in
// all three places. The account is passed in by the caller, not read from the order row.
std::vector<std::string> CJyStockListPage::OrderColumns(const TRow& order, const std::string& accountId)
{
    using namespace records;
    // A row that is too short gives an empty result instead of being indexed past its end.
    if (order.size() < eOrderFields)
        return {};
    return {CJyDict::GetMarketName(order[eOrderMarket]),
            order[eOrderCode],
            order[eOrderName],
            CJyDict::GetOrderSide(order[eOrderSide]),
            CJyDict::GetOrderType(order[eOrderType]),
            order[eOrderPrice],
            order[eOrderQty],
            order[eOrderFilledQty],
            order[eOrderAveragePrice],
            order[eOrderOSQty],
            CJyDict::GetOrderStatus(order[eOrderStatus]),
            order[eOrderTime],
            order[eOrderId],
            accountId,
            order[eOrderHostMessage]};
}

CJyStockListPage::CJyStockListPage(UINT dialog)
    : CTradeView(dialog)
{
}

void CJyStockListPage::DoDataExchange(CDataExchange* dx)
{
    CTradeView::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_QUERY, m_query);
    DDX_Control(dx, IDC_EXPORT, m_export);
}

void CJyStockListPage::OnInitialUpdate()
{
    CTradeView::OnInitialUpdate();
    if (!m_list.GetSafeHwnd())
        return;
    const std::vector<std::string> headings = Headings();
    m_list.SetHeadings(headings.data(), int(headings.size()), HeadingFlag());
    m_list.SetDefaultSort(0);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    m_query.SetHoverTextColor(hover);
    m_export.SetHoverTextColor(hover);
}

std::string CJyStockListPage::StatusText() const
{
    std::string text;
    if (CWnd* status = GetDlgItem(IDC_STATUS))
        status->GetWindowText(text);
    return text;
}

void CJyStockListPage::SetStatus(const std::string& text)
{
    if (GetSafeHwnd())
        SetDlgItemText(IDC_STATUS, text.c_str());
}

void CJyStockListPage::StartUp()
{
    CTradeView::StartUp();
    Query();
}

void CJyStockListPage::Query()
{
    UpdateData(TRUE);
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    SetStatus(kQuerying);
    // Cleared ahead of both early returns, so an answer still on its way from the previous query
    // no longer matches.
    m_lastQuery = 0;
    if (!BeforeQuery())
        return;
    CHkRequest* request = MakeQuery();
    if (!request)
        return;
    request->m_account = m_account;
    // The ID is noted before the commit, so an answer delivered from inside CommitRequest would
    // already match. The request is not touched after it is committed.
    m_lastQuery = request->GetID();
    CommitRequest(request);
}

void CJyStockListPage::OnResponse(CRequest* request)
{
    auto* answer = dynamic_cast<CHkRequest*>(request);
    // An answer to an earlier query than the last one is stale.
    if (!answer || answer->GetID() != m_lastQuery)
        return;
    // A failed answer leaves m_rows and m_applied as they were, so Rows() can still return the
    // earlier answer's rows although Query has emptied the list.
    if (answer->m_errno != 0) {
        SetStatus(answer->m_message);
        return;
    }
    Apply(*answer);
}

void CJyStockListPage::Apply(CHkRequest& answer)
{
    m_rows = TakeRows(answer);
    ++m_applied;
    ShowCounted(m_rows);
}

// CountFormat must take exactly one int. The number is that of rows actually added: with five rows
// of which Shows refuses two, the line says 3. A line longer than the buffer is cut, not overrun.
void CJyStockListPage::ShowCounted(const std::vector<TRow>& rows)
{
    const int added = ShowRows(rows);
    char line[kLineRoom];
    std::snprintf(line, sizeof line, CountFormat(), added);
    SetStatus(line);
}

// An answer of another type gives no rows, which the page then shows as an empty list with a count
// of 0.
std::vector<TRow> CJyStockListPage::ListRows(CHkRequest& answer)
{
    auto* list = dynamic_cast<CHkListRequest*>(&answer);
    return list ? std::move(list->m_rows) : std::vector<TRow>();
}

int CJyStockListPage::ShowRows(const std::vector<TRow>& rows)
{
    int added = 0;
    if (m_list.GetSafeHwnd()) {
        m_list.DeleteAllItems();
        // Only rows that Shows admits reach AddItem, and a negative result from it is not counted.
        for (const TRow& row : rows)
            if (Shows(row) && m_list.AddItem(ListRow(row)) >= 0)
                ++added;
        m_list.AutoSizeColumns(-1);
    }
    return added;
}

void CJyStockListPage::OnBnClickedExport()
{
    if (m_list.GetSafeHwnd())
        tradecommon::CListExport::Run(this, m_list, ExportName());
}

BOOL CJyStockListPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word is the notification and the low word the control ID. The two buttons end here
    // with TRUE; everything else goes on to the base class.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_QUERY: OnBnClickedQuery(); return TRUE;
        case IDC_EXPORT: OnBnClickedExport(); return TRUE;
        default: break;
        }
    }
    return CTradeView::OnCommand(wParam, lParam);
}

void CJyStockListPage::OnSize(UINT type, int cx, int cy)
{
    CTradeView::OnSize(type, cx, cy);
    if (!m_list.GetSafeHwnd() || !m_export.GetSafeHwnd())
        return;
    CRect button;
    m_export.GetWindowRect(&button);
    ScreenToClient(&button);
    const int w = button.Width(), h = button.Height(), top = button.top;
    // The buttons are placed from the right edge, both with the export button's size. With cx 600
    // and w 50, export starts at 600 - 5 - 50 = 545 and query at 545 - 5 - 50 = 490, where the
    // status line has to end.
    const int exportLeft = cx - kButtonGap - w;
    m_export.MoveWindow(exportLeft, top, w, h, TRUE);
    int leftmost = exportLeft;
    if (m_query.GetSafeHwnd()) {
        leftmost = exportLeft - kButtonGap - w;
        m_query.MoveWindow(leftmost, top, w, h, TRUE);
    }
    int listTop = top + h;
    if (CWnd* status = GetDlgItem(IDC_STATUS)) {
        CRect line;
        status->GetWindowRect(&line);
        ScreenToClient(&line);
        const int lh = line.Height();
        // The status line shares its bottom edge with the buttons: with top 3, h 20 and lh 12 it
        // starts at 11 and ends at 23. The list then begins at 25 and gets the height cy - 25.
        status->MoveWindow(line.left, top + h - lh, leftmost - line.left, lh, TRUE);
        listTop = top + h;
    }
    m_list.MoveWindow(1, listTop + kListGap, cx - 1, cy - listTop - kListGap, TRUE);
}

} // namespace sablon

namespace sablon {

void CJyStockListPage::LayoutBelowStatus(int cx, int cy)
{
    CWnd* status = GetDlgItem(IDC_STATUS);
    if (!m_list.GetSafeHwnd() || !status)
        return;
    CRect line;
    status->GetWindowRect(&line);
    ScreenToClient(&line);
    status->MoveWindow(line.left, line.top, cx - line.left, line.Height(), TRUE);
    // The rectangle was read before the move, but its bottom still holds because the move changes
    // only the width.
    const int top = line.bottom + kListGap;
    m_list.MoveWindow(1, top, cx - 1, cy - top, TRUE);
}

} // namespace sablon
