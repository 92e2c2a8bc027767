/*
 * Plays the server side of a text trade protocol for tests: it splits each packet into path and
 * body, keeps a session per connection and notes protocol deviations as errors. OnPacket records
 * and classifies a packet, then hands it to the login, heartbeat or request handler. A request's
 * answer is picked by ChooseAnswer and leaves through SendAnswer, either directly or when a test
 * releases it, with a book's pushes behind it. Test-facing methods change this state under
 * m_mutex; helpers such as BookOf, Push and SendAnswer do not lock and count on the caller holding
 * it.
 */
#include "tests/peers/TestTradeServer.h"

#include "tests/peers/PeerJson.h"

#include <algorithm>

namespace peers {

namespace {
// Longest first, so that "DMR/Sub/" wins over "DMR/".
const char* const kPrefixes[] = {"DPR/Monitor/", "DXR/Monitor/", "DMR/Monitor/", "DPR/Sub/", "DXR/Sub/",
                                 "DMR/Sub/",     "DPR/",         "DXR/",         "DMR/"};
// OnPacket skips exactly two bytes after the path, so its cut + 2 must change together with this
// text.
const char kSeparator[] = "\n\n";
const char kPushHead[] = "Push\t";
// A bare word, not JSON, unlike the answers to logins and requests.
const char kHeartbeatEcho[] = "plus";
// The login body's members, in the order a client sends them.
const std::vector<std::string> kLoginMembers = {"account_id", "account_pwd", "account_mac", "client_type"};
// Compared as a whole with the parsed keys, so a missing or extra member is noted as an error.
const std::vector<std::string> kHeartbeatMembers = {"account_id", "session_id"};
// Added to a counter that starts at 1, so the first login gets "S100001" and the next "S100002".
constexpr int kFirstSession = 100000;

// Builds one member without braces or commas, which the caller supplies. Only the value passes
// through Quote; the key goes in as it is, so it must need no escaping.
std::string Member(const char* key, const std::string& value)
{
    return "\"" + std::string(key) + "\":" + PeerJson::Quote(value);
}
} // namespace

// "王誠": the GBK bytes CD F5 D5 5C.
const std::string TestTradeServer::kNameWithTrail5C = "\xCD\xF5\xD5\x5C";

TestTradeServer::TestTradeServer() : m_refusal("账号或密码错误"), m_clientName("测试客户") {}

// Stopping here, and not in the base destructor, matters: by the time that one runs, the sessions,
// books and queues the packet handlers use are already destroyed.
TestTradeServer::~TestTradeServer()
{
    Stop();
}

void TestTradeServer::SetLoginMode(LoginMode mode)
{
    std::lock_guard lock(m_mutex);
    m_loginMode = mode;
}

void TestTradeServer::SetRefusalMessage(const std::string& gbk)
{
    std::lock_guard lock(m_mutex);
    m_refusal = gbk;
}

void TestTradeServer::SetLoginDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_loginDelayMs = ms;
}

void TestTradeServer::AddAccount(const std::string& id, const std::string& passwordAsSent)
{
    std::lock_guard lock(m_mutex);
    m_accounts[id] = passwordAsSent;
}

void TestTradeServer::SetClientName(const std::string& gbk)
{
    std::lock_guard lock(m_mutex);
    m_clientName = gbk;
}

void TestTradeServer::SetAnswerHeartbeats(bool answer)
{
    std::lock_guard lock(m_mutex);
    m_answerHeartbeats = answer;
}

void TestTradeServer::SetLoginAnswerText(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_loginAnswerText = text;
}

// The book must not be null, since its prefix is read at once. Replacing a book destroys the
// earlier one, so a pointer from BookOf must not be kept beyond the lock.
void TestTradeServer::AddBook(std::unique_ptr<TradeBook> book)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_books, [&](const auto& b) { return b->Prefix() == book->Prefix(); });
    m_books.push_back(std::move(book));
}

// Both prefix and account must match, so the same account id under another prefix is a different
// account. Null means no book knows it, and the callers then fall back to the plain account table
// or the echoed answer.
TradeBook* TestTradeServer::BookOf(const std::string& prefix, const std::string& account) const
{
    for (const auto& b : m_books)
        if (b->Prefix() == prefix && b->HasAccount(account))
            return b.get();
    return nullptr;
}

// Queued by command word alone, without the prefix, so the text serves whichever account type asks
// next. Each text is used once; with two queued and a standing answer set, the third request gets
// the standing one.
void TestTradeServer::QueueAnswer(const std::string& word, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_queued[word].push_back(text);
}

void TestTradeServer::SetAnswer(const std::string& word, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_standing[word] = text;
}

// Applies to answers that go out directly, and to the book pushes that follow them; released
// answers leave with no delay.
void TestTradeServer::SetAnswerDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_answerDelayMs = ms;
}

// Turning this off affects later requests only. Answers already held still need ReleaseAnswer().
void TestTradeServer::SetHoldAnswers(bool hold)
{
    std::lock_guard lock(m_mutex);
    m_hold = hold;
}

// The text was chosen when the request came, so a book has already carried out the command; only
// its answer and pushes were waiting. Returns false when nothing is held.
bool TestTradeServer::ReleaseAnswer()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_held.empty())
            return false;
        Held h = m_held.front();
        m_held.pop_front();
        SendAnswer(h.connection, h.text, 0, h.pushes);
    }
    Wake();
    return true;
}

int TestTradeServer::HeldCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_held.size());
}

const char* const TestTradeServer::kEveryWord = "*";

// Turning a word off does not answer the requests already waiting. kEveryWord is an entry of its
// own, so removing it leaves words that were added singly in force.
void TestTradeServer::HoldBack(const std::string& word, bool on)
{
    std::lock_guard lock(m_mutex);
    if (on)
        m_holdBackWords.insert(word);
    else
        m_holdBackWords.erase(word);
}

// Unlike ReleaseAnswer(), this chooses the answer now, so a book first sees the request here and
// works from its current state. An answer released this way skips SetHoldAnswers() and goes
// straight out.
bool TestTradeServer::ReleaseHeldBack()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_heldBack.empty())
            return false;
        HeldBack h = m_heldBack.front();
        m_heldBack.pop_front();
        auto session = m_sessions.find(h.connection);
        if (session == m_sessions.end())
            return false;
        std::vector<TradeBook::Push> pushes;
        std::string text = ChooseAnswer(session->second, h.request, pushes);
        SendAnswer(h.connection, text, 0, pushes);
    }
    Wake();
    return true;
}

int TestTradeServer::HeldBackCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_heldBack.size());
}

void TestTradeServer::SetMalformedAnswers(bool on)
{
    std::lock_guard lock(m_mutex);
    m_malformed = on;
}

// The code is kept until one request's answer is chosen, then cleared. Zero stands for no drop, so
// passing 0 cancels a pending one.
void TestTradeServer::AnswerNextWithLinkDrop(int code)
{
    std::lock_guard lock(m_mutex);
    m_linkDropNext = code;
}

void TestTradeServer::SendLinkDrop(int code)
{
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [connection, session] : m_sessions)
            if (session.loggedIn)
                QueuePacket(connection, LinkDropText(code));
    }
    Wake();
}

// Selects by account only, whatever the prefix, whereas a book's pushes must match both.
void TestTradeServer::SendPush(uint8_t kind, const std::string& json, const std::string& account)
{
    {
        std::lock_guard lock(m_mutex);
        std::string text = kPushHead + std::string(1, char(kind)) + json;
        for (const auto& [connection, session] : m_sessions)
            if (session.loggedIn && (account.empty() || session.account == account))
                Push(connection, text);
    }
    Wake();
}

void TestTradeServer::SetPushesBehindAnswers(bool on)
{
    {
        std::lock_guard lock(m_mutex);
        m_pushesBehind = on;
        // Once the mode is off, new pushes go out directly, so the older ones are sent under the
        // same lock to stay ahead of them.
        if (!on)
            SendWaitingPushes(0);
    }
    Wake();
}

void TestTradeServer::FlushPushes()
{
    {
        std::lock_guard lock(m_mutex);
        SendWaitingPushes(0);
    }
    Wake();
}

int TestTradeServer::WaitingPushCount() const
{
    std::lock_guard lock(m_mutex);
    size_t count = 0;
    for (const auto& [connection, waiting] : m_waitingPushes)
        count += waiting.size();
    return int(count);
}

// Each waiting push keeps its own delay, which is handed on when the push finally leaves.
void TestTradeServer::Push(int connection, const std::string& text, int delayMs)
{
    if (m_pushesBehind)
        m_waitingPushes[connection].emplace_back(text, delayMs);
    else
        QueuePacket(connection, text, delayMs);
}

// Pushes leave in the order they were queued for their connection. The entry is erased after
// sending, so nothing goes out twice, and erase() supplies the next iterator because the old one
// is no longer valid.
void TestTradeServer::SendWaitingPushes(int connection)
{
    for (auto it = m_waitingPushes.begin(); it != m_waitingPushes.end();) {
        if (connection != 0 && it->first != connection) {
            ++it;
            continue;
        }
        for (const auto& [text, delayMs] : it->second)
            QueuePacket(it->first, text, delayMs);
        it = m_waitingPushes.erase(it);
    }
}

void TestTradeServer::PushToAccount(const std::string& prefix, const std::string& account,
                                    const TradeBook::Push& push, int delayMs)
{
    for (const auto& [connection, session] : m_sessions)
        if (session.loggedIn && session.account == account && session.prefix == prefix)
            Push(connection, kPushHead + std::string(1, char(push.kind)) + push.json, delayMs);
}

// Takes the step as a member pointer so that Tick and EndOfDay share the locking and delivery. The
// pushes go to connections logged in under the book's own prefix, without delay.
void TestTradeServer::RunBooks(void (TradeBook::*step)(std::vector<TradeBook::AccountPush>&))
{
    {
        std::lock_guard lock(m_mutex);
        for (const auto& book : m_books) {
            std::vector<TradeBook::AccountPush> pushes;
            ((*book).*step)(pushes);
            for (const TradeBook::AccountPush& p : pushes)
                PushToAccount(book->Prefix(), p.account, p.push);
        }
    }
    Wake();
}

void TestTradeServer::Tick()
{
    RunBooks(&TradeBook::Tick);
}

void TestTradeServer::EndOfDay()
{
    RunBooks(&TradeBook::EndOfDay);
}

std::vector<TestTradeServer::Received> TestTradeServer::AllReceived() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

// Returns copies, so a test can look at them while further packets arrive.
std::vector<TestTradeServer::Received> TestTradeServer::ReceivedOf(Kind kind) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Received> out;
    for (const Received& r : m_received)
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

int TestTradeServer::HeartbeatCount() const
{
    std::lock_guard lock(m_mutex);
    return m_heartbeats;
}

int TestTradeServer::LoggedInCount() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_sessions.begin(), m_sessions.end(), [](const auto& s) { return s.second.loggedIn; }));
}

// The map runs in ascending connection number, so the last match is the highest one. The result is
// empty when the account has no logged-in connection.
std::string TestTradeServer::SessionIdOf(const std::string& account) const
{
    std::lock_guard lock(m_mutex);
    std::string latest;   // of the newest connection: an old one may still be closing
    for (const auto& [connection, session] : m_sessions)
        if (session.loggedIn && session.account == account)
            latest = session.sessionId;
    return latest;
}

// The highest number of unanswered requests seen on any single connection, not the sum over
// connections. A client that waits for each answer keeps it at 1.
int TestTradeServer::MaxInFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_maxInFlight;
}

void TestTradeServer::OnPacket(int connection, const std::string& body)
{
    Received r;
    r.connection = connection;
    r.raw = body;
    // The first pair of line feeds ends the path; later pairs stay in the body.
    size_t cut = body.find(kSeparator);
    if (cut == std::string::npos) {
        RecordError("a message without its two line feeds");
        m_received.push_back(r);
        return;
    }
    r.path = body.substr(0, cut);
    r.body = body.substr(cut + 2);
    for (const char* p : kPrefixes) {
        // Matches only at the start of the path. "DMR/Sub/Login" gives the prefix "DMR/Sub/" and
        // the word "Login"; had "DMR/" been tried first, the word would be "Sub/Login" and the
        // login would pass for a request.
        if (r.path.rfind(p, 0) == 0) {
            r.prefix = p;
            r.word = r.path.substr(r.prefix.size());
            break;
        }
    }
    if (r.prefix.empty())
        RecordError("unknown path \"" + r.path + "\"");
    else if (r.word == "Login")
        r.kind = Kind::Login;
    else if (r.word == "plus")
        r.kind = Kind::Heartbeat;
    else
        r.kind = Kind::Request;
    // Recorded before it is handled, so packets with an unknown path, which get no answer, still
    // show up in the records.
    m_received.push_back(r);

    switch (r.kind) {
    case Kind::Login: HandleLogin(connection, r); break;
    case Kind::Heartbeat: HandleHeartbeat(connection, r); break;
    case Kind::Request: HandleRequest(connection, r); break;
    case Kind::Unknown: break;
    }
}

// Drops whatever still waits for this connection, so a later release takes the next live
// connection's entry. The received packets and the counters stay for the test to read.
void TestTradeServer::OnClosed(int connection)
{
    m_sessions.erase(connection);
    m_waitingPushes.erase(connection);
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.connection == connection; }),
                 m_held.end());
    std::erase_if(m_heldBack, [&](const HeldBack& h) { return h.connection == connection; });
}

void TestTradeServer::HandleLogin(int connection, const Received& r)
{
    Session& session = m_sessions[connection];
    if (session.loggedIn)
        RecordError("a second login on one connection");
    PeerJson json;
    // A wrong body or client type is only noted; the login goes on and may still be accepted.
    if (!PeerJson::Parse(r.body, json) || json.type != PeerJson::Type::Object || json.Keys() != kLoginMembers) {
        RecordError("login body not as expected: " + r.body);
    } else if (json.Str("client_type") != "0") {
        RecordError("login with client type " + json.Str("client_type"));
    }
    std::string account = json.Str("account_id");
    auto known = m_accounts.find(account);
    TradeBook* book = BookOf(r.prefix, account);
    // An account in a book is checked by the book alone, and the AddAccount() table is not
    // consulted. Without a book, an id missing from that table passes with any password.
    bool refused = m_loginMode == LoginMode::Refuse
        || (book ? !book->CheckPassword(account, json.Str("account_pwd"))
                 : known != m_accounts.end() && known->second != json.Str("account_pwd"));
    if (m_loginMode == LoginMode::Silent)
        return;
    // Silent mode comes before this text, and this text before a malformed answer or a refusal.
    // None of these marks the session logged in, so a request sent after such a first login is
    // noted as an error and stays unanswered.
    if (!m_loginAnswerText.empty()) {
        QueuePacket(connection, m_loginAnswerText, m_loginDelayMs);
        return;
    }
    if (m_loginMode == LoginMode::MalformedAnswer) {
        QueuePacket(connection, "{\"errno\":\"0\",\"message\":", m_loginDelayMs);
        return;
    }
    if (refused) {
        QueuePacket(connection, "{" + Member("errno", "1") + "," + Member("message", m_refusal) + "}", m_loginDelayMs);
        return;
    }
    // The session counts as logged in from here, even while m_loginDelayMs holds the answer back.
    session.loggedIn = true;
    session.account = account;
    session.prefix = r.prefix;
    session.mac = json.Str("account_mac");
    session.sessionId = "S" + std::to_string(kFirstSession + m_nextSession++);
    std::string body = "{" + Member("session_id", session.sessionId) + "," + Member("login_status", "1") + ","
        + Member("quote_type", "1") + "," + Member("account_type", book ? book->AccountType(account) : "1") + "," + Member("client_name", book ? book->ClientName(account) : m_clientName)
        + "," + Member("client_mac", session.mac) + "," + Member("last_login", "2026-12-15 15:00:00") + ","
        + Member("telephone", "13800000000") + "}";
    QueuePacket(connection, "{" + Member("errno", "0") + "," + Member("message", "成功") + ",\"body\":" + body + "}",
                m_loginDelayMs);
}

// A wrong body or session id is noted, yet the echo still goes out. With echoes turned off,
// waiting pushes stay queued until the next answer or flush.
void TestTradeServer::HandleHeartbeat(int connection, const Received& r)
{
    ++m_heartbeats;
    const Session& session = m_sessions[connection];
    PeerJson json;
    if (!PeerJson::Parse(r.body, json) || json.Keys() != kHeartbeatMembers)
        RecordError("heartbeat body not as expected: " + r.body);
    else if (!session.loggedIn || json.Str("session_id") != session.sessionId)
        RecordError("heartbeat with session id \"" + json.Str("session_id") + "\"");
    if (m_answerHeartbeats) {
        QueuePacket(connection, kHeartbeatEcho);
        SendWaitingPushes(connection);
    }
}

void TestTradeServer::HandleRequest(int connection, const Received& r)
{
    Session& session = m_sessions[connection];
    // Returns before the request is counted as outstanding, because no answer will follow to count
    // it down again.
    if (!session.loggedIn) {
        RecordError("request \"" + r.path + "\" before the login was answered");
        return;
    }
    if (r.prefix != session.prefix)
        RecordError("request \"" + r.path + "\" on a connection logged in as " + session.prefix);
    PeerJson json;
    // A request without a session id passes; only one that is present and differs is noted.
    if (!PeerJson::Parse(r.body, json) || json.type != PeerJson::Type::Object)
        RecordError("request \"" + r.path + "\" with a body that is not a JSON object");
    else if (json.Find("session_id") && json.Str("session_id") != session.sessionId)
        RecordError("request \"" + r.path + "\" with session id \"" + json.Str("session_id") + "\"");
    // Counted until SendAnswer runs, so a held or held-back request is still unanswered. A second
    // request in that time raises the count to 2 and is noted, but it is served all the same.
    if (++session.outstanding > 1)
        RecordError("request \"" + r.path + "\" sent while another was unanswered");
    m_maxInFlight = std::max(m_maxInFlight, session.outstanding);
    if (m_holdBackWords.count(kEveryWord) || m_holdBackWords.count(r.word)) {
        m_heldBack.push_back({connection, r});
        return;
    }

    std::vector<TradeBook::Push> pushes;
    std::string text = ChooseAnswer(session, r, pushes);
    if (m_hold)
        m_held.push_back({connection, text, pushes});
    else
        SendAnswer(connection, text, m_answerDelayMs, pushes);
}

// Returns at the first source that applies. When a test's text answers, the book never sees the
// request, so its orders and accounts do not change.
std::string TestTradeServer::ChooseAnswer(const Session& session, const Received& r,
                                          std::vector<TradeBook::Push>& pushes)
{
    if (m_linkDropNext) {
        std::string text = LinkDropText(m_linkDropNext);
        m_linkDropNext = 0;
        return text;
    }
    if (m_malformed)
        return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[";
    if (auto q = m_queued.find(r.word); q != m_queued.end() && !q->second.empty()) {
        std::string text = q->second.front();
        q->second.pop_front();
        return text;
    }
    if (auto s = m_standing.find(r.word); s != m_standing.end())
        return s->second;
    // A request under another prefix than the login's skips the book and gets the echoed answer.
    if (TradeBook* book = r.prefix == session.prefix ? BookOf(r.prefix, session.account) : nullptr) {
        TradeBook::Reply reply;
        if (book->Serve(session.account, r.word, r.body, reply)) {
            if (!reply.protocolError.empty())
                RecordError(reply.protocolError);
            pushes = std::move(reply.pushes);
            return reply.answer;
        }
    }
    PeerJson json;
    // The body goes into the answer unescaped, so it is echoed only if it parses as an object;
    // otherwise "{}" keeps the answer valid JSON.
    std::string body = PeerJson::Parse(r.body, json) && json.type == PeerJson::Type::Object ? r.body : "{}";
    return "{" + Member("errno", "0") + "," + Member("message", "成功") + ",\"body\":" + body + "}";
}

void TestTradeServer::SendAnswer(int connection, const std::string& text, int delayMs,
                                 const std::vector<TradeBook::Push>& pushes)
{
    auto it = m_sessions.find(connection);
    if (it == m_sessions.end())
        return;
    // Counts down when the answer is queued, not when its delay has passed.
    if (it->second.outstanding > 0)
        --it->second.outstanding;
    QueuePacket(connection, text, delayMs);
    // Pushes that waited behind the answers go out after this one; this
    // answer's wait for the next.
    SendWaitingPushes(connection);
    // Every connection of the account hears what changed, after the answer.
    const Session asker = it->second;
    for (const TradeBook::Push& p : pushes)
        PushToAccount(asker.prefix, asker.account, p, delayMs);
}

std::string TestTradeServer::LinkDropText(int code)
{
    return "{\"errno\":\"" + std::to_string(code) + "\",\"message\":\"连接已断开\"}";
}

} // namespace peers
