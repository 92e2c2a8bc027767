#include "engine/QuoteServer.h"

#include "engine/AlterRequest.h"
#include "engine/Inflater.h"
#include "engine/LittleEndian.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteClock.h"
#include "engine/QuoteSession.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/WinApi.h"

#include <algorithm>
#include <cstring>

using QuoteRequest::CQuoteRequest;
using QuoteRequest::SRequest;

namespace {

enum : uint8_t {
    kHeartbeatAnswer = 2,
    kCancel = 4,
    kEnvelope = 17,
    kMarketList = 33,
    kMarketInit = 35,
    kReport = 49,
};

// Every packet: command byte, then the 16-bit serial; the data follows.
constexpr size_t kHeaderSize = 3;
constexpr size_t kSerialOffset = 1;
// The 16-bit count of a push, and of a subscription, follows the header.
constexpr size_t kCountOffset = 3;
// Market list: a one-byte count, then the records; a record's second byte is
// 1 when the market is present, its versions are at 2 and 10.
constexpr size_t kMarketListCountOffset = 3;
constexpr size_t kMarketListRecordsOffset = 4;
constexpr size_t kRecordPresentOffset = 1;
constexpr size_t kRecordTradeDateOffset = 2;
constexpr size_t kRecordVersionOffset = 10;
constexpr char kPresent = 1;
// Envelope: raw length, packed length, then the zlib stream.
constexpr size_t kEnvelopeRawOffset = 3;
constexpr size_t kEnvelopePackedOffset = 7;
constexpr size_t kCancelSize = 6;
constexpr size_t kMarketListRequestSize = 5;
constexpr size_t kMarketListRecordSize = 14;
constexpr size_t kMarketInitRequestSize = 4;
constexpr size_t kEnvelopeHeaderSize = 11;
constexpr size_t kReportHeaderSize = 5;
constexpr size_t kSubscriptionEntrySize = 13;
constexpr size_t kSubscriptionCodeSize = 10;
// The subscription's count is 16 bits wide.
constexpr size_t kMaxSubscription = 0xFFFF;
// More doublings than a site's rest takes to reach the longest.
constexpr int kMostRestDoublings = 16;
// A packet buffer this large is not kept for the next packet.
constexpr size_t kKeptSpareBytes = 256 * 1024;
// An envelope inside an envelope is refused: one level is all a server sends.
constexpr int kMaxEnvelopeDepth = 1;
// Where the anonymous login word is kept.
const char kSettingsFile[] = "system.xml";
const char kLoginSection[] = "行情登录";
const char kLoginKey[] = "登录名";
const char kLoginAttribute[] = "Default";

uint32_t Now()
{
    return GetTickCount();
}

} // namespace

struct CQuoteServer::Pending {
    Pending(CRequestDelegate* d, CQuoteRequest* r)
        : delegate(d)
        , request(r)
    {
        request->AddRef();
    }
    ~Pending() { request->Release(); }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    CRequestDelegate* delegate;
    CQuoteRequest* request;
    bool active = false;  // its last packet awaits an answer
    bool dropped = false; // cancelled; snapshots still holding it skip it
    bool lost = false;    // its last packet went nowhere or died with the link
};

CQuoteServer::CQuoteServer() = default;

CQuoteServer::~CQuoteServer()
{
    Restart();
    for (PendingRef& entry : m_pending)
        entry->dropped = true;
    m_pending.clear();
}

int CQuoteServer::Create()
{
    return 1;
}

// Calls into a request and notes what became of the packet it built, if any:
// sent (active) or gone nowhere (lost, asked again after the next login).
template <typename Call>
static void Issue(CQuoteRequest& request, bool& active, bool& lost, bool& sendFailed, Call call)
{
    char* before = request.GetLastPacket();
    uint8_t command = 0;
    uint16_t serialBefore = 0;
    bool had = request.GetLastCommand(command, serialBefore);
    sendFailed = false;
    call();
    uint16_t serialAfter = 0;
    if (!request.GetLastCommand(command, serialAfter))
        return;
    if (!had || serialAfter != serialBefore || request.GetLastPacket() != before) {
        active = !sendFailed;
        lost = sendFailed;
    }
}

// A series that pushes extend: a request that asks with a packet of its own
// and names stocks for the live reports (the minute, K-line and detail
// requests).
static bool ExtendedByPushes(CQuoteRequest& request, std::vector<CStock>& scratch)
{
    uint8_t command = 0;
    uint16_t serial = 0;
    if (!request.GetLastCommand(command, serial))
        return false;
    scratch.clear();
    request.OnGetReportStock(scratch);
    return !scratch.empty();
}

int CQuoteServer::OnCommitRequest(CRequest* request)
{
    if (!request || request->m_kind != QUOTE_REQUEST_KIND)
        return 0;
    auto* quote = dynamic_cast<CQuoteRequest*>(request);
    if (!quote)
        return 0;
    request->m_processor = this;
    PendingRef entry = std::make_shared<Pending>(request->m_delegate, quote);
    m_pending.push_back(entry);
    Issue(*quote, entry->active, entry->lost, m_sendFailed, [&] { quote->OnRequest(this); });
    RefreshSubscription();
    return 1;
}

void CQuoteServer::OnCancelRequest(CRequestDelegate* delegate)
{
    for (size_t i = 0; i < m_pending.size();) {
        if (m_pending[i]->delegate == delegate)
            Drop(m_pending.begin() + ptrdiff_t(i));
        else
            ++i;
    }
}

void CQuoteServer::OnCancelRequest(int id)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [id](const PendingRef& e) { return e->request->GetID() == id; });
    if (it != m_pending.end())
        Drop(it);
}

void CQuoteServer::Drop(std::vector<PendingRef>::iterator it)
{
    PendingRef entry = *it;
    if (entry->active)
        SendCancel(*entry);
    entry->dropped = true;
    m_pending.erase(it);
}

void CQuoteServer::SendCancel(Pending& entry)
{
    uint8_t command;
    uint16_t serial;
    entry.active = false;
    if (!entry.request->GetLastCommand(command, serial))
        return;
    // Serial 0, then the command and serial of the packet cancelled.
    char packet[kCancelSize] = {char(kCancel), 0, 0, char(command)};
    WriteLE<uint16_t>(packet + kHeaderSize + 1, serial);
    Send(packet, sizeof packet);
}

std::vector<CQuoteServer::PendingRef> CQuoteServer::Snapshot() const
{
    return m_pending;
}

void CQuoteServer::Publish(const char* text)
{
    m_stateText = text;
    CAlterRequest::Notify(QUOTE_STATE_TOPIC, this);
}

void CQuoteServer::OnConnectResult(int failed)
{
    if (failed) {
        Publish("连接失败");
        return;
    }
    m_awaitedInits.clear();
    m_listAnswered = false;
    m_newDays.fill(0);
    char packet[kMarketListRequestSize] = {char(kMarketList)};
    WriteLE<uint16_t>(packet + kSerialOffset, NextSerial());
    Send(packet, sizeof packet);
    Publish("已连接");
}

void CQuoteServer::OnConnectLost()
{
    // What was on the way is lost with the link, and so is every series
    // that pushes extend: the trades of the outage never reach it, so its
    // answer no longer holds the day (the first push after the outage would
    // put them all in one bar). Both ask again once the next link's markets
    // are in.
    std::vector<CStock> scratch;
    for (PendingRef& entry : m_pending) {
        if (entry->active || ExtendedByPushes(*entry->request, scratch))
            entry->lost = true;
        entry->active = false;
    }
    ForgetSubscription();
    Publish("连接断开");
}

uint16_t CQuoteServer::NextSerial()
{
    ++m_serial;
    return m_serial == 0 ? kFirstSerial : m_serial;
}

bool CQuoteServer::Send(const void* body, int length)
{
    if (!m_active) {
        m_sendFailed = true;
        return false;
    }
    m_active->SendPacket(body, length);
    return true;
}

void CQuoteServer::Restart()
{
    m_enabled = false;
    int previous = m_state;
    m_state = eClosed;
    DeleteActive();
    DeleteCandidates();
    if (previous == eConnecting)
        OnConnectResult(1);
    else if (previous == eConnected)
        OnConnectLost();
}

void CQuoteServer::ReadLoginWord()
{
    CXMLFile file(CSystem::GetConfigDir() + kSettingsFile, 0);
    m_loginWord = file.GetKeyValue(kLoginKey, kLoginSection, kLoginAttribute, std::string(kDefaultLoginWord));
    if (m_loginWord.empty())
        m_loginWord = kDefaultLoginWord;
}

void CQuoteServer::Connect()
{
    Restart();
    ReadLoginWord();
    m_enabled = true;
    m_oneSite = false;
    m_backOff = false;
    m_rests.clear();
    OnTimer();
}

void CQuoteServer::Connect(const CServerSite& site)
{
    Restart();
    ReadLoginWord();
    m_enabled = true;
    m_oneSite = true;
    m_site = site;
    m_backOff = false;
    m_rests.clear();
    OnTimer();
}

void CQuoteServer::Close()
{
    Restart();
}

void CQuoteServer::DeleteActive()
{
    CQuoteSession* active = m_active;
    m_active = nullptr;
    delete active;
}

void CQuoteServer::DeleteCandidates()
{
    std::vector<CQuoteSession*> candidates;
    candidates.swap(m_candidates);
    for (CQuoteSession* s : candidates)
        delete s;
}

bool CQuoteServer::GetConnectedSite(CServerSite& site) const
{
    if (m_state != eConnected || !m_active)
        return false;
    site.m_name = m_active->m_siteName;
    site.m_address = m_active->m_siteAddress;
    site.m_port = m_active->m_sitePort;
    return true;
}

void CQuoteServer::OnTimer()
{
    if (!m_enabled)
        return;
    switch (m_state) {
    case eClosed: TickClosed(); break;
    case eConnecting: TickConnecting(); break;
    case eConnected: TickConnected(); break;
    default: break;
    }
}

std::vector<CServerSite> CQuoteServer::ReadSites() const
{
    if (m_oneSite)
        return {m_site};
    CServerSetting setting;
    setting.Read(CServerSetting::kQuoteSection);
    if (!setting.m_manualConnect)
        return setting.m_sites;
    CServerSite site;
    if (!setting.GetDefaultSite(site))
        return {};
    return {site};
}

bool CQuoteServer::IsResting(const CServerSite& site, uint32_t now) const
{
    for (const TSiteRest& rest : m_rests)
        if (rest.address == site.m_address && rest.port == site.m_port)
            return now - rest.start < rest.length;
    return false;
}

void CQuoteServer::NoteLinkEnd(uint32_t now)
{
    const std::string& address = m_active->m_siteAddress;
    const int port = m_active->m_sitePort;
    auto it = std::find_if(m_rests.begin(), m_rests.end(),
                           [&](const TSiteRest& r) { return r.address == address && r.port == port; });
    if (now - m_linkStart >= kShortLinkMs) {
        if (it != m_rests.end())
            m_rests.erase(it);
        return;
    }
    if (it == m_rests.end())
        it = m_rests.insert(m_rests.end(), TSiteRest{address, port});
    const int doublings = std::min(it->shortLinks++, kMostRestDoublings);
    it->length = uint32_t(std::min<uint64_t>(uint64_t(kFirstSiteRestMs) << doublings, kLongestSiteRestMs));
    it->start = now;
}

void CQuoteServer::TickClosed()
{
    const uint32_t now = Now();
    if (m_backOff && now - m_backOffStart < kBackOffMs)
        return;
    Publish("连接中..");
    std::vector<CServerSite> sites = ReadSites();
    // Sites whose last links dropped soon after their login sit this round
    // out while another site may take it.
    std::vector<CServerSite> sound = sites;
    std::erase_if(sound, [&](const CServerSite& site) { return IsResting(site, now); });
    if (!sound.empty())
        sites.swap(sound);
    if (sites.empty())
        return;
    m_state = eConnecting;
    for (const CServerSite& site : sites) {
        auto* session = new CQuoteSession(this);
        if (session->Start(site))
            m_candidates.push_back(session);
        else
            delete session;
    }
}

void CQuoteServer::TickConnecting()
{
    uint32_t now = Now();
    CQuoteSession* best = nullptr;
    bool waiting = false;
    for (CQuoteSession* s : m_candidates) {
        if (s->m_state == CQuoteSession::eConnecting && now - s->m_startTick > kLoginTimeoutMs) {
            s->m_state = CQuoteSession::eClosed;
            s->m_failed = 1;
        }
        if (s->m_state == CQuoteSession::eReady && (!best || s->m_latency < best->m_latency))
            best = s;
        if (s->m_state != CQuoteSession::eClosed)
            waiting = true;
    }
    if (best) {
        m_candidates.erase(std::find(m_candidates.begin(), m_candidates.end(), best));
        DeleteCandidates();
        m_active = best;
        m_state = eConnected;
        m_linkStart = now;
        OnConnectResult(0);
        return;
    }
    if (waiting)
        return;
    m_state = eClosed;
    m_backOff = true;
    m_backOffStart = now;
    DeleteCandidates();
    OnConnectResult(1);
}

void CQuoteServer::TickConnected()
{
    uint32_t now = Now();
    if (!m_active || m_active->m_state != CQuoteSession::eReady || now - m_active->m_lastReceiveTick > kSilenceMs) {
        m_state = eClosed;
        if (m_active)
            NoteLinkEnd(now);
        DeleteActive();
        OnConnectLost();
        m_backOff = false;
        return;
    }
    if (now - m_active->m_lastSendTick > kHeartbeatMs)
        m_active->SendHeartbeat();
    RefreshSubscription();
}

void CQuoteServer::OnSessionPacket(CQuoteSession* session, const char* body, uint32_t length)
{
    if (session != m_active || !body)
        return;
    // The packet's own buffer, taken from the session: a callback may close
    // the link and free the session's. The session gets the spare buffer of
    // an earlier packet in its place, so that neither a push nor a long
    // answer is copied or needs new memory.
    std::vector<char> packet = std::move(m_spare);
    if (!session->TakePacket(body, packet))
        packet.assign(body, body + length);
    HandlePacket(packet, 0);
    // A long answer's buffer is let go, not kept for the rest of the session.
    if (packet.capacity() <= kKeptSpareBytes && packet.capacity() > m_spare.capacity())
        m_spare.swap(packet);
}

void CQuoteServer::HandlePacket(std::vector<char>& packet, int depth)
{
    if (packet.size() < kHeaderSize)
        return;
    switch (uint8_t(packet[0])) {
    case kEnvelope: HandleEnvelope(packet, depth); break;
    case kHeartbeatAnswer: break;
    case kMarketList: HandleMarketList(packet); break;
    case kMarketInit: HandleMarketInit(packet); break;
    case kReport: HandleReports(packet); break;
    default: HandleAnswer(packet); break;
    }
}

void CQuoteServer::HandleEnvelope(const std::vector<char>& packet, int depth)
{
    if (depth >= kMaxEnvelopeDepth || packet.size() < kEnvelopeHeaderSize + 1)
        return;
    uint32_t raw = ReadLE<uint32_t>(packet.data() + kEnvelopeRawOffset);
    uint32_t packed = ReadLE<uint32_t>(packet.data() + kEnvelopePackedOffset);
    if (uint64_t(packed) + kEnvelopeHeaderSize > packet.size() || raw == 0 || raw > kMaxEnvelopeRaw)
        return;
    // The stated size bounds the buffer; what is reserved follows the data.
    std::vector<char> inflated;
    if (!CInflater::Inflate(packet.data() + kEnvelopeHeaderSize, packed, raw, inflated) || inflated.size() != raw)
        return;
    HandlePacket(inflated, depth + 1);
}

void CQuoteServer::HandleMarketList(const std::vector<char>& packet)
{
    if (packet.size() < kMarketListRecordsOffset)
        return;
    size_t count = std::min<size_t>(uint8_t(packet[kMarketListCountOffset]),
                                    (packet.size() - kMarketListRecordsOffset) / kMarketListRecordSize);
    CQuoteStore& store = CQuoteStore::GetInstance();
    for (size_t i = 0; i < count; ++i) {
        const char* record = packet.data() + kMarketListRecordsOffset + i * kMarketListRecordSize;
        if (record[kRecordPresentOffset] != kPresent)
            continue;
        uint8_t id = uint8_t(record[0]);
        int32_t tradeDate = ReadLE<int32_t>(record + kRecordTradeDateOffset);
        int32_t version = ReadLE<int32_t>(record + kRecordVersionOffset);
        CMarketImpl* market = store.FindMarket(id);
        if (market)
            market->ResetPushNumbers();
        if (market && market->m_tradeDate == tradeDate && market->m_version2 == version)
            continue;
        if (SendMarketInit(id))
            m_awaitedInits.push_back(id);
    }
    m_listAnswered = true;
    if (m_awaitedInits.empty())
        ResendLost();
}

bool CQuoteServer::SendMarketInit(uint8_t market)
{
    char request[kMarketInitRequestSize] = {char(kMarketInit)};
    WriteLE<uint16_t>(request + kSerialOffset, market);   // the market id stands in the serial
    request[kHeaderSize] = char(market);
    return Send(request, sizeof request);
}

void CQuoteServer::HandleMarketInit(std::vector<char>& packet)
{
    uint16_t id = ReadLE<uint16_t>(packet.data() + kSerialOffset);
    CQuoteStore::GetInstance().ApplyInitAnswer(packet.data(), packet.size());
    // The initialisation zeroed the market's reports, also those that a
    // push of the subscription brought before its answer came: the
    // subscription goes out again, and the server's answer to it brings
    // every report anew.
    ForgetSubscription();
    for (const PendingRef& entry : Snapshot()) {
        if (entry->dropped)
            continue;
        if (entry->active)
            SendCancel(*entry);
        Issue(*entry->request, entry->active, entry->lost, m_sendFailed,
              [&] { entry->request->OnMarketInit(this, (unsigned char)id); });
    }
    auto awaited = std::find(m_awaitedInits.begin(), m_awaitedInits.end(), uint8_t(id));
    if (awaited != m_awaitedInits.end()) {
        m_awaitedInits.erase(awaited);
        if (m_awaitedInits.empty() && m_listAnswered)
            ResendLost();
    }
    RefreshSubscription();
}

void CQuoteServer::ResendLost()
{
    for (const PendingRef& entry : Snapshot()) {
        if (entry->dropped || !entry->lost)
            continue;
        entry->lost = false;
        Issue(*entry->request, entry->active, entry->lost, m_sendFailed,
              [&] { entry->request->OnRequest(this); });
    }
    RefreshSubscription();
}

void CQuoteServer::HandleReports(std::vector<char>& packet)
{
    if (packet.size() < kReportHeaderSize || ReadLE<uint16_t>(packet.data() + kSerialOffset) != m_subscriptionSerial)
        return;
    size_t count = ReadLE<uint16_t>(packet.data() + kCountOffset);
    if (packet.size() < kReportHeaderSize + count * sizeof(SStockReport))
        return;
    auto* records = reinterpret_cast<SStockReport*>(packet.data() + kReportHeaderSize);
    // Applied in the order they came; handed on in the subscription's
    // order, which is the map's: each goes in at the map's end.
    m_pushOrder.clear();
    CQuoteClock& clock = CQuoteClock::GetInstance();
    for (size_t i = 0; i < count; ++i) {
        size_t index = records[i].index;
        if (index >= m_subscription.size())
            continue;
        if (CStockImpl* impl = m_subscription[index].GetImpl()) {
            const CMarketImpl& market = *impl->m_marketImpl;
            impl->ApplyReport(records[i]);
            clock.HeardReport(market.m_timeZone, records[i].date.Get(), records[i].time.Get());
            NoteTradeDate(market, records[i].date.Get());
        }
        m_pushOrder.push_back({uint32_t(index), uint32_t(i)});
    }
    clock.HeardPush();
    // Stable: of two reports of one security the later one is handed on.
    std::stable_sort(m_pushOrder.begin(), m_pushOrder.end(),
                     [](const TPushSlot& a, const TPushSlot& b) { return a.index < b.index; });
    std::map<CStock, SStockReport*> reports;
    for (const TPushSlot& slot : m_pushOrder)
        reports.emplace_hint(reports.end(), m_subscription[slot.index], nullptr)->second = &records[slot.record];
    for (const PendingRef& entry : Snapshot())
        if (!entry->dropped)
            entry->request->OnReport(this, reports);
}

// A report of a later trade date than its market's: the market has begun a
// new day on the server (a terminal left running overnight, a night session
// opening the next trade day). The market is initialised again, which rolls
// its series: they ask again for the new day, and the answers replace what
// the reports of the new day did to the old one's meanwhile. Once per date
// heard of: a server that keeps the market as it was is taken at its word.
void CQuoteServer::NoteTradeDate(const CMarketImpl& market, int32_t date)
{
    int32_t& asked = m_newDays[market.m_id];
    if (date <= market.m_tradeDate || date <= asked)
        return;
    asked = date;
    if (std::find(m_awaitedInits.begin(), m_awaitedInits.end(), market.m_id) == m_awaitedInits.end())
        SendMarketInit(market.m_id);
}

void CQuoteServer::HandleAnswer(std::vector<char>& packet)
{
    uint16_t serial = ReadLE<uint16_t>(packet.data() + kSerialOffset);
    if (serial == 0)
        return;
    for (const PendingRef& entry : m_pending) {
        uint8_t command;
        uint16_t last;
        if (!entry->request->GetLastCommand(command, last) || last != serial)
            continue;
        PendingRef hold = entry;
        hold->active = false;
        hold->request->OnResult(this, reinterpret_cast<SRequest*>(packet.data()), unsigned(packet.size()));
        return;
    }
}

void CQuoteServer::RefreshSubscription()
{
    if (m_state != eConnected)
        return;
    // What the requests want, in their order. Most ticks it is what they
    // wanted the tick before, which one pass over the keys tells.
    m_asked.clear();
    for (const PendingRef& entry : m_pending)
        entry->request->OnGetReportStock(m_asked);
    if (m_asked.size() == m_lastAsked.size()
        && std::equal(m_asked.begin(), m_asked.end(), m_lastAsked.begin(),
                      [](const CStock& a, const TStockKey& b) { return TStockKey(a) == b; }))
        return;
    m_lastAsked.assign(m_asked.begin(), m_asked.end());

    // The subscription: every key once, in key order (the first of equal
    // ones kept).
    std::vector<CStock> wanted = m_asked;
    std::stable_sort(wanted.begin(), wanted.end());
    auto same = [](const CStock& a, const CStock& b) { return !(a < b) && !(b < a); };
    wanted.erase(std::unique(wanted.begin(), wanted.end(), same), wanted.end());
    if (wanted.size() == m_subscription.size() && std::equal(wanted.begin(), wanted.end(), m_subscription.begin(), same))
        return;

    m_subscription = std::move(wanted);
    if (m_subscription.size() > kMaxSubscription)
        m_subscription.resize(kMaxSubscription);
    ++m_subscriptionSerial;
    std::vector<char> packet(kReportHeaderSize + m_subscription.size() * kSubscriptionEntrySize);
    packet[0] = char(kReport);
    WriteLE<uint16_t>(packet.data() + kSerialOffset, m_subscriptionSerial);
    WriteLE<uint16_t>(packet.data() + kCountOffset, uint16_t(m_subscription.size()));
    char* entry = packet.data() + kReportHeaderSize;
    for (const CStock& stock : m_subscription) {
        CStockImpl* impl = stock.GetImpl();
        WriteLE<uint16_t>(entry, impl && impl->m_report ? uint16_t(impl->m_report->pushNumber) : 0);
        entry[2] = char(stock.m_market);
        std::memcpy(entry + 3, stock.m_code, strnlen(stock.m_code, kSubscriptionCodeSize));
        entry += kSubscriptionEntrySize;
    }
    if (!Send(packet.data(), int(packet.size())))
        ForgetSubscription();
}

void CQuoteServer::ForgetSubscription()
{
    m_subscription.clear();
    m_lastAsked.clear();
}
