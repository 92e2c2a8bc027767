#pragma once

#include "engine/RequestDelegate.h"
#include "engine/RequestProcessor.h"
#include "engine/TradeRequest.h"

#include <algorithm>
#include <string>
#include <vector>

// Keeps the futures requests committed while it lives, unsent, sends them
// and answers them when the test says, as an account's trade server hands answers on:
// the request reads the text, then its delegate hears of it. Without a link
// (`linked` false) a request is answered inside its commit with 801, as the
// trade server answers when its account has no link.
class FakeFuturesServer : public CRequestProcessor {
public:
    ~FakeFuturesServer() override
    {
        for (CTradeRequest* request : pending)
            request->Release();
    }

    int OnCommitRequest(CRequest* request) override
    {
        if (request->m_kind != "期货交易")
            return 0;
        request->AddRef();
        pending.push_back(static_cast<CTradeRequest*>(request));
        ++committed;
        if (!linked)
            Answer(static_cast<CTradeRequest*>(request), CTradeRequest::kNotLoggedInAnswer);
        return 1;
    }
    using CRequestProcessor::OnCancelRequest;
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        Drop([delegate](CTradeRequest* r) { return r->GetDelegate() == delegate; });
    }
    void OnCancelRequest(int id) override
    {
        Drop([id](CTradeRequest* r) { return r->GetID() == id; });
    }
    int Create() override { return 1; }

    // The pending request of that type (a class with a `type` member), newest first; null when none.
    template <class T>
    T* Find(const std::string& type) const
    {
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            if (auto* r = dynamic_cast<T*>(*it); r && r->type == type)
                return r;
        return nullptr;
    }
    template <class T>
    size_t Count() const
    {
        return size_t(std::count_if(pending.begin(), pending.end(),
                                    [](CTradeRequest* r) { return dynamic_cast<T*>(r) != nullptr; }));
    }

    // Answers and drops the request.
    void Answer(CTradeRequest* request, std::string text)
    {
        auto it = std::find(pending.begin(), pending.end(), request);
        if (it == pending.end())
            return;
        pending.erase(it);
        request->_OnResponse(text.data(), int(text.size()));
        if (CRequestDelegate* delegate = request->GetDelegate())
            delegate->OnResponse(request);
        request->Release();
    }
    // A success; an empty body text leaves "body" out.
    static std::string Ok(const std::string& body = "{}")
    {
        if (body.empty())
            return "{\"errno\":0,\"message\":\"\"}";
        return "{\"errno\":0,\"message\":\"\",\"body\":" + body + "}";
    }
    static std::string Error(int errNo, const std::string& message)
    {
        return "{\"errno\":" + std::to_string(errNo) + ",\"message\":\"" + message + "\"}";
    }

    std::vector<CTradeRequest*> pending;
    int committed = 0;
    bool linked = true;

private:
    template <class Pred>
    void Drop(Pred pred)
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (pred(*it)) {
                (*it)->Release();
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
};
