#include "trade/common/SessionChain.h"

#include "engine/RequestDelegate.h"
#include "engine/TradeRequest.h"

namespace tradecommon {

CSessionChain::CSessionChain(CRequestDelegate& delegate, CHost& host, int steps)
    : m_delegate(delegate), m_host(host), m_steps(steps)
{
}

void CSessionChain::Start()
{
    ++m_runs;
    m_askId = 0;
    m_step = 0;
    m_kept.clear();
    CommitStep();
}

void CSessionChain::CommitStep()
{
    CTradeRequest* request = m_step < m_steps ? m_host.MakeChainStep(m_step) : nullptr;
    if (!request) {
        m_waitId = 0;
        return;
    }
    // Known before the commit: the answer may come inside it and move the
    // run on (or end it) before the commit returns.
    m_waitId = request->GetID();
    m_delegate.CommitRequest(request);
}

void CSessionChain::AskAgain(int step)
{
    CTradeRequest* request = m_host.MakeChainStep(step);
    if (!request)
        return;
    // Known before the commit, as a step's.
    m_askId = request->GetID();
    m_askStep = step;
    m_delegate.CommitRequest(request);
}

bool CSessionChain::OnAnswer(const CTradeRequest& answer)
{
    if (m_askId != 0 && answer.GetID() == m_askId) {
        // Still waited for while its list is loaded: the pushes applied
        // first, which its answer holds, ask nothing again.
        if (answer.m_errno == 0)
            m_host.StepAnsweredAgain(m_askStep);
        if (answer.GetID() == m_askId)
            m_askId = 0;
        return true;
    }
    if (m_waitId == 0 || answer.GetID() != m_waitId)
        return false;
    m_waitId = 0;
    if (answer.m_errno != 0) {
        m_kept.clear();
        m_host.ChainStepFailed(m_step);
        return true;
    }
    if (++m_step < m_steps) {
        CommitStep();
        return true;
    }
    // Handed over first: the rebuild may start the next run.
    std::vector<TPush> pushes;
    pushes.swap(m_kept);
    m_host.RebuildFromChain(pushes);
    return true;
}

CPushPlace CSessionChain::PlaceNow() const
{
    unsigned after = CPushPlace::eNone;
    for (int step = m_step; step < m_steps; ++step)
        after |= m_host.RecordsOfStep(step);
    return CPushPlace(after);
}

void CSessionChain::OnPush(int kind, const std::string& json)
{
    if (!IsRunning())
        return;
    if (m_kept.size() >= kMaxKept) {
        Start();
        return;
    }
    m_kept.push_back(TPush {kind, json, PlaceNow()});
}

} // namespace tradecommon
