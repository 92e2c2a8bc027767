#pragma once

#include "engine/Proxy.h"
#include "engine/ServerSite.h"
#include "engine/TradeRequest.h"

#include <string>
#include <vector>

// Asks the trade manager to log an account in; answered every tick while
// the login is under way (errno 1 and the state text), then once with the
// outcome (0 "登入成功", or 2 and the reason).
class CTradeLoginRequest : public CTradeRequest {
public:
    static const char* const kName; // "交易登入"

    CTradeLoginRequest();
    ~CTradeLoginRequest() override;

    // Wipes the password; the manager calls it once the login has it.
    void ForgetPassword();

    CProxy m_proxy;
    std::vector<CServerSite> m_sites;
    std::string m_password; // as the user typed it; never logged or shown
    std::string m_text;
};
