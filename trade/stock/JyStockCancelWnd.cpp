/*
 * Lists the orders that still have an outstanding quantity and turns ticked rows, or all rows,
 * into delete requests. RefreshList rebuilds the rows from the account's cache and puts the ticks
 * back by order number. The button handlers hand over to CStockCancelPage, which reaches back
 * through MakeCancel for the request and GoneSince for the test whether an order is finished.
 * OnResponse passes the answers of order requests on to that base.
 */
#include "trade/stock/JyStockCancelWnd.h"

#include "engine/Style.h"
#include "platform/qt/DataExchange.h"
#include "trade/stock/EntrustRequest.h"
#include "trade/stock/StockCache.h"
#include "trade/stock/StockListColumns.h"

#include <algorithm>

namespace mirrel {

namespace {

// The caption of every box that tells of a cancel.
const char* const kCancelCaption = "撤单提示";

constexpr int kOrdersFlag = 2;
const char* const kCountFormat = "查询结果：共 %d 条记录";
// The request's action that deletes an order.
constexpr int kDeleteAction = 1;

using C = CStockListColumns;

// Where a row's cancel is read.
constexpr tradecommon::TCancelColumns kCancelColumns = {C::eOrderMarket, C::eOrderCode, C::eOrderPrice,
                                                        C::eOrderQty,    C::eOrderType, C::eOrderSide,
                                                        C::eOrderNo,     C::eOrderOutstanding};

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
    // The checkbox bit is added to the styles already set, since setting it alone would drop the
    // others.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    const COLORREF hover = CStyle::GetColor("下单输入框", "买入文本");
    for (CButtonEx* button : {&m_cancel, &m_cancelAll})
        if (button->GetSafeHwnd())
            button->SetHoverTextColor(hover);
    if (m_count.GetSafeHwnd())
        m_count.ShowWindow(SW_SHOW);
}

std::vector<std::string> CJyStockCancelWnd::Headings(int) const { return C::OrderHeadings(0); }

void CJyStockCancelWnd::Refresh(int flags)
{
    if (flags & kOrdersFlag)
        RefreshList();
}

void CJyStockCancelWnd::RefreshList()
{
    // Ticks are remembered by order number because deleting the rows loses them, and an order may
    // come back at another row index.
    std::vector<std::string> ticked;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetCheck(row))
            ticked.push_back(m_list.GetItemText(row, C::eOrderNo));
    m_list.DeleteAllItems();

    if (CStockCache* cache = FindCache()) {
        // A copy is sorted, so the cache keeps its own order. The swapped comparison puts the
        // latest time first, and the stable sort leaves orders of equal time as the cache had
        // them.
        std::vector<TStockOrderRecord> orders = cache->Orders();
        std::stable_sort(orders.begin(), orders.end(), [](const TStockOrderRecord& a, const TStockOrderRecord& b) {
            return b.insertTime < a.insertTime;
        });
        int added = 0;
        std::vector<std::string> cells(C::eOrderColumns);
        for (const TStockOrderRecord& order : orders) {
            // Nothing is left to cancel here. Such an order is not counted either: five orders,
            // two of them filled, show as 3.
            if (order.osQty <= 0)
                continue;
            // The cells vector is shared by the rows; every column is rewritten, so no text of the
            // previous order remains.
            for (int c = 0; c < C::eOrderColumns; ++c)
                cells[size_t(c)] = C::OrderCell(order, 0, c, m_account.m_id);
            m_list.AddItem(cells);
            ++added;
        }
        m_list.AutoSizeColumns(-1);
        WriteCount(kCountFormat, added);
    }

    // The number of an order that has left the list matches no row, and its tick lapses.
    for (const std::string& id : ticked)
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            if (m_list.GetItemText(row, C::eOrderNo) == id) {
                m_list.SetCheck(row, TRUE);
                break;
            }
}

void CJyStockCancelWnd::OnBnClickedCancel()
{
    CancelTicked();
}

void CJyStockCancelWnd::OnBnClickedCancelAll()
{
    CancelAll();
}

CEntrustRequest* CJyStockCancelWnd::MakeDeleteRequest(const tradecommon::CStockCancelItem& item,
                                                      const CTradeAccount& account)
{
    // The new request goes to the caller as a plain pointer, and no reference to it is kept here.
    auto* request = new CEntrustRequest();
    request->action = kDeleteAction;
    request->m_account = account;
    request->stock = item.stock;
    request->order_price = item.price;
    request->order_qty = item.qty;
    request->trade_type = item.tradeType;
    request->order_id = item.orderId;
    request->m_shown.caption = kCancelCaption;
    return request;
}

CTradeRequest* CJyStockCancelWnd::MakeCancel(const tradecommon::CStockCancelItem& item)
{
    return MakeDeleteRequest(item, m_account);
}

tradecommon::CCancelRows::TGone CJyStockCancelWnd::GoneSince()
{
    // The account is copied into the function returned, so a later call does not depend on the
    // page. The cache is looked up anew at each call for the same reason, and to see its current
    // state.
    const CTradeAccount account = m_account;
    return [account](const std::string& orderId) {
        const CStockCache* cache = CStockCache::Find(CStockCache::GetCacheList(), account);
        if (!cache)
            return false;
        for (const TStockOrderRecord& order : cache->Orders())
            if (order.orderNo == orderId)
                return order.osQty <= 0;
        // An order the cache does not hold is not reported as gone, nor is any order while the
        // account has no cache. Only a record with no outstanding quantity counts as proof.
        return false;
    };
}

void CJyStockCancelWnd::OnResponse(CRequest* request)
{
    // A response of another request type fails the cast and is ignored.
    if (auto* answer = dynamic_cast<CEntrustRequest*>(request))
        OnCancelAnswer(*answer);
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
    m_list.CheckHeader(0);
}

BOOL CJyStockCancelWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command also carries 0 in the high word, the value of BN_CLICKED; the control handle
    // in lParam tells a real button click from it.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        if (LOWORD(wParam) == IDC_CANCEL) {
            OnBnClickedCancel();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_CANCEL_ALL) {
            OnBnClickedCancelAll();
            return TRUE;
        }
    }
    return CJyStockListPage::OnCommand(wParam, lParam);
}

} // namespace mirrel
