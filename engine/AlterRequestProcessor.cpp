#include "engine/AlterRequestProcessor.h"

#include "engine/AlterRequest.h"
#include "engine/Request.h"
#include "engine/RequestDelegate.h"

#include <vector>

CAlterRequestProcessor* CAlterRequestProcessor::GetInstance()
{
    static CAlterRequestProcessor instance;
    return &instance;
}

CAlterRequestProcessor::CAlterRequestProcessor() = default;

CAlterRequestProcessor::~CAlterRequestProcessor()
{
    for (Subscription& subscription : m_subscriptions) {
        if (subscription.live)
            subscription.request->Release();
    }
}

bool CAlterRequestProcessor::IsValidate(CRequest* request)
{
    return request->m_kind == ALTER_REQUEST_KIND;
}

int CAlterRequestProcessor::OnCommitRequest(CRequest* request)
{
    if (!request || !IsValidate(request))
        return 0;
    request->AddRef();
    m_subscriptions.push_back({ request, true });
    return 1;
}

void CAlterRequestProcessor::Drop(Subscription& subscription)
{
    // Mark first: the release may destroy the request, whose destructor may
    // come back here.
    subscription.live = false;
    subscription.request->Release();
}

void CAlterRequestProcessor::Sweep()
{
    if (m_walking == 0)
        m_subscriptions.remove_if([](const Subscription& s) { return !s.live; });
}

void CAlterRequestProcessor::OnCancelRequest(int id)
{
    ++m_walking;
    for (Subscription& subscription : m_subscriptions) {
        if (subscription.live && subscription.request->GetID() == id) {
            Drop(subscription);
            break;
        }
    }
    --m_walking;
    Sweep();
}

void CAlterRequestProcessor::OnCancelRequest(CRequestDelegate* delegate)
{
    ++m_walking;
    for (Subscription& subscription : m_subscriptions) {
        if (subscription.live && subscription.request->GetDelegate() == delegate)
            Drop(subscription);
    }
    --m_walking;
    Sweep();
}

int CAlterRequestProcessor::Create()
{
    return 1;
}

void CAlterRequestProcessor::Delete()
{
}

void CAlterRequestProcessor::Notify(const std::string& topic, void* data)
{
    // Entries stay in the list (dead or alive) while any delivery runs, so
    // the snapshot can point at them and see a cancellation made by a hook.
    std::vector<Subscription*> snapshot;
    for (Subscription& subscription : m_subscriptions) {
        if (subscription.live && subscription.request->m_name == topic) {
            subscription.request->AddRef();
            snapshot.push_back(&subscription);
        }
    }

    ++m_walking;
    for (Subscription* subscription : snapshot) {
        CRequest* request = subscription->request;
        if (subscription->live && request->m_delegate) {
            // A request of kind "ALTER" built from another class has no
            // data slot; it is told all the same.
            if (auto* alter = dynamic_cast<CAlterRequest*>(request))
                alter->m_data = data;
            request->m_delegate->OnReply(request);
        }
        request->Release();
    }
    --m_walking;
    Sweep();
}
