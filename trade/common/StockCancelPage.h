#pragma once

// What the two stock plug-ins' cancel pages (撤单) do alike: 撤单 cancels the
// ticked rows, 全撤 the rows listed when it asks (CCancelRows), one cancel
// at a time through a CCancelRunner; nothing to cancel asks the trader to
// tick some, a refused cancel ends the run with the server's message. The
// page lists the orders, builds and commits each delete request
// (CCancelSender::SendCancel), feeds its answers back (OnCancelAnswer) and
// says what the end of a run does.

#include "trade/common/CancelRows.h"
#include "trade/common/CancelRunner.h"

#include <string>
#include <vector>

class CListCtrl;
class CTradeView;

namespace tradecommon {

class CStockCancelPage : public CCancelSender {
protected:
    explicit CStockCancelPage(const TCancelColumns& columns) : m_runner(*this), m_columns(columns) {}

    // 撤单 and 全撤.
    void CancelTicked();
    void CancelAll();
    // The answer to a delete request the page committed: its "errno" and
    // "message".
    void OnCancelAnswer(int errorNumber, const std::string& message);

    // The page itself and its order list.
    virtual CTradeView& Page() = 0;
    virtual CListCtrl& OrderList() = 0;
    // 撤单 and 全撤 enabled or not.
    virtual void EnableButtons(BOOL enable) = 0;
    // The queue is empty: buttons back, header box cleared, and whatever
    // the page does more.
    virtual void RunEnded() = 0;

private:
    void Run(std::vector<CStockCancelItem> cancels);

    CCancelRunner m_runner;
    const TCancelColumns m_columns;
};

} // namespace tradecommon
