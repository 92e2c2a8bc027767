#pragma once

// A run of requests the trader confirmed at once (全部平仓, 全部撤单, 全撤,
// the stop-loss dialog's 保存): handed to the account's link together, in
// order. The link sends them one at a time, each after the answer to the
// one before, and never drops one with the window that started the run:
// when the window goes, the account's keeper hears the rest of the answers
// (trade/common/AnswerKeeper.h). The window keeps only which answers it
// still awaits, to know when its run is over.

#include <cstddef>
#include <set>
#include <vector>

class CRequest;
class CRequestDelegate;
class CTradeRequest;

namespace tradecommon {

class CConfirmedRun {
public:
    enum EStop {
        eGoesOn,         // a refusal is told; the rest still goes
        eStopsAtRefusal, // the link sends none of the rest; the refusal names them
    };

    // Commits the requests through the window's delegate, in order, each
    // marked as confirmed; adds them to a run already under way. False
    // when there is none.
    bool Start(CRequestDelegate& window, const std::vector<CTradeRequest*>& requests, EStop stop);
    // The answer to a request: true when it was one of the run's, which is
    // then no longer awaited.
    bool Answered(const CRequest& request);
    bool Running() const { return !m_awaited.empty(); }
    size_t Awaited() const { return m_awaited.size(); }

private:
    std::set<int> m_awaited;
};

} // namespace tradecommon
