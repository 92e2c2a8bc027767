#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "engine/EmbeddedResources.h"
#include "engine/Engine.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/RequestProcessor.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/TimerTable.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/Pump.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace file = core::file;

namespace {

constexpr int32_t kTradeDate = 20261216;

// Counts the notices and the answers it hears.
class Listener : public CRequestDelegate {
public:
    void OnReply(CRequest*) override { ++heard; }
    void OnResponse(CRequest*) override { ++answered; }
    int heard = 0;
    int answered = 0;
};

struct DefaultFile {
    const char* path; // below the program folder
    const char* type;
    unsigned id;
};

const DefaultFile kDefaults[] = {
    {"config/py.dat", "FILE", 102},
    {"data/market.xml", "FILE", 103},
    {"config/fcconfig.XML", "FONTCOLOR", 114},
    {"config/经典风格.XML", "FONTCOLOR", 115},
    {"config/经典风格backup.XML", "FONTCOLOR", 115},
};

std::string Embedded(const DefaultFile& f)
{
    const EmbeddedResource* resource = FindEmbeddedResource(FindEmbeddedModule("Engine"), f.type, f.id);
    return resource ? std::string(reinterpret_cast<const char*>(resource->data), resource->size) : std::string();
}

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CEngine::Release();
    }

    VirtualLoopScope scope;
    ProgramHome home;
};

} // namespace

// One life of the module, as the program lives it: the user's edits of the
// default files are put back, the processors stand in their order, the ticks
// drive the quote connection, and the release stops every timer and keeps the
// user's watch lists.
TEST_F(EngineTest, StartsInOrderAndStopsLeavingNoTimerAndTheWatchLists)
{
    for (const DefaultFile& f : kDefaults)
        ASSERT_TRUE(file::WriteFile(home.File(f.path), "edited by the user"));
    peers::TestQuoteServer peer;
    for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(kTradeDate))
        peer.AddMarket(m);
    ASSERT_TRUE(peer.Start());
    {
        CXMLFile xml(home.File("config/Server.xml"), 1);
        xml.SetKey("127.0.0.1", "本机", CServerSetting::kQuoteSection, "IP");
        xml.SetKey(int(peer.Port()), "本机", CServerSetting::kQuoteSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    const size_t timersBefore = core::TimerTable::Instance().Count();

    CEngine::Initial();

    for (const DefaultFile& f : kDefaults) {
        SCOPED_TRACE(f.path);
        std::string bytes;
        EXPECT_TRUE(file::ReadFile(home.File(f.path), bytes));
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, Embedded(f));
    }

    ASSERT_EQ(CRequestProcessor::GetProcessorCount(), 3);
    EXPECT_EQ(CRequestProcessor::GetProcessor(0), CAlterRequestProcessor::GetInstance());
    EXPECT_EQ(CRequestProcessor::GetProcessor(1), CQuoteComm::GetInstance()->GetServer());
    EXPECT_EQ(CRequestProcessor::GetProcessor(2), CTradeComm::GetInstance());
    EXPECT_EQ(core::TimerTable::Instance().Count(), timersBefore + 2);

    // A notice subscription committed without a processor finds the bus.
    Listener listener;
    listener.CommitRequest(new CAlterRequest("测试通知"));
    CAlterRequest::Notify("测试通知", nullptr);
    EXPECT_EQ(listener.heard, 1);

    // The quote tick runs the connection the program opens.
    CQuoteComm::GetInstance()->Connect();
    ASSERT_TRUE(PumpUntil([] {
        return CQuoteComm::GetInstance()->GetServer()->m_state == CServerState::eConnected
            && CQuoteStore::GetInstance().GetMarkets().size() == 3;
    }, 10000));

    CBlockStore& blocks = CBlockStore::GetInstance();
    CBlockImpl* mine = blocks.AddBlock(blocks.Find(CBlockStore::kWatchBlock), "我的自选");
    ASSERT_NE(mine, nullptr);
    mine->m_stocks = {CStock(0, "600000"), CStock(65, "AU2606")};

    CEngine::Release();

    EXPECT_EQ(core::TimerTable::Instance().Count(), timersBefore);
    // The trade manager would start a login on its next tick; none comes.
    Listener late;
    auto* login = new CTradeLoginRequest;
    login->m_account = CTradeAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "880001");
    late.CommitRequest(login);
    scope.Advance(1000);
    EXPECT_EQ(late.answered, 0);
    EXPECT_EQ(CTradeComm::GetInstance()->GetServerCount(), 0);
    EXPECT_EQ(CQuoteComm::GetInstance()->GetServer(), nullptr);
    EXPECT_TRUE(CQuoteStore::GetInstance().GetMarkets().empty());
    // The quote link went with the server.
    EXPECT_TRUE(PumpUntil([&] { return peer.LoggedInCount() == 0; }));

    std::string saved;
    ASSERT_TRUE(file::ReadFile(home.File("config/UserDefStock.xml"), saved));
    EXPECT_NE(saved.find("我的自选"), std::string::npos) << saved;
    EXPECT_NE(saved.find("0,600000;65,AU2606;"), std::string::npos) << saved;
    EXPECT_TRUE(peer.Errors().empty()) << peer.Errors().front();
}

// Without a start the watch lists were never read; a release must not write
// an empty list over them.
TEST_F(EngineTest, ReleaseWithoutStartLeavesTheWatchListsAlone)
{
    const std::string lists = "<自选><List Name=\"甲\" Stock=\"0,600000;\" /></自选>";
    ASSERT_TRUE(file::WriteFile(home.File("config/UserDefStock.xml"), lists));
    CBlockStore::GetInstance().SetFolders(home.File("data/"), home.File("config/"));
    CEngine::Release();
    std::string after;
    ASSERT_TRUE(file::ReadFile(home.File("config/UserDefStock.xml"), after));
    EXPECT_EQ(after, lists);
}
