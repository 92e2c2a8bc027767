#pragma once

// Cancels several orders one at a time: the next cancel goes out only when
// the previous one was answered without error; a refused one drops the rest.
// The page gives the sender (which builds and commits the delete request)
// and reacts to the run's end.

#include "trade/common/StockCancelItem.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace tradecommon {

class CCancelSender {
public:
    virtual ~CCancelSender() = default;
    // Builds the delete request of `item` and commits it; its answer comes
    // back through CCancelRunner::OnAnswer.
    virtual void SendCancel(const CStockCancelItem& item) = 0;
};

class CCancelRunner {
public:
    explicit CCancelRunner(CCancelSender& sender) : m_sender(sender) {}

    enum class EStep {
        Sent,   // the next cancel is in flight
        Done,   // the queue is empty: the run is over
        Failed, // the answer refused the cancel; the rest was dropped
        Ignored // no cancel of this runner was in flight
    };

    // Replaces the queue with `items` and sends the first; Done (nothing
    // sent) when there is none.
    EStep Start(std::vector<CStockCancelItem> items);
    // The answer to the cancel in flight, its "errno": 0 sends the next.
    EStep OnAnswer(int errorNumber);
    // Forgets the queue and the cancel in flight.
    void Clear();

    bool Running() const { return m_inFlight; }
    size_t Queued() const { return m_queue.size(); }

private:
    EStep SendNext();

    CCancelSender& m_sender;
    std::deque<CStockCancelItem> m_queue;
    bool m_inFlight = false;
};

} // namespace tradecommon
