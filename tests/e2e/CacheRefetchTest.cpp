#include "engine/AlterRequest.h"
#include "engine/Engine.h"
#include "engine/MarketImpl.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestDelegate.h"
#include "engine/ServerSetting.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

// The market files are copies of what the quote server sends, written
// without waiting for the disk: a crash may leave one cut short. The next
// start must notice and fetch the market again.

namespace {

constexpr int32_t kTradeDate = 20261216;
constexpr int kStepMs = 20000;
// The stock market of the sample and the futures market whose file is cut.
constexpr BYTE kKept = 0;
constexpr BYTE kCut = 65;
constexpr size_t kFileHeader = 16;
constexpr size_t kStaticRecord = 182;

// Hears which markets were initialised.
class InitListener : public CRequestDelegate {
public:
    void OnReply(CRequest* request) override
    {
        if (request->m_name == kMarketInitTopic)
            inits.push_back(*static_cast<BYTE*>(static_cast<CAlterRequest*>(request)->m_data));
    }
    bool Heard(BYTE id) const { return std::find(inits.begin(), inits.end(), id) != inits.end(); }
    std::vector<BYTE> inits;
};

struct CutCase {
    const char* name;
    const char* file;
    // Bytes left of the file; the records' size makes the rest.
    size_t keep;
};

class CacheRefetchTest : public ::testing::TestWithParam<CutCase> {
protected:
    void SetUp() override
    {
        for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(kTradeDate))
            if (m.id == kKept || m.id == kCut)
                quotes.AddMarket(m);
        quotes.SetExpectedLoginWord({});
        ASSERT_TRUE(quotes.Start());
        CXMLFile xml(home.File("config/Server.xml"), 1);
        xml.SetKey("127.0.0.1", "本机", CServerSetting::kQuoteSection, "IP");
        xml.SetKey(int(quotes.Port()), "本机", CServerSetting::kQuoteSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    void TearDown() override
    {
        listener.CancelAllRequest();
        CEngine::Release();
        quotes.Stop();
    }

    // Starts the engine, connects and waits until the market list has been
    // answered and every market asked for has come.
    void Start()
    {
        CEngine::Initial();
        listener.inits.clear();
        listener.CommitRequest(new CAlterRequest(kMarketInitTopic));
        CQuoteComm::GetInstance()->Connect();
    }
    bool BothMarketsLoaded()
    {
        CQuoteStore& store = CQuoteStore::GetInstance();
        return store.FindMarket(kKept) && store.FindMarket(kCut);
    }
    std::string CutFolder() const
    {
        char folder[8];
        std::snprintf(folder, sizeof folder, "%02d", int(kCut));
        return CSystem::GetDataDir() + folder + "/";
    }

    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestQuoteServer quotes;
    InitListener listener;
};

} // namespace

TEST_P(CacheRefetchTest, AMarketFileCutShortIsFetchedAgainAtTheNextStart)
{
    // A first start fills the data folder; shut-down writes the files again.
    Start();
    ASSERT_TRUE(PumpUntil([&] { return listener.Heard(kKept) && listener.Heard(kCut); }, kStepMs));
    const size_t securities = CQuoteStore::GetInstance().FindMarket(kCut)->StockCount();
    ASSERT_GT(securities, 1u);
    listener.CancelAllRequest();
    CEngine::Release();

    const std::string stockFile = CutFolder() + "Stock.Dat";
    ASSERT_EQ(std::filesystem::file_size(stockFile), kFileHeader + securities * kStaticRecord);
    // A crash while the file was written: what reached the disk is cut short.
    const std::string cut = CutFolder() + GetParam().file;
    ASSERT_GT(std::filesystem::file_size(cut), GetParam().keep);
    std::filesystem::resize_file(cut, GetParam().keep);

    // The next start leaves the cut market out, keeps the whole one, and the
    // quote server's market list brings the cut one back.
    CEngine::Initial();
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(kCut), nullptr);
    EXPECT_NE(CQuoteStore::GetInstance().FindMarket(kKept), nullptr);
    CEngine::Release();
    Start();
    ASSERT_TRUE(PumpUntil([&] { return listener.Heard(kCut) && BothMarketsLoaded(); }, kStepMs));
    EXPECT_FALSE(listener.Heard(kKept)) << "the whole market is not fetched again";
    EXPECT_EQ(CQuoteStore::GetInstance().FindMarket(kCut)->StockCount(), securities);
    EXPECT_EQ(std::filesystem::file_size(stockFile), kFileHeader + securities * kStaticRecord);
}

INSTANTIATE_TEST_SUITE_P(Files, CacheRefetchTest,
                         ::testing::Values(CutCase{"MarketDatInItsRecord", "Market.Dat", 100},
                                           CutCase{"MarketDatInItsHeader", "Market.Dat", 10},
                                           CutCase{"StockDatBetweenRecords", "Stock.Dat", kFileHeader + kStaticRecord},
                                           CutCase{"StockDatInARecord", "Stock.Dat", kFileHeader + 100},
                                           CutCase{"StockDatEmpty", "Stock.Dat", 0}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });
