/*
 * Turns connection state notices into a single link notice: the first one that finds a connected
 * site publishes it, and later ones stay quiet until a notice finds no site. Start asks for the
 * notices that OnReply handles.
 */
#include "outside/lumeth/QuoteLinkWatcher.h"

#include "engine/AlterRequest.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/ServerSite.h"

void CQuoteLinkWatcher::Start()
{
    Stop();
    CommitRequest(new CAlterRequest(QUOTE_STATE_TOPIC));
}

void CQuoteLinkWatcher::Stop()
{
    CancelAllRequest();
    m_announced = false;
}

void CQuoteLinkWatcher::OnReply(CRequest* request)
{
    auto* notice = dynamic_cast<CAlterRequest*>(request);
    if (!notice || notice->m_name != QUOTE_STATE_TOPIC)
        return;
    // The notice carries the quote server whose state changed.
    auto* server = static_cast<CQuoteServer*>(notice->m_data);
    CServerSite site;
    const bool linked = server ? server->GetConnectedSite(site) : CQuoteComm::GetInstance()->GetConnectedSite(site);
    if (!linked) {
        m_announced = false;
        return;
    }
    if (m_announced)
        return;
    // Set before Notify, so a state notice raised while listeners run is not announced again.
    m_announced = true;
    ++m_announcements;
    CAlterRequest::Notify(kLinkTopic, &site);
}
