#include "trade/common/ConfirmedRun.h"

#include "engine/RequestDelegate.h"
#include "engine/TradeRequest.h"

namespace tradecommon {

bool CConfirmedRun::Start(CRequestDelegate& window, const std::vector<CTradeRequest*>& requests, EStop stop)
{
    if (requests.empty())
        return false;
    // The first request's id names the run: ids are never reused.
    const int run = stop == eStopsAtRefusal ? requests.front()->GetID() : 0;
    // Every id is awaited before the first commit: an answer may come
    // inside a commit (a link already gone answers at once).
    for (CTradeRequest* request : requests) {
        request->m_run = run;
        m_awaited.insert(request->GetID());
    }
    for (CTradeRequest* request : requests)
        window.CommitRequest(request);
    return true;
}

bool CConfirmedRun::Answered(const CRequest& request)
{
    return m_awaited.erase(request.GetID()) != 0;
}

} // namespace tradecommon
