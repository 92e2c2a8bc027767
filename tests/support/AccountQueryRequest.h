#pragma once

#include "engine/JsonBody.h"
#include "engine/TradeAccount.h"
#include "engine/TradeRequest.h"
#include "engine/TradeServer.h"

#include <string>

// A trade command carrying the account's login fields and nothing else;
// keeps the answer's text.
class AccountQueryRequest : public CTradeRequest {
public:
    AccountQueryRequest(const CTradeAccount& account, const std::string& word)
    {
        m_account = account;
        m_name = word;
        m_kind = CTradeServer::ServerNameOf(account.m_type);
    }
    void OnRequest() override
    {
        CJsonBody body;
        body.Text("account_id", m_account.m_id).Text("session_id", m_account.GetData("session_id"));
        Request(m_name, body.Str());
    }
    void OnResponse(char* text, int length) override { m_text.assign(text, size_t(length)); }
    std::string m_text;
};
