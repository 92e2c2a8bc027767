/*
 * Runs trade logins from a timer: login and status requests wait in one list, servers sit in
 * another, and the two are matched by account. OnCommitRequest queues a request; OnTimer ticks the
 * servers, then starts a missing server or answers from the state of the one found. Queued
 * requests move only after Create, while a logout is carried out at commit. Answers call delegates
 * that may change both lists, so entries are looked up again afterwards.
 */
#include "engine/TradeComm.h"

#include "engine/AlterRequest.h"
#include "engine/RequestDelegate.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeLogoutRequest.h"
#include "engine/TradeServer.h"
#include "engine/TradeSession.h"
#include "engine/TradeStatusRequest.h"
#include "platform/core/WinApi.h"

#include <algorithm>

const char* const CTradeComm::kKind = "交易通信";

namespace {
const char* const kCurrentAccountTopic = "当前帐号";
}

CTradeComm* CTradeComm::GetInstance()
{
    // Lives until the process ends.
    static CTradeComm* instance = new CTradeComm;
    return instance;
}

CTradeComm::~CTradeComm()
{
    Delete();
}

int CTradeComm::Create()
{
    // With no window, SetTimer ignores the id passed and returns a new one, kept for KillTimer and
    // TimerProc; the test keeps a second Create from starting a second timer.
    if (!m_timer)
        m_timer = SetTimer(nullptr, 0, kTickMs, TimerProc);
    return 1;
}

void CTradeComm::Delete()
{
    if (m_timer)
        KillTimer(nullptr, m_timer);
    m_timer = 0;
    // Each entry leaves the list before its server is deleted, so no lookup can return a server
    // under destruction.
    while (!m_servers.empty()) {
        CTradeServer* server = m_servers.front().server;
        m_servers.pop_front();
        delete server;
    }
    std::list<CTradeRequest*> pending;
    pending.swap(m_pending);
    for (CTradeRequest* request : pending)
        request->Release();
}

int CTradeComm::OnCommitRequest(CRequest* request)
{
    auto* trade = dynamic_cast<CTradeRequest*>(request);
    if (!trade || trade->m_kind != kKind)
        return 0;
    // Queued only: the list takes a reference of its own, given back by Drop or Delete, and the
    // outcome comes from OnTimer.
    if (trade->m_name == CTradeLoginRequest::kName || trade->m_name == CTradeStatusRequest::kName) {
        trade->m_processor = this;
        trade->AddRef();
        m_pending.push_back(trade);
        return 1;
    }
    // Answered inside the commit, with no reference kept; an account without a server gets the
    // same success, as Logout then does nothing.
    if (trade->m_name == CTradeLogoutRequest::kName) {
        Logout(trade->m_account);
        trade->m_errno = 0;
        trade->m_message = "登出成功";
        if (trade->m_delegate)
            trade->m_delegate->OnResponse(trade);
        return 1;
    }
    return 0;
}

void CTradeComm::Drop(CTradeRequest* request)
{
    // A request no longer listed is left alone, so the list's reference is given back only once.
    // The Release may destroy the request: a caller that still needs it must hold its own
    // reference.
    auto it = std::find(m_pending.begin(), m_pending.end(), request);
    if (it == m_pending.end())
        return;
    m_pending.erase(it);
    request->Release();
}

bool CTradeComm::IsPending(CTradeRequest* request) const
{
    return std::find(m_pending.begin(), m_pending.end(), request) != m_pending.end();
}

void CTradeComm::OnCancelRequest(int id)
{
    for (CTradeRequest* request : m_pending) {
        if (request->GetID() == id) {
            if (request->m_name == CTradeLoginRequest::kName)
                Logout(request->m_account);
            Drop(request);
            return;
        }
    }
}

void CTradeComm::OnCancelRequest(CRequestDelegate* delegate)
{
    // One delegate may have several requests waiting; each Drop invalidates the walk, so it starts
    // over until a full pass finds none.
    for (bool found = true; found;) {
        found = false;
        for (CTradeRequest* request : m_pending) {
            if (request->m_delegate == delegate) {
                if (request->m_name == CTradeLoginRequest::kName)
                    Logout(request->m_account);
                Drop(request);
                found = true;
                break;
            }
        }
    }
}

void CTradeComm::Login(const CTradeAccount& account, const std::string& password)
{
    auto* server = new CTradeServer(account);
    m_servers.push_back({account, server, 1});
    server->Login(password);
}

void CTradeComm::Logout(const CTradeAccount& account)
{
    for (auto it = m_servers.begin(); it != m_servers.end(); ++it) {
        if (it->account == account) {
            CTradeServer* server = it->server;
            m_servers.erase(it);
            delete server;
            return;
        }
    }
}

CTradeServer* CTradeComm::FindServer(const CTradeAccount& account) const
{
    for (const CServerIndex& entry : m_servers)
        if (entry.account == account)
            return entry.server;
    return nullptr;
}

CTradeServer* CTradeComm::GetServer(const std::string& serverName) const
{
    for (const CServerIndex& entry : m_servers)
        if (entry.server->ServerName() == serverName)
            return entry.server;
    return nullptr;
}

int CTradeComm::IsLogined(const CTradeAccount& account)
{
    CTradeServer* server = FindServer(account);
    // A server still connecting or closed gives 0 here, though IsInServerList gives 1 for it.
    return server && server->m_state == CServerState::eConnected ? 1 : 0;
}

int CTradeComm::IsInServerList(const CTradeAccount& account)
{
    return FindServer(account) ? 1 : 0;
}

void CTradeComm::SetCurAccount(const CTradeAccount& account)
{
    m_curAccount = account;
    CAlterRequest::Notify(kCurrentAccountTopic, &m_curAccount);
}

void CTradeComm::GetServerState(const CTradeAccount& account, CServerState& state)
{
    if (CTradeServer* server = FindServer(account)) {
        state.m_state = server->m_state;
        state.m_stateText = server->m_stateText;
    }
}

void CTradeComm::GetAccountSite(const CTradeAccount& account, std::vector<CServerSite>& sites)
{
    if (CTradeServer* server = FindServer(account))
        sites = server->Sites();
}

void CTradeComm::GetLoginTradeAccount(std::vector<CTradeAccount>& accounts) const
{
    accounts.clear();
    for (const CServerIndex& entry : m_servers)
        accounts.push_back(entry.account);
}

int CTradeComm::GetTradeConnectedServerSite(const CTradeAccount& account, CServerSite& site)
{
    CTradeServer* server = FindServer(account);
    CTradeSession* session = server ? server->ActiveSession() : nullptr;
    if (!session || session->m_state != CBaseSessionEx::eReady)
        return 0;
    site.m_name = session->m_siteName;
    site.m_address = session->m_siteAddress;
    site.m_port = session->m_sitePort;
    return 1;
}

void CTradeComm::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    // A tick already queued when the timer was killed can still arrive; its id no longer equals
    // m_timer, so it is ignored.
    CTradeComm* self = GetInstance();
    if (id == self->m_timer)
        self->OnTimer();
}

void CTradeComm::OnTimer()
{
    // A server's tick may answer requests whose delegates log accounts out:
    // walk a copy, and skip servers that went meanwhile.
    std::vector<CTradeServer*> servers;
    for (const CServerIndex& entry : m_servers)
        servers.push_back(entry.server);
    for (CTradeServer* server : servers) {
        bool present = std::any_of(m_servers.begin(), m_servers.end(),
                                   [server](const CServerIndex& e) { return e.server == server; });
        if (present)
            server->OnTimer();
    }

    auto it = m_pending.begin();
    while (it != m_pending.end()) {
        CTradeRequest* request = *it;
        // Held through the turn, since Drop or a delegate may give back the last other reference.
        request->AddRef();
        CTradeServer* server = FindServer(request->m_account);
        bool removed = false;
        if (request->m_name == CTradeLoginRequest::kName) {
            auto* login = static_cast<CTradeLoginRequest*>(request);
            // A login spans ticks: the first finds no server and starts one, later ones answer
            // errno 1 while it connects, and the last answers 0 or 2.
            if (!server) {
                Login(request->m_account, login->m_password);
                login->ForgetPassword();
            } else if (server->m_state == CServerState::eConnecting) {
                request->m_errno = 1;
                request->m_message = server->m_stateText;
                if (request->m_delegate)
                    request->m_delegate->OnResponse(request);
            } else if (server->m_state == CServerState::eConnected) {
                request->m_errno = 0;
                request->m_message = "登入成功";
                // Dropped before the answer: a delegate that cancels its requests from OnResponse
                // would otherwise find this login and log out the account just connected.
                Drop(request);
                removed = true;
                if (request->m_delegate)
                    request->m_delegate->OnResponse(request);
            } else {
                request->m_errno = 2;
                request->m_message = server->m_stateText;
                Drop(request);
                removed = true;
                if (request->m_delegate)
                    request->m_delegate->OnResponse(request);
                // Comes after the answer, so the delegate can still read the failed server's
                // state; with the entry gone, a new login starts a fresh server.
                Logout(request->m_account);
            }
        } else if (request->m_name == CTradeStatusRequest::kName && server
                   && server->m_state == CServerState::eClosed) {
            // A status request is answered only once its server is closed; until then, or with no
            // server listed, it stays queued.
            request->m_errno = 1;
            Drop(request);
            removed = true;
            if (request->m_delegate)
                request->m_delegate->OnResponse(request);
        }
        // Asked before the Release, which may destroy the request.
        bool stillThere = IsPending(request);
        request->Release();
        if (removed || !stillThere) {
            it = m_pending.begin(); // the list may have changed: from the first again
            continue;
        }
        // Searched again because a callback may have removed and requeued the request, leaving the
        // old iterator invalid.
        it = std::find(m_pending.begin(), m_pending.end(), request);
        ++it;
    }
}
