#pragma once

// What the two stock plug-ins' cancel pages (撤单) do alike: 撤单 cancels the
// ticked rows, 全撤 the rows listed when it asks (CCancelRows); nothing to
// cancel asks the trader to tick some. The cancels go to the account's link
// at once as one run (CConfirmedRun), which sends them one at a time, each
// after the answer to the one before, and sends none of the rest after a
// refusal: the refusal's box names those it did not send. The run goes on
// when the page goes (a page change); the account's view then tells its
// refusal. The page lists the orders, builds each delete request
// (MakeCancel), hands its answers on (OnCancelAnswer) and says what the end
// of a run does.

#include "trade/common/CancelRows.h"
#include "trade/common/ConfirmedRun.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CListCtrl;
class CTradeRequest;
class CTradeView;

namespace tradecommon {

class CStockCancelPage {
protected:
    explicit CStockCancelPage(const TCancelColumns& columns) : m_columns(columns) {}
    virtual ~CStockCancelPage() = default;

    // 撤单 and 全撤.
    void CancelTicked();
    void CancelAll();
    // An answer the page heard: true when it was one of its cancels.
    bool OnCancelAnswer(const CTradeRequest& answer);
    bool CancelRunning() const { return m_run.Running(); }

    // The page itself and its order list.
    virtual CTradeView& Page() = 0;
    virtual CListCtrl& OrderList() = 0;
    // The delete request of a cancel, for the page's account.
    virtual CTradeRequest* MakeCancel(const CStockCancelItem& item) = 0;
    // Taken as 全撤 asks (TGone): what the page's list heard since; an
    // order whose cancel this page saw accepted is gone in any case.
    virtual CCancelRows::TGone GoneSince() = 0;
    // 撤单 and 全撤 enabled or not.
    virtual void EnableButtons(BOOL enable) = 0;
    // The run is over with every cancel accepted (or there was none):
    // buttons back, header box cleared, and whatever the page does more.
    virtual void RunEnded() = 0;

private:
    void Run(const std::vector<CStockCancelItem>& cancels);

    CConfirmedRun m_run;
    bool m_refused = false; // the run under way heard a refusal
    std::map<int, std::string> m_orderOf; // request id: the order its cancel is for
    std::set<std::string> m_cancelled;    // orders whose cancel was accepted
    const TCancelColumns m_columns;
};

} // namespace tradecommon
