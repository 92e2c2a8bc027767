/*
 * Runs a test trade server with a securities book and logs two sample accounts in to it through
 * the program's own trade connection. SetUp starts the server, writes its address into the
 * configuration, creates the connection and then logs in. Tests send requests through Commit,
 * which pumps the loop until the recorder has the answer, and read what the server received
 * through LastReceived and ReceivedCount.
 */
#include "tests/hkstock/HkServerFixture.h"

#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"
#include "trade/hkstock/EntrustRequest.h"

#include <mutex>

namespace {
using EType = CTradeAccount::EType;
using ECashType = CTradeAccount::ECashType;
// The book reads quotes from its server thread.
std::mutex g_quoteLock;
} // namespace

void HkServerFixture::SetUp()
{
    auto book = std::make_unique<peers::HkBook>([this](const std::string& market, const std::string& code,
                                                       peers::PeerQuote& q) {
        std::lock_guard lock(g_quoteLock);
        auto it = quotes.find(market + "/" + code);
        if (it == quotes.end())
            return false;
        q.bidPrice[0] = it->second.bid;
        q.askPrice[0] = it->second.ask;
        q.last = it->second.last;
        return true;
    });
    // A fixed book time keeps the times it gives out the same from run to run.
    book->SetClock("20261217093015");
    const auto samples = peers::HkBook::SampleAccounts();
    for (const auto& setup : samples)
        book->AddAccount(setup);
    server.AddBook(std::move(book));
    cash = CTradeAccount(EType(2), ECashType(1), samples[0].id);
    credit = CTradeAccount(EType(2), ECashType(1), samples[1].id);

    scope.Loop().SetAutoAdvance(false);
    ASSERT_TRUE(server.Start());
    // The port is asked of the started server, and the file is saved before CTradeComm is created,
    // so the address is in place by then.
    CXMLFile xml(home.File("config") + "/Server.xml", 1);
    xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kStockSection, "IP");
    xml.SetKey(int(server.Port()), "上海站点", CServerSetting::kStockSection, "PORT");
    ASSERT_EQ(xml.SaveFile(), 1);
    CTradeComm::GetInstance()->Create();
    struct Logins : CRequestDelegate {
        void OnResponse(CRequest* r) override { errnos.push_back(static_cast<CTradeRequest*>(r)->m_errno); }
        std::vector<int> errnos;
    } logins;
    for (size_t i = 0; i < 2; ++i) {
        auto* login = new CTradeLoginRequest;
        login->m_account = i == 0 ? cash : credit;
        login->m_password = samples[i].password;
        logins.CommitRequest(login);
        // An errno of 1 does not end the wait; the login counts as answered once the latest errno
        // is something else, and that has to be 0.
        ASSERT_TRUE(RunUntil([&] { return !logins.errnos.empty() && logins.errnos.back() != 1; }));
        ASSERT_EQ(logins.errnos.back(), 0);
        // Without this the second login's wait would end at once on the first one's 0.
        logins.errnos.clear();
    }
}

void HkServerFixture::TearDown()
{
    CTradeComm::GetInstance()->Delete();
    // CTradeComm is a singleton that outlives the test, so the current account is emptied for the
    // next one.
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    for (const std::string& error : server.Errors())
        ADD_FAILURE() << error;
    server.Stop();
}

bool HkServerFixture::RunUntil(const std::function<bool()>& done, int realMs)
{
    return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
}

CTradeRequest* HkServerFixture::Commit(CTradeRequest* request, const CTradeAccount& account)
{
    if (request->m_account.m_id.empty())
        request->m_account = account;
    const size_t before = window.answers.size();
    window.CommitRequest(request);
    // Waiting for the count to grow keeps an earlier answer from being taken for this one. Null
    // means the time ran out; otherwise the recorder holds the reference, so the caller must not
    // release the request.
    if (!RunUntil([&] { return window.answers.size() > before; }))
        return nullptr;
    return window.answers.back();
}

std::string HkServerFixture::PlaceLimitBuy(const CStock& stock, double price, int qty)
{
    auto* buy = new sablon::CEntrustRequest;
    buy->m_mode = sablon::CEntrustRequest::eInsert;
    buy->m_tradeType = 6;
    buy->m_stock = stock;
    buy->m_price = price;
    buy->m_qty = qty;
    // A timeout gives null here, and the cast passes it on. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the lines after them still have to
    // cope with null.
    auto* placed = dynamic_cast<sablon::CEntrustRequest*>(Commit(buy, cash));
    EXPECT_NE(placed, nullptr);
    EXPECT_EQ(placed ? placed->m_errno : -1, 0);
    return placed && placed->m_errno == 0 ? placed->m_newOrderId : std::string();
}

std::string HkServerFixture::LastReceived() const
{
    auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    return received.empty() ? std::string() : received.back().raw;
}

size_t HkServerFixture::ReceivedCount() const
{
    return server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
}
