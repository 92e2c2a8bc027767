#pragma once

#include "tests/peers/PeerServer.h"
#include "tests/peers/TradeBook.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace peers {

// A trade server on 127.0.0.1 that speaks the text protocol: every message
// is a path, two line feeds and a JSON object. It logs in every account type
// by its path prefix, answers one request at a time in arrival order, sends
// pushes ("Push", a tab, the kind byte, the JSON text) and records the exact
// bytes it received. Deviations from the protocol land in Errors(): a second
// request while one is unanswered, a request before the login answer, a
// body that does not parse, a wrong session id.
class TestTradeServer : public PeerServer {
public:
    enum class LoginMode {
        Accept,
        Refuse,           // errno "1" with the refusal message
        MalformedAnswer,  // an answer that is not JSON
        Silent,           // no answer at all
    };
    enum class Kind { Login, Heartbeat, Request, Unknown };

    struct Received {
        int connection = 0;
        Kind kind = Kind::Unknown;
        std::string raw;      // the whole packet body as it came
        std::string path;     // before the two line feeds
        std::string prefix;   // "DMR/Sub/" and the like; empty when unknown
        std::string word;     // the path after the prefix
        std::string body;     // after the two line feeds, byte for byte
    };

    // A GBK name whose second character has the trail byte 0x5C ("\").
    static const std::string kNameWithTrail5C;

    TestTradeServer();
    ~TestTradeServer() override;

    // Login knobs.
    void SetLoginMode(LoginMode mode);
    void SetRefusalMessage(const std::string& gbk);
    void SetLoginDelay(int ms);
    // Only this password (as sent: plain or its MD5) logs the account in;
    // accounts never added log in with any password.
    void AddAccount(const std::string& id, const std::string& passwordAsSent);
    void SetClientName(const std::string& gbk);
    void SetAnswerHeartbeats(bool answer);
    // Every login is answered with exactly these bytes (empty: as the mode says).
    void SetLoginAnswerText(const std::string& text);
    // The accounts and commands of one family (a book per path prefix; a
    // later book of the same prefix replaces the earlier). Its accounts log
    // in with their own passwords and names; their commands are answered by
    // the book unless a knob below answers first.
    void AddBook(std::unique_ptr<TradeBook> book);

    // Answer knobs. An answer is chosen in this order: a link drop asked for
    // the next request, broken JSON, a queued answer of the command word, the
    // standing answer of the word, the book of the account, else success with
    // the request's body echoed. A book's pushes follow its answer.
    void QueueAnswer(const std::string& word, const std::string& text);
    void SetAnswer(const std::string& word, const std::string& text);
    void SetAnswerDelay(int ms);
    // Held answers wait for ReleaseAnswer(), oldest first.
    void SetHoldAnswers(bool hold);
    bool ReleaseAnswer();
    int HeldCount() const;
    // Holding back, a slow query: while on for a command word (kEveryWord:
    // for all), each request of it waits for ReleaseHeldBack() and is
    // answered only then, as the knobs and the book stand at that moment, so
    // its answer holds whatever the account did meanwhile.
    static const char* const kEveryWord;
    void HoldBack(const std::string& word, bool on = true);
    bool ReleaseHeldBack();
    int HeldBackCount() const;
    void SetMalformedAnswers(bool on);
    // The next request is answered {"errno":"<code>",...}: 801, 802 or 838.
    void AnswerNextWithLinkDrop(int code);
    // The same text now, unasked, to every logged-in connection.
    void SendLinkDrop(int code);

    // A push to the logged-in connections of the account (empty: all).
    void SendPush(uint8_t kind, const std::string& json, const std::string& account = {});
    // Pushes behind the answers, as a server whose pushes leave through a
    // queue of their own: while on, every push (a book's, Tick's, SendPush's)
    // waits in its connection's own queue and goes out after the next answer
    // or heartbeat echo the connection gets, so an answer may hold a change
    // whose pushes all come after it. Turned off, or with FlushPushes(), the
    // pushes still waiting go out at once.
    void SetPushesBehindAnswers(bool on);
    void FlushPushes();
    int WaitingPushCount() const;
    // The market moved: every book works its orders, fires what the quotes
    // reached and pushes what changed to the accounts' connections. The
    // quote server's Tick() and a test that set a price both call it.
    void Tick();
    // The trading day closed: day orders end and are pushed.
    void EndOfDay();

    // Records.
    std::vector<Received> AllReceived() const;
    std::vector<Received> ReceivedOf(Kind kind) const;
    int HeartbeatCount() const;
    int LoggedInCount() const;
    // The session id handed to the account's newest logged-in connection.
    std::string SessionIdOf(const std::string& account) const;
    int MaxInFlight() const;

protected:
    void OnPacket(int connection, const std::string& body) override;
    void OnClosed(int connection) override;

private:
    struct Session {
        bool loggedIn = false;
        std::string account, prefix, sessionId, mac;
        int outstanding = 0;
    };
    struct Held {
        int connection = 0;
        std::string text;
        std::vector<TradeBook::Push> pushes;
    };
    struct HeldBack {
        int connection = 0;
        Received request;
    };

    void HandleLogin(int connection, const Received& r);
    void HandleHeartbeat(int connection, const Received& r);
    void HandleRequest(int connection, const Received& r);
    std::string ChooseAnswer(const Session& session, const Received& r, std::vector<TradeBook::Push>& pushes);
    void SendAnswer(int connection, const std::string& text, int delayMs,
                    const std::vector<TradeBook::Push>& pushes = {});
    TradeBook* BookOf(const std::string& prefix, const std::string& account) const;
    void PushToAccount(const std::string& prefix, const std::string& account, const TradeBook::Push& push,
                       int delayMs = 0);
    // A push's text to a connection: at once, or into its waiting queue.
    void Push(int connection, const std::string& text, int delayMs = 0);
    // The connection's waiting pushes go out (all of them with `connection`
    // 0).
    void SendWaitingPushes(int connection);
    void RunBooks(void (TradeBook::*step)(std::vector<TradeBook::AccountPush>&));
    static std::string LinkDropText(int code);

    std::map<int, Session> m_sessions;
    std::vector<Received> m_received;
    std::map<std::string, std::string> m_accounts;
    std::map<std::string, std::deque<std::string>> m_queued;
    std::map<std::string, std::string> m_standing;
    std::vector<std::unique_ptr<TradeBook>> m_books;
    std::deque<Held> m_held;
    std::set<std::string> m_holdBackWords;
    std::deque<HeldBack> m_heldBack;
    bool m_pushesBehind = false;
    std::map<int, std::deque<std::pair<std::string, int>>> m_waitingPushes; // text, delay
    LoginMode m_loginMode = LoginMode::Accept;
    std::string m_refusal;
    std::string m_clientName;
    std::string m_loginAnswerText;
    int m_loginDelayMs = 0;
    int m_answerDelayMs = 0;
    bool m_answerHeartbeats = true;
    bool m_hold = false;
    bool m_malformed = false;
    int m_linkDropNext = 0;
    int m_heartbeats = 0;
    int m_maxInFlight = 0;
    int m_nextSession = 1;
};

} // namespace peers
