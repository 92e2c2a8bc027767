#pragma once

#include "engine/RequestProcessor.h"
#include "engine/ServerSite.h"
#include "engine/ServerState.h"
#include "engine/TradeAccount.h"

#include "platform/core/Types.h"

#include <list>
#include <string>
#include <vector>

class CTradeRequest;
class CTradeServer;

// The trade connection manager: serves the login, status and logout
// requests, owns one trade server per account asked to log in, remembers the
// account the user interface shows, and drives everything from a 100 ms
// timer. One per process.
class CTradeComm : public CRequestProcessor {
public:
    static const char* const kKind; // "交易通信"
    static constexpr uint32_t kTickMs = 100;

    struct CServerIndex {
        CTradeAccount account;
        CTradeServer* server = nullptr;
        int reserved = 1;
    };

    static CTradeComm* GetInstance();

    // Starts the timer. 1.
    int Create() override;
    // Stops the timer and deletes every trade server.
    void Delete();

    int OnCommitRequest(CRequest* request) override;
    void OnCancelRequest(CRequestDelegate* delegate) override;
    void OnCancelRequest(int id) override;

    void Login(const CTradeAccount& account, const std::string& password);
    void Logout(const CTradeAccount& account);
    int IsLogined(const CTradeAccount& account);
    int IsInServerList(const CTradeAccount& account);
    int GetServerCount() const { return int(m_servers.size()); }

    void GetCurAccount(CTradeAccount& account) const { account = m_curAccount; }
    // Replaces the current account and publishes "当前帐号".
    void SetCurAccount(const CTradeAccount& account);

    void GetServerState(const CTradeAccount& account, CServerState& state);
    void GetAccountSite(const CTradeAccount& account, std::vector<CServerSite>& sites);
    void GetLoginTradeAccount(std::vector<CTradeAccount>& accounts) const;
    int GetTradeConnectedServerSite(const CTradeAccount& account, CServerSite& site);

    // The timer's procedure, and one tick: every server's, then the pending
    // login and status requests.
    static void TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    void OnTimer();

    CTradeServer* FindServer(const CTradeAccount& account) const;

private:
    CTradeComm() = default;
    ~CTradeComm() override;

    CTradeServer* GetServer(const std::string& serverName) const;
    void Drop(CTradeRequest* request);
    bool IsPending(CTradeRequest* request) const;

    std::list<CServerIndex> m_servers;
    std::list<CTradeRequest*> m_pending; // one reference each
    CTradeAccount m_curAccount;
    UINT_PTR m_timer = 0;
};
