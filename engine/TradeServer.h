#pragma once

#include "engine/Proxy.h"
#include "engine/RequestProcessor.h"
#include "engine/ServerSite.h"
#include "engine/ServerState.h"
#include "engine/TradeAccount.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CTradeRequest;
class CTradeSession;

// The link of one account to its trade servers: races a session to every site
// of the account's server family, logs in on the fastest, keeps the link alive
// with heartbeats, sends queued requests one at a time and routes answers and
// pushes. A request processor whose kind is the server name.
//
// Every request it took is answered: with the server's answer, or with errno
// 801 "没有登录交易服务器！" when there is no link, the login failed, the link
// dropped or the server goes away (an order, a cancel or an amend is told
// whether it went, by name: CTradeRequest::kOrderNotSent, kOrderUnknown). A
// newer query of a window replaces its older one of the same name; what the
// trader confirmed is never replaced, nor dropped when its window goes: the
// account's keeper hears its answer then. A refusal ends its run (m_run):
// the rest of the run is not sent, and the refusal names it. Requests wait
// until the login is accepted.
// An answer that stops coming loses the link (kAnswerWaitMs), the login's
// ends the login, so no request waits behind it for ever.
class CTradeServer : public CRequestProcessor, public CServerState {
public:
    static const char* const kFuturesServer; // "期货交易"
    static const char* const kStockServer;   // "股票交易", account types 2 and 5
    // Nothing written to the link for this long (and nothing waiting to
    // be): a heartbeat goes out.
    static constexpr uint32_t kHeartbeatIdleMs = 25000;
    // A request on the wire whose answer sends no byte for this long: the
    // link is lost and handled as a dropped one. A server that lost the
    // request never answers it, and the account's queue waits behind it.
    // It counts from the moment the socket took the request's last byte
    // (while the request goes out, from the last bytes the socket took).
    // Bytes of an unfinished packet that may be the answer restart it; a
    // push's or a heartbeat echo's never do, whole or in part. It is longer
    // than the heartbeat's idle time, so a quiet link has been tried first.
    static constexpr uint32_t kAnswerWaitMs = 30000;
    // The state text of a link lost that way.
    static const char* const kAnswerLateText; // "应答超时，连接断开"
    // The anonymous account connects to every site even with manual connection.
    static const char* const kAnonymousAccount;

    explicit CTradeServer(const CTradeAccount& account);
    ~CTradeServer() override;

    int OnCommitRequest(CRequest* request) override;
    void OnCancelRequest(CRequestDelegate* delegate) override;
    void OnCancelRequest(int id) override;
    int Create() override { return 1; }

    // What lives as long as the account's link (its view) and hears the
    // answers of confirmed requests whose window has gone, the word of a
    // lost link among them. Null: nobody; cancelling the keeper's requests
    // (its end) unsets it.
    void SetKeeper(CRequestDelegate* keeper);
    CRequestDelegate* Keeper() const { return m_keeper; }

    virtual void OnConnectResult(int failed);
    virtual void OnDisconnect();

    // Starts a login: closes what is there, reads the sites and the proxy,
    // and races a session to each site. The password is kept (as it will be
    // sent) only until the login text has gone out.
    void Login(const std::string& password);
    // The 100 ms tick of the trade manager.
    void OnTimer();

    // From the sessions.
    void OnSessionConnected(CTradeSession* session);
    void OnSessionPacket(CTradeSession* session, const char* data, uint32_t length);
    // The session's socket took bytes of its send queue.
    void OnSessionWritten(CTradeSession* session);

    // Queues a message (path, two line feeds, body) on the active session.
    bool Send(const std::string& text);

    static std::string ServerNameOf(int accountType);
    static std::string SiteSectionOf(int accountType);
    // The login password as sent: the MD5 of the password in lower-case hex
    // for types 4-6, else the password itself.
    static std::string LoginPassword(int accountType, const std::string& password);
    // The login and heartbeat messages; empty for a type outside 1-9.
    static std::string LoginText(const CTradeAccount& account, const std::string& password,
                                 const std::string& mac);
    static std::string HeartbeatText(const CTradeAccount& account);

    const CTradeAccount& Account() const { return m_account; }
    const std::string& ServerName() const { return m_serverName; }
    const std::vector<CServerSite>& Sites() const { return m_sites; }
    CTradeSession* ActiveSession() const { return m_active; }
    bool LoggedIn() const { return m_loggedIn; }
    size_t QueuedCount() const { return m_queue.size(); }
    size_t ListenerCount() const { return m_listeners.size(); }

private:
    void Close();
    void DeleteSessions();
    void SendLogin();
    void SendNext();
    void HandleLoginAnswer(const char* data, uint32_t length);
    void HandlePush(const char* data, uint32_t length);
    void HandleAnswer(const char* data, uint32_t length);
    void FailLogin(const std::string& text);
    // The link is gone: closed, with `stateText` for the trader, and every
    // request it held answered (OnDisconnect).
    void LoseLink(const char* stateText);
    // Closes the active session's socket: nothing more comes in on it.
    void CloseActive();
    // A request (or the login) was just queued on the link: its answer is
    // awaited once the socket has taken it.
    void StartAnswerWait();
    // A request or the login was sent and its answer has not come.
    bool AwaitingAnswer() const;
    // The request on the wire, or the login, has waited kAnswerWaitMs for a
    // byte of its answer.
    bool AnswerOverdue() const;
    // Answers every queued request with 801 and drops them; an order, a
    // cancel or an amend is told whether it went (the one on the wire, if
    // any, may have). False when the server went away meanwhile.
    bool AnswerQueuedNotLoggedIn();
    // 801 for the request; an order, a cancel or an amend is told it was
    // not sent, or, `onWire`, that its result is unknown.
    static void AnswerNotLoggedIn(CTradeRequest* request, bool onWire = false);
    // A refused request of a run: the rest of the run still queued, taken
    // out, set kRunStopped and named in the refusal's message.
    std::list<CTradeRequest*> StopRun(CTradeRequest& refused);
    // Tells them and drops them; false when the server went away meanwhile.
    bool AnswerStopped(std::list<CTradeRequest*>& stopped);

    CTradeAccount m_account;
    std::string m_serverName;
    std::string m_loginPassword;
    std::vector<CServerSite> m_sites;
    CProxy m_proxy;
    bool m_loggedIn = false;
    int m_outstandingId = 0;
    // When the outstanding request or the login went on the wire (while it
    // goes out: when the socket last took bytes).
    uint32_t m_answerWaitSince = 0;
    uint32_t m_partTickAtSend = 0; // the session's m_partPacketTick then
    uint64_t m_requestEnd = 0;     // the session's QueuedBytes() with it queued
    bool m_requestOut = false;     // the socket has taken all of it
    std::list<CTradeRequest*> m_queue;     // one reference each
    std::list<CTradeRequest*> m_listeners; // one reference each
    CRequestDelegate* m_keeper = nullptr;  // not owned
    bool m_connecting = false;
    std::list<CTradeSession*> m_candidates;
    CTradeSession* m_active = nullptr;
    // Cleared on destruction: callbacks into delegates may log the account
    // out, which deletes this server under its own feet.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
