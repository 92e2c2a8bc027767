/*
 * Builds the fixtures the quote tests share. Start writes a server list naming the in-process
 * quote server, brings up Engine and the modules, and then pumps messages until the markets
 * arrive. The environment outlives single tests, and Stop runs once at the end of the run through
 * a registered gtest environment. The window, watch list and notice helpers are made per test and
 * rely on Pump to have their messages delivered.
 */
#include "tests/quotemods/QuoteModsEnvironment.h"

#include "engine/AlterRequest.h"
#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Engine.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteStore.h"
#include "outside/formula/Formula.h"
#include "outside/lumeth/Lumeth.h"
#include "outside/ostrand/Ostrand.h"
#include "outside/pelliq/Pelliq.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Rect.h"
#include "platform/core/WindowStyles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace {

constexpr int kPumpStepMs = 5;
// The test server's three sample markets and a Hong Kong market.
constexpr size_t kSampleMarkets = 4;

// Hong Kong shares, whose lot sizes differ from one stock to another.
peers::PeerMarket HongKong(int32_t tradeDate)
{
    struct Stock {
        const char* code;
        const char* name;
        uint16_t lot;
        float price;
    };
    peers::PeerMarket market;
    market.id = 72;
    market.name = "港股";
    market.tradeDate = tradeDate;
    // Each period is start date, start time, end date, end time, with times as HHMMSS: 93000 is
    // 9:30:00.
    market.periods = {{tradeDate, 93000, tradeDate, 120000}, {tradeDate, 130000, tradeDate, 160000}};
    for (const Stock& stock : {Stock{"02628", "中国人寿", 1000, 12.50f}, Stock{"00388", "香港交易所", 100, 310.20f},
                               Stock{"00700", "腾讯控股", 100, 380.40f}}) {
        peers::PeerSecurity s;
        s.code = stock.code;
        s.name = stock.name;
        s.precision = 3;
        s.lotSize = stock.lot;
        s.fiveDayVolume = 1.0e6f;
        peers::PeerQuote& q = s.quote;
        q.prevClose = q.open = q.high = q.low = q.last = q.prevSettle = stock.price;
        q.priceStep = 0.05f;
        market.securities.push_back(s);
    }
    return market;
}

// Stops the modules and Engine after the last test.
class Teardown : public ::testing::Environment {
public:
    void TearDown() override { QuoteModsEnvironment::Get().Stop(); }
};
// The initialiser registers the environment before main runs the tests; gtest then owns the object
// and deletes it.
[[maybe_unused]] ::testing::Environment* const g_teardown = ::testing::AddGlobalTestEnvironment(new Teardown);

}

QuoteModsEnvironment& QuoteModsEnvironment::Get()
{
    static QuoteModsEnvironment environment;
    return environment;
}

bool QuoteModsEnvironment::Start()
{
    // Later calls neither wait nor retry. The flag is set before any step can fail, so after a
    // failed first start they just report whether the markets are there by now.
    if (m_started)
        return CQuoteStore::GetInstance().GetMarkets().size() >= kSampleMarkets;
    m_started = true;
    m_home = std::make_unique<ProgramHome>();
    for (const peers::PeerMarket& market : peers::TestQuoteServer::SampleMarkets(kTradeDate))
        m_peer.AddMarket(market);
    m_peer.AddMarket(HongKong(kTradeDate));
    m_peer.RunSession(kMorningEnd);
    if (!m_peer.Start())
        return false;
    // Built only once the server has started, since the text carries its port.
    m_serverList = std::string("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT>\n<行情主站>\n")
        + "<本机 IP=\"127.0.0.1\" PORT=\"" + std::to_string(m_peer.Port()) + "\" />\n</行情主站>\n</ROOT>\n";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Engine starts.
    std::ofstream(m_home->File("config/Server.xml"), std::ios::binary) << m_serverList;

    // The program's order of start-up.
    CEngine::Initial();
    CFormula::Initial();
    COstrand::Initial();
    CLumeth::Initial();
    CPelliq::Initial();
    CQuoteComm::GetInstance()->Connect();
    return Pump([] { return CQuoteStore::GetInstance().GetMarkets().size() >= kSampleMarkets; }, 10000);
}

void QuoteModsEnvironment::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    // The program's order of shut-down.
    CPelliq::Release();
    CLumeth::Release();
    // Not the mirror of start-up: Formula goes before Ostrand here, though it was also started
    // first.
    CFormula::Release();
    COstrand::Release();
    CEngine::Release();
    m_peer.Stop();
    m_home.reset();
}

bool Pump(const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    core::MessageQueue& queue = core::MessageQueue::Instance();
    while (!done()) {
        // The condition is asked once more at the deadline, so one that has just come true still
        // counts.
        if (Clock::now() >= deadline)
            return done();
        queue.PumpOnce(kPumpStepMs);
    }
    return true;
}

HostFrame::HostFrame()
{
    CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
}

HostFrame::~HostFrame()
{
    // Destroyed here, while the members still exist, because messages sent during destruction
    // still reach this class's WindowProc.
    if (GetSafeHwnd())
        DestroyWindow();
}

LRESULT HostFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keys are only noted; they still go on to CWnd.
    if (message == WM_KEYDOWN)
        keys.push_back(wParam);
    if (message != WM_VIEW_COMMAND)
        return CWnd::WindowProc(message, wParam, lParam);
    auto* command = reinterpret_cast<CCommand*>(lParam);
    if (!command)
        return 0;
    Received r;
    r.sender = reinterpret_cast<CWnd*>(wParam);
    r.route = command->m_route;
    r.name = command->m_name;
    r.value = command->m_value.GetText();
    r.stock = command->m_stock;
    if (command->m_stockList)
        r.stocks = *command->m_stockList;
    r.account = command->m_account;
    // Recorded before the answer is filled in, so the entry shows what the sender passed.
    received.push_back(r);
    if (command->m_name == "获取品种集") {
        command->m_stock = current;
        // The sender gets a pointer to the host's own vector, which a later 设置品种集 changes and
        // which dies with the host.
        command->m_stockList = &set;
    } else if (command->m_name == "设置品种集" && command->m_stockList) {
        set = *command->m_stockList;
        // An unavailable stock leaves the current one as it was, though the set is replaced.
        if (command->m_stock.IsAvailable())
            current = command->m_stock;
    } else if (command->m_name == "窗口状态") {
        command->m_value = windowState;
    }
    return 1;
}

WatchListScope::WatchListScope(std::vector<CStock> stocks)
    : m_stocks(std::move(stocks))
{
    CBlock(CBlockStore::kDefaultWatchList).SetStockList(m_stocks);
}

WatchListScope::~WatchListScope()
{
    // Empties the list without restoring earlier contents, so scopes must not be nested.
    CBlock(CBlockStore::kDefaultWatchList).ClearStock();
}

NoticeCounter::NoticeCounter(const std::string& topic)
    : m_topic(topic)
{
    CommitRequest(new CAlterRequest(topic));
}

void NoticeCounter::OnReply(CRequest* request)
{
    auto* notice = dynamic_cast<CAlterRequest*>(request);
    if (!notice || notice->m_name != m_topic)
        return;
    ++count;
    // The cast is unchecked: except for 行情连接, a counted topic's data must point to a CStock.
    // Without data the last stock stays.
    if (m_topic != "行情连接" && notice->m_data)
        stock = *static_cast<CStock*>(notice->m_data);
}
