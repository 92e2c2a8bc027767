#pragma once

#include "engine/QuoteRequest.h"
#include "engine/RequestProcessor.h"
#include "engine/ServerSite.h"
#include "engine/ServerState.h"
#include "engine/Stock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMarketImpl;
class CQuoteSession;

// Notice topic of every change of the quote connection's state; its data is
// the quote server.
inline constexpr const char* QUOTE_STATE_TOPIC = "连接状态";

// The quote connection: races the configured quote sites, keeps the one that
// logged in fastest, and carries the quote requests over it. Answers are
// routed to the request whose last packet bore their serial; the live-report
// subscription follows what the pending requests want; every market
// initialisation makes the requests ask again.
class CQuoteServer : public CRequestProcessor, public CServerState {
public:
    // A failed round waits this long before the next.
    static constexpr uint32_t kBackOffMs = 15000;
    // A link silent this long is dropped.
    static constexpr uint32_t kSilenceMs = 25000;
    // Nothing sent this long: a heartbeat goes out.
    static constexpr uint32_t kHeartbeatMs = 15000;
    // A candidate whose login is not answered by then has failed, so that a
    // site that accepts connections and says nothing cannot stall the round.
    static constexpr uint32_t kLoginTimeoutMs = 10000;
    // A link that drops within as long as a login may take is short: its
    // site is no sound site and loses its turn to the others for a rest,
    // which doubles with every short link in a row up to the longest. A
    // link that lasts ends it. Sites that all rest still race, as any
    // round does.
    static constexpr uint32_t kShortLinkMs = 10000;
    static constexpr uint32_t kFirstSiteRestMs = 15000;
    static constexpr uint32_t kLongestSiteRestMs = 240000;
    // The serial counter's start; the first serial is one above.
    static constexpr uint16_t kFirstSerial = 256;
    // Largest inflated size a compressed envelope may announce (the biggest
    // market initialisation answers are a few megabytes).
    static constexpr uint32_t kMaxEnvelopeRaw = 64u << 20;
    // The anonymous login word unless system.xml gives another (section
    // "行情登录", key "登录名", attribute "Default").
    static constexpr const char* kDefaultLoginWord = "Plumb";

    CQuoteServer();
    ~CQuoteServer() override;

    int OnCommitRequest(CRequest* request) override;
    void OnCancelRequest(CRequestDelegate* delegate) override;
    void OnCancelRequest(int id) override;
    int Create() override;

    virtual void OnConnectResult(int failed);
    virtual void OnConnectLost();

    // The next command serial: never 0.
    uint16_t NextSerial();
    // Queues a packet on the active session; false without one.
    bool Send(const void* body, int length);

    // Restarts with the configured sites, or with one site only; Close stops.
    void Connect();
    void Connect(const CServerSite& site);
    void Close();
    // The 100 ms tick.
    void OnTimer();

    bool GetConnectedSite(CServerSite& site) const;
    // The anonymous login word, read from the settings at every restart.
    const std::string& GetLoginWord() const { return m_loginWord; }

    // From the sessions.
    void OnSessionPacket(CQuoteSession* session, const char* body, uint32_t length);

    // For tests: the state of the subscription and of the pending list.
    const std::vector<CStock>& GetSubscription() const { return m_subscription; }
    uint16_t GetSubscriptionSerial() const { return m_subscriptionSerial; }
    size_t GetPendingCount() const { return m_pending.size(); }

private:
    struct Pending;
    using PendingRef = std::shared_ptr<Pending>;

    void Restart();
    void ReadLoginWord();
    void Publish(const char* text);
    void TickClosed();
    void TickConnecting();
    void TickConnected();
    std::vector<CServerSite> ReadSites() const;
    bool IsResting(const CServerSite& site, uint32_t now) const;
    void NoteLinkEnd(uint32_t now);
    void DeleteCandidates();
    void DeleteActive();

    void HandlePacket(std::vector<char>& packet, int depth);
    void HandleEnvelope(const std::vector<char>& packet, int depth);
    void HandleMarketList(const std::vector<char>& packet);
    void HandleMarketInit(std::vector<char>& packet);
    void HandleReports(std::vector<char>& packet);
    void NoteTradeDate(const CMarketImpl& market, int32_t date);
    bool SendMarketInit(uint8_t market);
    void HandleAnswer(std::vector<char>& packet);
    void RefreshSubscription();
    // The link that carried the subscription is gone: the next tick sends it
    // again.
    void ForgetSubscription();
    void SendCancel(Pending& entry);
    void Drop(std::vector<PendingRef>::iterator it);
    void ResendLost();
    std::vector<PendingRef> Snapshot() const;

    bool m_backOff = false;
    uint32_t m_backOffStart = 0;
    uint16_t m_serial = kFirstSerial;
    std::vector<PendingRef> m_pending;
    uint16_t m_subscriptionSerial = 0;
    std::vector<CStock> m_subscription;
    // The requests' wishes of this tick and of the last one that changed
    // them, and the order a push's reports are handed on in: kept between
    // calls so that a tick or a push allocates nothing.
    std::vector<CStock> m_asked;
    std::vector<TStockKey> m_lastAsked;
    struct TPushSlot {
        uint32_t index;  // in the subscription
        uint32_t record; // in the packet
    };
    std::vector<TPushSlot> m_pushOrder;
    // The buffer of the last packet, handed to the session for the next one.
    std::vector<char> m_spare;
    CQuoteSession* m_active = nullptr;
    std::vector<CQuoteSession*> m_candidates;
    bool m_oneSite = false;
    CServerSite m_site;
    bool m_enabled = false;
    std::string m_loginWord = kDefaultLoginWord;
    // Set by Send when nothing could be sent: tells a commit that its packet
    // went nowhere.
    bool m_sendFailed = false;
    // Markets whose initialisation answer is awaited after a market list;
    // requests lost with the link are asked again once they are all in.
    std::vector<uint8_t> m_awaitedInits;
    bool m_listAnswered = false;
    // Per market: the latest trade date heard of in a push that was later
    // than the market's, for which it was initialised again.
    std::array<int32_t, 256> m_newDays{};
    // Sites resting after links that dropped soon after their login, and
    // when the kept link logged in.
    struct TSiteRest {
        std::string address;
        int port = 0;
        int shortLinks = 0;
        uint32_t start = 0;
        uint32_t length = 0;
    };
    std::vector<TSiteRest> m_rests;
    uint32_t m_linkStart = 0;
};
