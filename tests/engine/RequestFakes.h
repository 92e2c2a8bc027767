#pragma once

// Small stand-ins for the request tests: a request that reports its
// destruction, and a processor that keeps what it accepts the way the
// system's processors do (one reference per kept request).

#include "engine/Request.h"
#include "engine/RequestDelegate.h"
#include "engine/RequestProcessor.h"

#include <algorithm>
#include <string>
#include <vector>

class TracedRequest : public CRequest {
public:
    TracedRequest(const std::string& kind, int* destroyed)
        : m_destroyed(destroyed)
    {
        m_kind = kind;
    }
    ~TracedRequest() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

private:
    int* m_destroyed;
};

class KeepingProcessor : public CRequestProcessor {
public:
    explicit KeepingProcessor(std::string kind)
        : m_servedKind(std::move(kind))
    {
    }
    ~KeepingProcessor() override
    {
        for (CRequest* request : m_kept)
            request->Release();
    }

    int OnCommitRequest(CRequest* request) override
    {
        ++m_offers;
        if (request->m_kind != m_servedKind)
            return 0;
        request->AddRef();
        m_kept.push_back(request);
        return 1;
    }
    void OnCancelRequest(int id) override
    {
        auto it = std::find_if(m_kept.begin(), m_kept.end(), [id](CRequest* r) { return r->GetID() == id; });
        if (it == m_kept.end())
            return;
        CRequest* request = *it;
        m_kept.erase(it);
        request->Release();
    }
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        std::vector<CRequest*> dropped;
        std::erase_if(m_kept, [&](CRequest* r) {
            if (r->GetDelegate() != delegate)
                return false;
            dropped.push_back(r);
            return true;
        });
        for (CRequest* request : dropped)
            request->Release();
    }
    int Create() override { return 1; }

    bool Keeps(int id) const
    {
        return std::any_of(m_kept.begin(), m_kept.end(), [id](CRequest* r) { return r->GetID() == id; });
    }

    std::string m_servedKind;
    std::vector<CRequest*> m_kept;
    int m_offers = 0;
};

// The registry is process-wide and may already hold processors of other
// tests; positions are therefore compared, not absolute indexes.
inline int RegistryIndexOf(const CRequestProcessor* processor)
{
    for (int i = 0; i < CRequestProcessor::GetProcessorCount(); ++i) {
        if (CRequestProcessor::GetProcessor(i) == processor)
            return i;
    }
    return -1;
}
