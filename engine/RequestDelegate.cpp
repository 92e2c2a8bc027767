/*
 * Offers a delegate's requests to the registered processors in registration order and sends
 * cancels to all of them, as no record is kept of which one accepted.
 */
#include "engine/RequestDelegate.h"

#include "engine/Request.h"
#include "engine/RequestProcessor.h"

CRequestDelegate::~CRequestDelegate()
{
    // Requests still kept by processors point back here through m_delegate.
    CancelAllRequest();
}

int CRequestDelegate::CommitRequest(CRequest* request, CRequestProcessor* processor)
{
    if (!request)
        return 0;
    request->m_delegate = this;
    const int id = request->GetID();
    if (processor) {
        processor->OnCommitRequest(request);
    } else {
        // The registry may change while a processor takes the request, so its
        // length is read again before every offer.
        for (int i = 0; i < CRequestProcessor::GetProcessorCount(); ++i) {
            if (CRequestProcessor::GetProcessor(i)->OnCommitRequest(request))
                break;
        }
    }
    // With no taker, a fresh request's count goes from 1 to 0 here and it is deleted, hence the id
    // copied beforehand.
    request->Release();
    return id;
}

void CRequestDelegate::CancelRequest(int id)
{
    for (int i = 0; i < CRequestProcessor::GetProcessorCount(); ++i)
        CRequestProcessor::GetProcessor(i)->OnCancelRequest(id);
}

void CRequestDelegate::CancelAllRequest()
{
    for (int i = 0; i < CRequestProcessor::GetProcessorCount(); ++i)
        CRequestProcessor::GetProcessor(i)->OnCancelRequest(this);
}

void CRequestDelegate::OnResponse(CRequest*)
{
}

void CRequestDelegate::OnResponseEx(const int&, char*, int)
{
}

void CRequestDelegate::OnReply(CRequest* request)
{
    // A delegate that overrides just OnResponse thus hears replies too.
    OnResponse(request);
}
