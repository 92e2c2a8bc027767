/*
 * Brings up a test trade server with two accounts logged in to it, and takes both down after each
 * test. The order in SetUp matters: ids and Configure come first, then the accounts built from
 * them, then the server, whose port goes into Server.xml before the trade manager is created.
 * Requests go out through `window`, and waiting is done by running the loop until a condition
 * holds.
 */
#include "tests/futures/FuturesServerFixture.h"

#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"
#include "tests/peers/FuturesBook.h"
#include "trade/futures/HalvaneCache.h"

#include <algorithm>

namespace {
using EType = CTradeAccount::EType;
using ECashType = CTradeAccount::ECashType;

// The plug-in keeps an account's cache, with all it has heard and its log
// file, until the process ends; a test's accounts' caches go with the test.
void ReleaseCache(const CTradeAccount& account)
{
    futures::CHalvaneCache::CCacheList& list = futures::CHalvaneCache::GetCacheList();
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const futures::CHalvaneCache* cache) { return cache->Account() == account; });
    if (found == list.end())
        return;
    // The list holds plain pointers, so erasing the entry alone would leave the cache allocated.
    delete *found;
    list.erase(found);
}
} // namespace

void FuturesServerFixture::SetUp()
{
    // The account stores live for the whole process: each test its own ids.
    static int run = 0;
    m_run = ++run;
    futuresId = "F\"\\" + peers::TestTradeServer::kNameWithTrail5C + std::to_string(m_run);
    // Must come before the accounts are built: AddSampleAccounts replaces futuresId and password,
    // and futuresAccount is made from that id.
    Configure();
    futuresAccount = CTradeAccount(EType(6), ECashType(1), futuresId);
    cfdAccount = CTradeAccount(EType(4), ECashType(1), "X" + std::to_string(m_run));
    // Nothing an earlier test heard or kept is there for this test's accounts.
    for (const CTradeAccount& account : {futuresAccount, cfdAccount}) {
        std::vector<futures::TPushItem> kept;
        futures::CHalvaneCache::QueueStoredPushes(account, true, kept);
        ASSERT_TRUE(kept.empty()) << account.m_id << ": pushes of an earlier test";
        ASSERT_EQ(futures::CHalvaneCache::Find(futures::CHalvaneCache::GetCacheList(), account), nullptr)
            << account.m_id << ": the cache of an earlier test";
    }

    scope.Loop().SetAutoAdvance(false);
    ASSERT_TRUE(server.Start());
    CXMLFile xml(home.File("config") + "/Server.xml", 1);
    for (const char* section : {CServerSetting::kFuturesSection, CServerSetting::kCfdSection}) {
        xml.SetKey("127.0.0.1", "上海站点", section, "IP");
        xml.SetKey(int(server.Port()), "上海站点", section, "PORT");
    }
    ASSERT_EQ(xml.SaveFile(), 1);
    CTradeComm::GetInstance()->Create();
    AnswerRecorder logins;
    for (const CTradeAccount& account : {futuresAccount, cfdAccount}) {
        auto* login = new CTradeLoginRequest;
        login->m_account = account;
        login->m_password = password;
        logins.CommitRequest(login);
        // An answer with errNo 1 does not end the wait: after 1 and then 0, it ends at the 0.
        ASSERT_TRUE(RunUntil([&] { return !logins.answers.empty() && logins.answers.back().errNo != 1; }));
        ASSERT_EQ(logins.answers.back().errNo, 0);
        // Otherwise the first account's 0 would end the second account's wait at once.
        logins.answers.clear();
    }
}

void FuturesServerFixture::TearDown()
{
    CTradeComm::GetInstance()->Delete();
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
    // The test's windows are gone by now.
    ReleaseCache(futuresAccount);
    ReleaseCache(cfdAccount);
    for (const std::string& error : server.Errors()) {
        // A note passes when it contains one of the expected texts; with none listed, each note
        // fails the test.
        bool expected = std::any_of(m_expectedErrors.begin(), m_expectedErrors.end(),
                                    [&](const std::string& e) { return error.find(e) != std::string::npos; });
        EXPECT_TRUE(expected) << error;
    }
    server.Stop();
}

void FuturesServerFixture::AddSampleAccounts(peers::FuturesBook& book, const std::string& sampleId)
{
    for (peers::FuturesBook::AccountSetup setup : peers::FuturesBook::SampleAccounts()) {
        // Compared before the suffix is added: "F80002" matches, "F80002-7" would not. With no
        // match, futuresId and password stay as they were.
        const bool chosen = setup.id == sampleId;
        setup.id += "-" + std::to_string(m_run);
        if (chosen) {
            futuresId = setup.id;
            password = setup.password;
        }
        book.AddAccount(setup);
    }
}

bool FuturesServerFixture::RunUntil(const std::function<bool()>& done, int realMs)
{
    return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
}

bool FuturesServerFixture::Commit(CTradeRequest* request)
{
    // Counted before the commit, so an answer that arrives during it still ends the wait. True
    // means only that an answer came; its errNo is for the caller to check.
    const size_t before = window.answers.size();
    window.CommitRequest(request);
    return RunUntil([&] { return window.answers.size() > before; });
}

std::string FuturesServerFixture::LastReceived() const
{
    auto received = server.ReceivedOf(peers::TestTradeServer::Kind::Request);
    return received.empty() ? std::string() : received.back().raw;
}

size_t FuturesServerFixture::ReceivedCount() const
{
    // Taken before an action, this count is the index of the first request received after it.
    return server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
}
