/*
 * Brings a stock account up against a test trade server and takes it down again, so that a test
 * body starts already logged in. SetUp fills the quotes and the book, starts the server, writes
 * its port into the configuration and then creates the trade engine and logs in. TearDown removes
 * the engine before it stops the server. The loop does not advance by itself here, so Commit and
 * RunUntil drive it. The quote table is read through a callback of the book, and a lock guards it.
 */
#include "tests/stock/StockServerFixture.h"

#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"

#include <algorithm>
#include <memory>

void FixedQuotes::Set(const std::string& code, float last, float bid, float ask)
{
    std::lock_guard<std::mutex> hold(m_lock);
    peers::PeerQuote& q = m_quotes[code];
    q.last = last;
    q.bidPrice[0] = bid;
    q.askPrice[0] = ask;
}

bool FixedQuotes::Read(const std::string&, const std::string& code, peers::PeerQuote& out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_quotes.find(code);
    if (it == m_quotes.end())
        return false;
    out = it->second;
    return true;
}

void StockServerFixture::SetUp()
{
    // The account stores live for the whole process: each test its own id.
    static int run = 0;
    ++run;
    // The run number makes the id differ from test to test, so the stores kept by the process hold
    // nothing under it yet.
    stockId = "S\"\\" + peers::TestTradeServer::kNameWithTrail5C + std::to_string(run);
    account = CTradeAccount(CTradeAccount::EType(5), CTradeAccount::ECashType(1), stockId);

    quotes.Set("00700", 388.2f, 388.0f, 388.4f);
    quotes.Set("AAPL", 190.5f, 190.4f, 190.6f);
    auto book = std::make_unique<peers::SecuritiesBook>(
        "DXR/Sub/", peers::SecuritiesBook::SampleSecurities(),
        [this](const std::string& market, const std::string& code, peers::PeerQuote& q) {
            return quotes.Read(market, code, q);
        });
    peers::SecuritiesBook::AccountSetup setup = peers::SecuritiesBook::SampleAccounts()[0];
    setup.id = stockId;
    setup.password = kPassword;
    book->AddAccount(setup);
    SeedBook(*book);
    server.AddBook(std::move(book));

    scope.Loop().SetAutoAdvance(false);
    ASSERT_TRUE(server.Start());
    CXMLFile xml(home.File("config") + "/Server.xml", 1);
    xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kStockSection, "IP");
    xml.SetKey(int(server.Port()), "上海站点", CServerSetting::kStockSection, "PORT");
    ASSERT_EQ(xml.SaveFile(), 1);
    CTradeComm::GetInstance()->Create();
    StockAnswers logins;
    auto* login = new CTradeLoginRequest;
    login->m_account = account;
    login->m_password = kPassword;
    logins.CommitRequest(login);
    // An answer with errNo 1 does not end the wait. The login is settled when the newest answer
    // carries another code, and 0 is the one that passes.
    ASSERT_TRUE(RunUntil([&] { return !logins.answers.empty() && logins.answers.back().errNo != 1; }));
    ASSERT_EQ(logins.answers.back().errNo, 0) << logins.answers.back().message;
}

void StockServerFixture::TearDown()
{
    CTradeComm::GetInstance()->Delete();
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    for (const std::string& error : server.Errors()) {
        // An expected entry matches as a part of the note, so a fragment is enough.
        bool expected = std::any_of(m_expectedErrors.begin(), m_expectedErrors.end(),
                                    [&](const std::string& e) { return error.find(e) != std::string::npos; });
        EXPECT_TRUE(expected) << error;
    }
    server.Stop();
}

std::time_t StockServerFixture::Noon(int year, int month, int day)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0: 15 March 2024 is 124, 2, 15.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // -1 leaves it to mktime to find out whether daylight saving applies on that day.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

bool StockServerFixture::RunUntil(const std::function<bool()>& done, int realMs)
{
    return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
}

bool StockServerFixture::Commit(CTradeRequest* request)
{
    request->m_account = account;
    // Counted before the commit, so an answer that comes during CommitRequest itself also ends the
    // wait.
    const size_t before = window.answers.size();
    window.CommitRequest(request);
    return RunUntil([&] { return window.answers.size() > before; });
}

std::string StockServerFixture::LastReceived() const
{
    auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    return received.empty() ? std::string() : received.back().raw;
}

size_t StockServerFixture::ReceivedCount() const
{
    return server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
}
