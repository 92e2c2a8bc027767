#pragma once

#include "tests/peers/PeerServer.h"
#include "tests/peers/PricePath.h"
#include "tests/peers/QuoteMarket.h"
#include "tests/peers/QuotePackets.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace peers {

// A quote server on 127.0.0.1 that speaks the binary quote protocol: login,
// heartbeat, market list and initialisation, live-report subscription and
// pushes, cancel, and the data requests. It records what clients send and
// notes every deviation from the protocol in Errors().
class TestQuoteServer : public PeerServer {
public:
    enum class LoginMode {
        Accept,             // a login answer of the full size
        RefuseClose,        // the connection is closed
        RefuseShortAnswer,  // a login answer too short to be accepted
        Silent,             // no answer at all
    };

    struct Login {
        int connection = 0;
        std::string user, password;
        uint32_t version = 0;
    };
    struct Request {
        int connection = 0;
        uint8_t command = 0;
        uint16_t serial = 0;
        std::string body;
    };
    struct Cancel {
        uint8_t command = 0;
        uint16_t serial = 0;
    };

    TestQuoteServer();
    ~TestQuoteServer() override;

    // Markets. Securities are kept in ascending code order; a market of an id
    // already there replaces it.
    void AddMarket(PeerMarket market);
    // A new trade date and version, as after the server's nightly rebuild.
    void SetMarketVersion(uint8_t market, int32_t tradeDate, uint32_t version);
    // Every market begins the day of `tradeDate`: a new version, its trading
    // periods on the new date, each security's previous close (and
    // settlement) its last price, no trades yet; the pushes carry the new
    // date.
    void NewTradeDay(int32_t tradeDate);
    std::vector<PeerMarket> Markets() const;
    // Three small markets (Shanghai, Shenzhen, a futures market) with
    // ascending codes and plausible quotes.
    static std::vector<PeerMarket> SampleMarkets(int32_t tradeDate);

    // Quotes. A changed security is pushed by the next PushChanged(). A
    // change of the last price or the volume is a trade of the day, at the
    // report time.
    bool UpdateQuote(uint8_t market, const std::string& code, const std::function<void(PeerQuote&)>& change);
    // The quote the server shows now; false when it has no such security.
    // The trade server prices its fills with it.
    bool ReadQuote(uint8_t market, const std::string& code, PeerQuote& out) const;
    // Date and time written into the pushes (date 0: the market's trade date).
    void SetReportTime(int32_t date, int32_t time);
    // Pushes the changed securities to every subscriber (records of one
    // push capped at maxRecords); returns the number of records sent.
    int PushChanged(size_t maxRecords = 50);
    // Trades a third of the securities, each a step along its own random
    // walk (steps of about a thousandth of the price), and pushes.
    int Tick(unsigned seed);
    // Trades every market's day from its open up to the time (hhmmss; the
    // whole day after its close), three trades a minute per security along
    // each security's own walk, the same every run; then reports at the
    // last trade's time and pushes.
    void RunSession(int32_t untilTime);
    // The price path behind a security's K-lines and ex-rights days; null
    // when the server has no such security.
    std::shared_ptr<const PricePath> PathOf(uint8_t market, const std::string& code);
    // The bars the server answers for a period, as bars of the path and of
    // the day's trades.
    std::vector<PeerBar> BarsOf(uint8_t market, const std::string& code, int period);

    // Knobs.
    void SetLoginMode(LoginMode mode);
    void SetLoginDelay(int ms);
    // Every answer and push after the login goes out this much later, in
    // order, as over a distant link.
    void SetAnswerDelay(int ms);
    // The login word the server expects (empty: any); a mismatch refuses.
    void SetExpectedLoginWord(const std::string& word);
    void SetAnswerHeartbeats(bool answer);
    // Answers and pushes after the login go inside the compressed envelope.
    void SetEnvelope(bool on);
    // Market initialisation requests are recorded but not answered.
    void SetAnswerMarketInit(bool answer);
    // A file the file request can fetch, by its remote path.
    void SetFile(const std::string& remotePath, const std::string& data, bool compressed, uint64_t fileTime);
    // Answers to file requests lose their last `bytes` bytes, as when a link
    // cuts a packet the framing still delivers (0: whole answers).
    void SetFileAnswerCut(size_t bytes);

    // What clients sent.
    std::vector<Login> Logins() const;
    int LoggedInCount() const;
    int HeartbeatCount() const;
    std::vector<Request> Requests() const;       // everything after login but heartbeats
    std::vector<Request> RequestsOf(uint8_t command) const;
    std::vector<uint8_t> InitRequests() const;   // market ids, in order
    std::vector<Cancel> Cancels() const;
    std::vector<quote::SubscriptionEntry> Subscription() const;   // the latest one
    uint16_t SubscriptionSerial() const;
    int SubscriptionCount() const;

protected:
    void OnPacket(int connection, const std::string& body) override;
    void OnClosed(int connection) override;

private:
    struct Session {
        bool loggedIn = false;
        bool subscribed = false;
        uint16_t subscriptionSerial = 0;
        std::vector<std::pair<uint8_t, std::string>> subscription;
    };
    struct File {
        std::string data;
        bool compressed = false;
        uint64_t fileTime = 0;
    };

    void HandleLogin(int connection, const std::string& body);
    void HandleRequest(int connection, const std::string& body);
    void HandleSubscription(int connection, const std::string& body);
    void HandleNowFields(int connection, const std::string& body);
    void HandleFile(int connection, const std::string& body);
    void Answer(int connection, const std::string& body);
    bool CheckLength(const std::string& body, size_t expected);
    PeerMarket* FindMarket(uint8_t id);
    PeerSecurity* FindSecurity(uint8_t market, const std::string& code);
    int PushLocked(size_t maxRecords, bool all);
    std::shared_ptr<const PricePath> PathLocked(const PeerMarket& market, const PeerSecurity& security);
    // A trade at the price: the quote follows, the day's trades grow.
    void Trade(PeerMarket& market, PeerSecurity& security, float price, float volume, int32_t time);
    void RecordTick(PeerSecurity& security, int32_t date, int32_t time);

    std::vector<PeerMarket> m_markets;
    std::map<int, Session> m_sessions;
    std::set<std::pair<uint8_t, std::string>> m_changed;
    std::map<std::string, File> m_files;
    std::map<std::pair<uint8_t, std::string>, std::shared_ptr<const PricePath>> m_paths;
    int32_t m_reportDate = 0;
    int32_t m_reportTime = 93000;

    LoginMode m_loginMode = LoginMode::Accept;
    int m_loginDelayMs = 0;
    int m_answerDelayMs = 0;
    std::string m_expectedWord = "Plumb";
    bool m_answerHeartbeats = true;
    bool m_envelope = false;
    bool m_answerInit = true;
    size_t m_fileAnswerCut = 0;

    std::vector<Login> m_logins;
    int m_heartbeats = 0;
    std::vector<Request> m_requests;
    std::vector<Cancel> m_cancels;
    std::vector<quote::SubscriptionEntry> m_lastSubscription;
    uint16_t m_lastSubscriptionSerial = 0;
    int m_subscriptions = 0;
};

} // namespace peers
