#include "trade/common/CancelRows.h"

#include "engine/TradeView.h"
#include "platform/qt/ListCtrl.h"
#include "trade/common/ListCells.h"

#include <memory>
#include <utility>

namespace tradecommon {

namespace {
const char* const kCancelAllQuestion = "确定撤销所有委托?";
const char* const kPromptCaption = "提示";
} // namespace

CCancelRows::CCancelRows(CListCtrl& list, const TCancelColumns& columns) : m_list(list), m_columns(columns) {}

CStockCancelItem CCancelRows::Item(int row) const
{
    const TCancelColumns& c = m_columns;
    return CStockCancelItem::FromRow(m_list.GetItemText(row, c.market), m_list.GetItemText(row, c.code),
                                     m_list.GetItemText(row, c.price), m_list.GetItemText(row, c.qty),
                                     m_list.GetItemText(row, c.type), m_list.GetItemText(row, c.side),
                                     m_list.GetItemText(row, c.orderNo));
}

std::vector<CStockCancelItem> CCancelRows::Outstanding(bool tickedOnly) const
{
    std::vector<CStockCancelItem> items;
    // The row count is read again after each row.
    for (int row = 0; m_list.GetSafeHwnd() && row < m_list.GetItemCount(); ++row)
        if (HasQuantity(m_list.GetItemText(row, m_columns.outstanding)) && (!tickedOnly || m_list.GetCheck(row)))
            items.push_back(Item(row));
    return items;
}

bool CCancelRows::AskAll(CTradeView& page, const TGone& gone, std::vector<CStockCancelItem>& cancels)
{
    std::vector<CStockCancelItem> asked = Outstanding(false);
    const std::shared_ptr<const bool> alive = page.AliveToken();
    if (page.MessageBox(kCancelAllQuestion, kPromptCaption, MB_YESNO) != IDYES || !*alive)
        return false;
    // The box's loop may have read the list again: an order asked about is
    // left out only when it is known to be gone, never because the list
    // does not show it (yet); the rows are found again by their order ids.
    cancels.clear();
    for (CStockCancelItem& item : asked) {
        if (gone && gone(item.orderId))
            continue;
        const int row = RowOf(item.orderId);
        if (row >= 0)
            m_list.SetCheck(row, TRUE);
        cancels.push_back(std::move(item));
    }
    return true;
}

int CCancelRows::RowOf(const std::string& orderId) const
{
    for (int row = 0; m_list.GetSafeHwnd() && row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemText(row, m_columns.orderNo) == orderId)
            return row;
    return -1;
}

} // namespace tradecommon
