#pragma once

// The order rows of a stock cancel page (撤单) that a cancel run takes: the
// ticked ones for 撤单, and for 全撤 the ones listed when the trader is asked.
// Each plug-in lists its orders in its own columns.

#include "trade/common/StockCancelItem.h"

#include <functional>
#include <string>
#include <vector>

class CListCtrl;
class CTradeView;

namespace tradecommon {

// Where the texts a cancel is built from stand in a page's order list.
struct TCancelColumns {
    int market;      // 交易市场 (市场)
    int code;        // 证券代码
    int price;       // 委托价格
    int qty;         // 委托数量
    int type;        // 交易类型
    int side;        // 委托方向 (操作)
    int orderNo;     // 委托编号
    int outstanding; // 未成交
};

class CCancelRows {
public:
    CCancelRows(CListCtrl& list, const TCancelColumns& columns);

    // The cancel of one row, from its texts.
    CStockCancelItem Item(int row) const;
    // The rows with something outstanding, top to bottom; the ticked ones
    // only when `tickedOnly`.
    std::vector<CStockCancelItem> Outstanding(bool tickedOnly) const;
    // Whether an answer or a push heard since the question says an order
    // is gone (filled, cancelled, refused). A list being read again, empty
    // or partly filled, says nothing of the orders it does not show.
    using TGone = std::function<bool(const std::string& orderId)>;
    // 全撤: asks "确定撤销所有委托?" about the rows listed now. On Yes the
    // cancels are those of every row asked about but the ones `gone` says
    // went meanwhile, the rows still listed ticked; an order listed while
    // the box was open was never asked about and is left alone. False on
    // No, or when the page went while the box was open.
    bool AskAll(CTradeView& page, const TGone& gone, std::vector<CStockCancelItem>& cancels);

private:
    // The row of an order id; -1 when it is not listed.
    int RowOf(const std::string& orderId) const;

    CListCtrl& m_list;
    const TCancelColumns m_columns;
};

} // namespace tradecommon
