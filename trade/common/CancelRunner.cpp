/*
 * Works through a queue of cancels with at most one outstanding. Start and each error-free
 * OnAnswer go through SendNext, which takes the front item; the in-flight flag separates an
 * awaited answer from a stray one.
 */
#include "trade/common/CancelRunner.h"

#include <utility>

namespace tradecommon {

CCancelRunner::EStep CCancelRunner::Start(std::vector<CStockCancelItem> items)
{
    m_queue.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    m_inFlight = false;
    return SendNext();
}

CCancelRunner::EStep CCancelRunner::OnAnswer(int errorNumber)
{
    if (!m_inFlight)
        return EStep::Ignored;
    m_inFlight = false;
    if (errorNumber != 0) {
        m_queue.clear();
        return EStep::Failed;
    }
    return SendNext();
}

void CCancelRunner::Clear()
{
    m_queue.clear();
    m_inFlight = false;
}

CCancelRunner::EStep CCancelRunner::SendNext()
{
    if (m_queue.empty())
        return EStep::Done;
    CStockCancelItem item = std::move(m_queue.front());
    m_queue.pop_front();
    // Set before the sender runs, so an answer arriving inside SendCancel is not ignored.
    m_inFlight = true;
    m_sender.SendCancel(item);
    return EStep::Sent;
}

} // namespace tradecommon
