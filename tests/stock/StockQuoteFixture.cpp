/*
 * Sets up and takes down a logged-in stock account between two local test servers, one for quotes
 * and one for trading. SetUp goes in dependent order: the market database is filled from the quote
 * server first, then the trade server starts with a book that prices from those quotes, then its
 * port is written to the settings and the login is sent. RunUntil drives all of this, since the
 * virtual clock moves only when it advances it. Received and Expected let a test compare the
 * requests that arrived with the text they should have.
 */
#include "tests/stock/StockQuoteFixture.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/ConfigStore.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/TradeRequest.h"
#include "engine/XMLFile.h"
#include "tests/peers/SecuritiesBook.h"
#include "platform/core/WinApi.h"
#include "tests/support/Pump.h"
#include "trade/stock/StockCache.h"

#include <algorithm>
#include <chrono>

namespace {

class LoginAnswer : public CRequestDelegate {
public:
    void OnResponse(CRequest* request) override
    {
        auto* trade = static_cast<CTradeRequest*>(request);
        // An answer with errno 1 does not end the wait; the login counts as finished only with
        // another code, and 0 is the one SetUp accepts.
        done = trade->m_errno != 1;
        errNo = trade->m_errno;
        message = trade->m_message;
    }
    bool done = false;
    int errNo = -1;
    std::string message;
};

} // namespace

void StockQuoteFixture::SetUp()
{
    static int run = 0;
    // A new id for each test in the process (E1, E2 and so on), so state kept by account in
    // process-wide objects does not carry over.
    stockId = "E" + std::to_string(++run);
    account = CTradeAccount(CTradeAccount::EType(5), CTradeAccount::ECashType(1), stockId);
    scope.Loop().SetAutoAdvance(false);

    // The market database.
    CAlterRequestProcessor::GetInstance();
    CConfigStore::GetInstance().CancelAllRequest();
    CQuoteStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
    auto markets = peers::TestQuoteServer::SampleMarkets(kTradeDate);
    for (const peers::PeerMarket& m :
         peers::SecuritiesBook::QuoteMarkets(peers::SecuritiesBook::SampleSecurities(), kTradeDate))
        markets.push_back(m);
    // MSFT is held but unknown to the market database.
    for (peers::PeerMarket& m : markets)
        m.securities.erase(std::remove_if(m.securities.begin(), m.securities.end(),
                                          [](const peers::PeerSecurity& s) { return s.code == "MSFT"; }),
                           m.securities.end());
    for (peers::PeerMarket& m : markets)
        if (m.id == 1 && !m.securities.empty()) {
            // A copy, changed before it is added, so the security it was taken from keeps its own
            // code and name.
            peers::PeerSecurity b = m.securities.back();
            b.code = "200001";
            b.name = "深B股";
            m.securities.push_back(b);
        }
    for (const peers::PeerMarket& m : markets)
        quotePeer.AddMarket(m);
    ASSERT_TRUE(quotePeer.Start());
    quote = std::make_unique<CQuoteServer>();
    quote->Connect(CServerSite("site", "127.0.0.1", quotePeer.Port(), false));
    ASSERT_TRUE(RunUntil([&] {
        // Being connected is not enough: the markets arrive afterwards, and later steps need all
        // of them in the store.
        return quote->m_state == CServerState::eConnected
            && CQuoteStore::GetInstance().GetMarkets().size() == markets.size();
    }));

    // The trade server, pricing fills with the quote server's quotes.
    auto book = std::make_unique<peers::SecuritiesBook>(
        "DXR/Sub/", peers::SecuritiesBook::SampleSecurities(),
        [this](const std::string&, const std::string& code, peers::PeerQuote& q) {
            // Market ids are tried in this order and the first that knows the code gives the
            // price, so a code listed in two of them takes the earlier one's.
            for (uint8_t id : {uint8_t('H'), uint8_t('9'), uint8_t(1), uint8_t(0)})
                if (quotePeer.ReadQuote(id, code, q))
                    return true;
            return false;
        });
    peers::SecuritiesBook::AccountSetup setup = peers::SecuritiesBook::SampleAccounts()[0];
    setup.id = stockId;
    setup.password = kPassword;
    setup.holdings.push_back({"us", "MSFT", 10, 400});
    book->AddAccount(setup);
    server.AddBook(std::move(book));
    ASSERT_TRUE(server.Start());
    // Written once the server has started, because its port is read here, and before the login
    // that needs the address.
    CXMLFile xml(home.File("config") + "/Server.xml", 1);
    xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kStockSection, "IP");
    xml.SetKey(int(server.Port()), "上海站点", CServerSetting::kStockSection, "PORT");
    ASSERT_EQ(xml.SaveFile(), 1);
    CTradeComm::GetInstance()->Create();
    LoginAnswer login;
    auto* request = new CTradeLoginRequest;
    request->m_account = account;
    request->m_password = kPassword;
    login.CommitRequest(request);
    ASSERT_TRUE(RunUntil([&] { return login.done; }));
    ASSERT_EQ(login.errNo, 0) << login.message;

    // The process-wide cache tick may run on the loop of an earlier test.
    mirrel::CStockCache::GetCacheList();
    SetTimer(nullptr, mirrel::CStockCache::kTimerId, mirrel::CStockCache::kTickMs,
             &mirrel::CStockCache::CacheTimerProc);
}

void StockQuoteFixture::TearDown()
{
    // The trade client is shut down before its server stops, and the quote connection is dropped
    // before the store it fills is released.
    CTradeComm::GetInstance()->Delete();
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    EXPECT_TRUE(server.Errors().empty()) << server.Errors().front();
    server.Stop();
    quote.reset();
    CQuoteStore::GetInstance().Release();
    EXPECT_TRUE(quotePeer.Errors().empty()) << quotePeer.Errors().front();
}

bool StockQuoteFixture::RunUntil(const std::function<bool()>& done, int realMs)
{
    // Measured on the real clock; the virtual one is moved by this very loop and could not bound
    // the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        if (quote)
            quote->OnTimer();
        PumpUntil(done, 5);
        // Checked again after pumping, so the virtual clock does not move a tick past the moment
        // the condition came true.
        if (!done())
            scope.Advance(CTradeComm::kTickMs);
    }
    return true;
}

std::vector<std::string> StockQuoteFixture::Received(const std::string& word) const
{
    std::vector<std::string> out;
    for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
        if (r.word == word)
            out.push_back(r.raw);
    return out;
}

std::string StockQuoteFixture::Expected(const char* word, const std::string& members) const
{
    // The account id goes in unescaped, which suits ids such as E1. `members` must bring its own
    // leading comma, and the session exists only after the login.
    return std::string("DXR/Sub/") + word + "\n\n{\"account_id\":\"" + stockId + "\", \"session_id\":\""
        + server.SessionIdOf(stockId) + "\"" + members + "}";
}
