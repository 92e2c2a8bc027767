#include "engine/TradeServer.h"

#include "engine/JsonAnswer.h"
#include "engine/JsonBody.h"
#include "engine/MD5_CTX.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/TradeRequest.h"
#include "engine/TradeSession.h"
#include "engine/UserSecret.h"
#include "platform/core/Process.h"
#include "platform/core/WinApi.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

const char* const CTradeServer::kFuturesServer = "期货交易";
const char* const CTradeServer::kStockServer = "股票交易";
const char* const CTradeServer::kAnonymousAccount = "plumb";
const char* const CTradeServer::kAnswerLateText = "应答超时，连接断开";

namespace {

// The state text of a link the server or the socket dropped.
const char* const kLinkDropText = "连接断开";
// The login's command word and the two line feeds before its body.
const char* const kLoginPath = "Login\n\n";

const char kPushHeader[] = "Push\t";
constexpr size_t kPushHeaderLength = sizeof kPushHeader - 1;
// The kind byte follows the header; the payload starts after it.
constexpr size_t kPushPayloadOffset = kPushHeaderLength + 1;
// Answers that mean the server has dropped the session.
const char* const kLinkDropPrefixes[] = {"{\"errno\":\"801\"", "{\"errno\":\"802\"", "{\"errno\":\"838\""};

bool StartsWith(const char* data, uint32_t length, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return length >= n && std::memcmp(data, prefix, n) == 0;
}

// The body bytes of an unfinished packet received so far: it may still be
// the awaited answer once its first byte is in and is neither a push's nor a
// heartbeat echo's (an answer is a JSON object). A length prefix alone tells
// nothing, so it does not count.
bool MayBeAnswer(std::string_view part)
{
    return !part.empty() && part.front() != kPushHeader[0] && !CTradeSession::BeginsLikeHeartbeatEcho(part);
}

const char* PushKey(int kind)
{
    switch (kind) {
    case 1: return "push_money";
    case 2: return "push_order";
    case 3: return "push_match";
    case 4: return "push_warn";
    case 5: return "push_account";
    case 7: return "push_condloss";
    case 8: return "push_addcond";
    case 9: return "push_addloss";
    default: return nullptr;
    }
}

// Releases a request once the callbacks that use it are done.
struct Hold {
    explicit Hold(CRequest* r) : request(r) { request->AddRef(); }
    ~Hold() { request->Release(); }
    CRequest* request;
};

} // namespace

CTradeServer::CTradeServer(const CTradeAccount& account)
    : m_account(account)
    , m_serverName(ServerNameOf(account.m_type))
{
    m_state = eConnecting;
}

CTradeServer::~CTradeServer()
{
    *m_alive = false;
    Close();
    // Whatever is still queued is answered, whatever the state.
    std::list<CTradeRequest*> queue;
    queue.swap(m_queue);
    for (CTradeRequest* request : queue) {
        AnswerNotLoggedIn(request); // nothing is on the wire here any more
        request->Release();
    }
    for (CTradeRequest* listener : m_listeners)
        listener->Release();
    m_listeners.clear();
    CUserSecret::Wipe(m_loginPassword);
}

std::string CTradeServer::ServerNameOf(int accountType)
{
    return accountType == 2 || accountType == 5 ? kStockServer : kFuturesServer;
}

std::string CTradeServer::SiteSectionOf(int accountType)
{
    if (accountType == 1 || accountType == 4)
        return CServerSetting::kCfdSection;
    if (accountType == 2 || accountType == 5)
        return CServerSetting::kStockSection;
    return CServerSetting::kFuturesSection;
}

std::string CTradeServer::LoginPassword(int accountType, const std::string& password)
{
    if (accountType >= 4 && accountType <= 6)
        return MD5_CTX::HexDigest(password);
    return password;
}

std::string CTradeServer::LoginText(const CTradeAccount& account, const std::string& password,
                                    const std::string& mac)
{
    std::string prefix = CTradeRequest::PathPrefix(account.m_type);
    if (prefix.empty())
        return std::string();
    CJsonBody body;
    body.Secret()
        .Text("account_id", account.m_id)
        .Text("account_pwd", password)
        .Text("account_mac", mac)
        .Text("client_type", "0");
    std::string json = body.Str();
    std::string text;
    text.reserve(prefix.size() + std::strlen(kLoginPath) + json.size());
    text.append(prefix).append(kLoginPath).append(json);
    CUserSecret::Wipe(json);
    return text;
}

std::string CTradeServer::HeartbeatText(const CTradeAccount& account)
{
    std::string prefix = CTradeRequest::PathPrefix(account.m_type);
    if (prefix.empty())
        return std::string();
    CJsonBody body;
    body.Text("account_id", account.m_id).Text("session_id", account.GetData("session_id"), " ");
    return prefix + "plus\n\n" + body.Str();
}

void CTradeServer::AnswerNotLoggedIn(CTradeRequest* request, bool onWire)
{
    std::string answer = CTradeRequest::kNotLoggedInAnswer;
    request->_OnResponse(answer.data(), int(answer.size()));
    if (request->m_changesOrders) {
        // The word names the order: several may be told at one loss.
        request->m_message = onWire ? CTradeRequest::kOrderUnknown : CTradeRequest::kOrderNotSent;
        const std::string name = request->Describe();
        if (!name.empty())
            request->m_message += "：" + name;
    }
    if (request->m_delegate)
        request->m_delegate->OnResponse(request);
}

std::list<CTradeRequest*> CTradeServer::StopRun(CTradeRequest& refused)
{
    std::list<CTradeRequest*> stopped;
    if (refused.m_run == 0 || refused.m_errno == 0)
        return stopped;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if ((*it)->m_run == refused.m_run && (*it)->GetID() != m_outstandingId) {
            stopped.push_back(*it);
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    if (!stopped.empty()) {
        refused.m_message += std::string("\r\n") + CTradeRequest::kNotSentHead;
        for (CTradeRequest* request : stopped) {
            request->m_errno = CTradeRequest::kRunStopped;
            request->m_message = CTradeRequest::kRunStoppedText;
            refused.m_message += "\r\n" + request->Describe();
        }
    }
    return stopped;
}

bool CTradeServer::AnswerStopped(std::list<CTradeRequest*>& stopped)
{
    std::weak_ptr<bool> alive = m_alive;
    while (!stopped.empty()) {
        CTradeRequest* request = stopped.front();
        stopped.pop_front();
        if (request->m_delegate && !alive.expired())
            request->m_delegate->OnResponse(request);
        request->Release();
    }
    return !alive.expired();
}

int CTradeServer::OnCommitRequest(CRequest* request)
{
    auto* trade = dynamic_cast<CTradeRequest*>(request);
    if (!trade || trade->m_kind != m_serverName || !(trade->m_account == m_account))
        return 0;
    if (!m_active || m_state == eClosed) {
        AnswerNotLoggedIn(trade);
        return 1;
    }
    std::list<CTradeRequest*>& list = trade->m_oneShot ? m_queue : m_listeners;
    // A newer query of the same name replaces the older of the same window,
    // the one on the wire included (its answer is still read off the wire,
    // and dropped). Another window's query stays and is answered. Orders,
    // cancels and amends are never replaced: each waits its turn and hears
    // its own answer.
    for (auto it = list.begin(); it != list.end() && !trade->IsConfirmed();) {
        if ((*it)->m_name == trade->m_name && !(*it)->IsConfirmed()
            && (!trade->m_oneShot || (*it)->m_delegate == trade->m_delegate)) {
            CTradeRequest* old = *it;
            it = list.erase(it);
            old->Release();
        } else {
            ++it;
        }
    }
    trade->AddRef();
    list.push_back(trade);
    SendNext();
    return 1;
}

void CTradeServer::SetKeeper(CRequestDelegate* keeper)
{
    m_keeper = keeper;
}

void CTradeServer::OnCancelRequest(CRequestDelegate* delegate)
{
    if (delegate == m_keeper)
        m_keeper = nullptr;
    for (std::list<CTradeRequest*>* list : {&m_queue, &m_listeners}) {
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->m_delegate != delegate) {
                ++it;
            } else if ((*it)->IsConfirmed()) {
                // A window that goes (a page rebuilt) takes its queries
                // with it, never what the trader confirmed: it still goes
                // out in its turn, and the account's keeper hears its
                // answer in the window's place.
                (*it)->m_delegate = m_keeper;
                ++it;
            } else {
                CTradeRequest* request = *it;
                it = list->erase(it);
                request->Release();
            }
        }
    }
}

void CTradeServer::OnCancelRequest(int id)
{
    for (std::list<CTradeRequest*>* list : {&m_queue, &m_listeners}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->GetID() == id) {
                CTradeRequest* request = *it;
                if (request->IsConfirmed()) {
                    // Confirmed: it still goes; only its window stops hearing.
                    request->m_delegate = request->m_delegate == m_keeper ? nullptr : m_keeper;
                    return;
                }
                list->erase(it);
                request->Release();
                return;
            }
        }
    }
}

void CTradeServer::DeleteSessions()
{
    delete m_active;
    m_active = nullptr;
    for (CTradeSession* session : m_candidates)
        delete session;
    m_candidates.clear();
}

void CTradeServer::Close()
{
    int before = m_state;
    DeleteSessions();
    m_state = eClosed;
    m_stateText = "关闭连接";
    if (before == eConnected)
        OnDisconnect();
}

void CTradeServer::Login(const std::string& password)
{
    std::weak_ptr<bool> alive = m_alive;
    Close();
    if (alive.expired())
        return;
    CUserSecret::Wipe(m_loginPassword);
    m_loginPassword = LoginPassword(m_account.m_type, password);
    m_loggedIn = false;
    m_outstandingId = 0;
    m_state = eConnecting;
    m_connecting = true;
    m_sites.clear();

    CServerSetting setting;
    setting.Read(SiteSectionOf(m_account.m_type));
    if (m_account.m_id != kAnonymousAccount && setting.m_manualConnect) {
        CServerSite site;
        if (setting.GetDefaultSite(site))
            m_sites.push_back(site);
    } else {
        m_sites = setting.m_sites;
    }
    m_proxy.Read();

    for (const CServerSite& site : m_sites) {
        auto* session = new CTradeSession(this);
        session->m_connectStart = GetTickCount();
        if (session->ConnectSite(site, &m_proxy))
            m_candidates.push_back(session);
        else
            delete session;
    }
}

void CTradeServer::OnSessionConnected(CTradeSession* session)
{
    for (CServerSite& site : m_sites) {
        if (site.m_name == session->m_siteName && site.m_address == session->m_siteAddress
            && site.m_port == session->m_sitePort) {
            site.m_connectTime = session->m_latency;
            break;
        }
    }
}

void CTradeServer::OnTimer()
{
    switch (m_state) {
    case eConnecting: {
        if (!m_connecting) {
            // The login is sent: a link that closes before its answer comes,
            // or an answer that stops coming, ends the login.
            if (!m_active || m_active->m_state != CBaseSessionEx::eReady)
                FailLogin(kLinkDropText);
            else if (AnswerOverdue())
                FailLogin(kAnswerLateText);
            return;
        }
        CTradeSession* best = nullptr;
        bool waiting = false;
        for (CTradeSession* session : m_candidates) {
            if (session->m_state == CBaseSessionEx::eReady) {
                if (!best || session->m_latency < best->m_latency)
                    best = session;
            } else if (session->m_state != CBaseSessionEx::eClosed) {
                waiting = true;
            }
        }
        if (best) {
            m_connecting = false;
            m_candidates.remove(best);
            m_active = best;
            for (CTradeSession* session : m_candidates)
                delete session;
            m_candidates.clear();
            SendLogin();
        } else if (!waiting) {
            DeleteSessions();
            FailLogin("连接失败");
        }
        return;
    }
    case eConnected:
        if (!m_active || m_active->m_state != CBaseSessionEx::eReady) {
            LoseLink(kLinkDropText);
        } else if (AnswerOverdue()) {
            CloseActive();
            LoseLink(kAnswerLateText);
        } else if (m_active->PendingBytes() == 0 && GetTickCount() - m_active->m_lastWriteTick > kHeartbeatIdleMs) {
            Send(HeartbeatText(m_account));
        }
        return;
    default:
        DeleteSessions();
        return;
    }
}

void CTradeServer::SendLogin()
{
    std::string text = LoginText(m_account, m_loginPassword, core::process::MacAddress());
    CUserSecret::Wipe(m_loginPassword);
    if (!text.empty())
        Send(text);
    StartAnswerWait();
    CUserSecret::Wipe(text);
}

bool CTradeServer::Send(const std::string& text)
{
    if (!m_active)
        return false;
    m_active->SendPacket(text.data(), int(text.size()));
    return true;
}

void CTradeServer::OnSessionPacket(CTradeSession* session, const char* data, uint32_t length)
{
    if (session != m_active)
        return;
    if (!m_loggedIn) {
        // Only a login in progress takes an answer as its own: after a link
        // drop, a late answer to a request that was in flight would revive
        // the link without a session.
        if (m_state == eConnecting)
            HandleLoginAnswer(data, length);
        return;
    }
    if (StartsWith(data, length, kPushHeader)) {
        HandlePush(data, length);
        return;
    }
    for (const char* prefix : kLinkDropPrefixes) {
        if (StartsWith(data, length, prefix)) {
            LoseLink(kLinkDropText);
            return;
        }
    }
    HandleAnswer(data, length);
}

void CTradeServer::HandleLoginAnswer(const char* data, uint32_t length)
{
    CJsonAnswer answer;
    if (!answer.Parse(data, length) || !answer.Root().IsObject()) {
        FailLogin("登入失败");
        return;
    }
    // Members of the login answer are texts; anything else reads as missing.
    auto text = [](const CJsonNode& node) { return node.IsString() ? node.Text() : std::string(); };
    if (text(answer["errno"]) != "0") {
        FailLogin(text(answer["message"]));
        return;
    }
    const CJsonNode body = answer["body"];
    std::vector<const char*> members = {"session_id"};
    switch (int(m_account.m_type)) {
    case 2:
        members.insert(members.end(), {"login_status", "quote_type", "account_type", "client_name",
                                       "client_mac", "last_login", "telephone"});
        break;
    case 4:
    case 6: members.insert(members.end(), {"client_name", "last_login"}); break;
    case 5: members.insert(members.end(), {"account_type", "client_name", "last_login"}); break;
    default: break;
    }
    for (const char* name : members)
        m_account.SetData(name, text(body[name]));
    m_state = eConnected;
    m_stateText = "登入成功";
    OnConnectResult(0);
    SendNext();
}

void CTradeServer::FailLogin(const std::string& text)
{
    m_stateText = text;
    m_state = eClosed;
    m_connecting = false;
    CloseActive();
    CUserSecret::Wipe(m_loginPassword);
    std::weak_ptr<bool> alive = m_alive;
    OnConnectResult(1);
    if (!alive.expired())
        AnswerQueuedNotLoggedIn();
}

void CTradeServer::LoseLink(const char* stateText)
{
    m_state = eClosed;
    m_stateText = stateText;
    OnDisconnect();
}

void CTradeServer::CloseActive()
{
    if (m_active) {
        m_active->Close();
        m_active->m_state = CBaseSessionEx::eClosed;
    }
}

void CTradeServer::StartAnswerWait()
{
    m_answerWaitSince = GetTickCount();
    m_partTickAtSend = m_active ? m_active->m_partPacketTick : 0;
    m_requestEnd = m_active ? m_active->QueuedBytes() : 0;
    m_requestOut = !m_active || m_active->WrittenBytes() >= m_requestEnd;
}

bool CTradeServer::AwaitingAnswer() const
{
    const bool loginSent = m_state == eConnecting && !m_connecting;
    return m_outstandingId != 0 || loginSent;
}

void CTradeServer::OnSessionWritten(CTradeSession* session)
{
    if (session != m_active || m_requestOut || !AwaitingAnswer())
        return;
    // The link takes bytes: the wait counts from here, and from the moment
    // the request's last byte went, once it has.
    m_answerWaitSince = GetTickCount();
    m_partTickAtSend = session->m_partPacketTick;
    if (session->WrittenBytes() < m_requestEnd)
        return;
    m_requestOut = true;
}

bool CTradeServer::AnswerOverdue() const
{
    if (!AwaitingAnswer() || !m_active)
        return false;
    // Bytes of an unfinished packet that may be the answer restart the
    // wait; those of a push or an echo, which its first body byte shows, and
    // a length prefix still alone do not, and a packet that ends as a push
    // no longer counts once it is whole.
    // Ticks are compared for change only, so the clock's wrap cannot fake a
    // wait.
    const uint32_t partTick = m_active->m_partPacketTick;
    const bool answerComing = m_requestOut && m_active->InPacket() && MayBeAnswer(m_active->PartBody())
        && partTick != m_partTickAtSend;
    const uint32_t since = answerComing ? partTick : m_answerWaitSince;
    return GetTickCount() - since >= kAnswerWaitMs;
}

void CTradeServer::HandlePush(const char* data, uint32_t length)
{
    if (length < kPushPayloadOffset)
        return; // shorter than its header
    int kind = static_cast<signed char>(data[kPushHeaderLength]);
    const char* payload = data + kPushPayloadOffset;
    int payloadLength = int(length - kPushPayloadOffset);
    if (!m_listeners.empty()) {
        CTradeRequest* listener = m_listeners.front();
        Hold hold(listener);
        if (listener->m_delegate) {
            std::string copy(payload, size_t(payloadLength));
            listener->m_delegate->OnResponseEx(kind, copy.data(), payloadLength);
        }
        return;
    }
    if (const char* key = PushKey(kind))
        m_account.SetFData(key, std::string(payload, size_t(payloadLength)));
}

void CTradeServer::HandleAnswer(const char* data, uint32_t length)
{
    std::weak_ptr<bool> alive = m_alive;
    const int id = m_outstandingId;
    CTradeRequest* request = nullptr;
    for (auto it = m_queue.begin(); id != 0 && it != m_queue.end(); ++it) {
        if ((*it)->GetID() == id) {
            // Out of the queue before anyone hears of it, so nothing the
            // delegate does (a logout among them) answers it a second time.
            request = *it;
            m_queue.erase(it);
            break;
        }
    }
    m_outstandingId = 0;
    if (request) {
        std::string text(data, length);
        request->_OnResponse(text.data(), int(length));
        // A refusal ends its run: the rest is named to the trader with it.
        std::list<CTradeRequest*> stopped = StopRun(*request);
        if (request->m_delegate)
            request->m_delegate->OnResponse(request);
        request->Release();
        if (!AnswerStopped(stopped) || alive.expired())
            return;
    }
    SendNext();
}

void CTradeServer::SendNext()
{
    std::weak_ptr<bool> alive = m_alive;
    while (m_loggedIn && m_outstandingId == 0 && !m_queue.empty() && m_active) {
        CTradeRequest* request = m_queue.front();
        const int id = request->GetID();
        m_outstandingId = id;
        request->m_processor = this;
        request->m_sent = false;
        Hold hold(request);
        request->OnRequest();
        if (alive.expired() || m_outstandingId != id)
            return;
        if (request->m_sent) {
            StartAnswerWait();
            return;
        }
        // Nothing went out, so no answer will come: answer it now, out of
        // the queue first, and go on with the next one.
        m_outstandingId = 0;
        auto it = std::find(m_queue.begin(), m_queue.end(), request);
        if (it == m_queue.end())
            continue; // replaced meanwhile; its reference is gone with it
        m_queue.erase(it);
        if (request->m_errno == 0)
            request->m_errno = -1;
        std::list<CTradeRequest*> stopped = StopRun(*request);
        if (request->m_delegate)
            request->m_delegate->OnResponse(request);
        request->Release();
        if (!AnswerStopped(stopped) || alive.expired())
            return;
    }
}

void CTradeServer::OnConnectResult(int failed)
{
    if (!failed)
        m_loggedIn = true;
}

void CTradeServer::OnDisconnect()
{
    m_loggedIn = false;
    std::weak_ptr<bool> alive = m_alive;
    if (!AnswerQueuedNotLoggedIn())
        return;
    std::list<CTradeRequest*> listeners;
    listeners.swap(m_listeners);
    for (CTradeRequest* listener : listeners)
        listener->Release();
}

bool CTradeServer::AnswerQueuedNotLoggedIn()
{
    std::weak_ptr<bool> alive = m_alive;
    std::list<CTradeRequest*> queue;
    queue.swap(m_queue);
    const int onWire = std::exchange(m_outstandingId, 0);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        AnswerNotLoggedIn(*it, (*it)->GetID() == onWire);
        (*it)->Release();
        if (alive.expired()) {
            for (auto rest = std::next(it); rest != queue.end(); ++rest)
                (*rest)->Release();
            return false;
        }
    }
    return true;
}
