#include "engine/QuoteStore.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/BlockStore.h"
#include "engine/ConfigStore.h"
#include "engine/FileRequest.h"
#include "tests/engine/MarketFixture.h"
#include "tests/engine/RequestFakes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Start-up with the program folder pointed at a temporary home: the fixture's
// data folder must be home/data for the store to find its markets there.
class QuoteStoreTest : public MarketFixture {
protected:
    void SetUp() override
    {
        MarketFixture::SetUp();
        CAlterRequestProcessor::GetInstance();   // the notice bus comes first, as at start-up
        setenv("ORVEL_HOME", m_folder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        CConfigStore::GetInstance().CancelAllRequest();
        CBlockStore::GetInstance().Reset();
        unsetenv("ORVEL_HOME");
        MarketFixture::TearDown();
    }
};

TEST_F(QuoteStoreTest, InitialLoadsTheMarketsOnDiskInIdOrderAndBuildsTheBlocks)
{
    Init(ThreeStocks(1));
    Init(ThreeStocks(0));
    Store().Release();   // both saved to data/00 and data/01
    ASSERT_TRUE(core::file::CreateFolderChain(MarketDir(5)));   // a folder without market files

    Store().Initial();
    ASSERT_EQ(Store().GetMarkets().size(), 2u);
    EXPECT_EQ(Store().GetMarkets()[0]->m_id, 0);
    EXPECT_EQ(Store().GetMarkets()[1]->m_id, 1);
    EXPECT_EQ(CStock(1, "600000").GetName(), "浦发银行");
    EXPECT_TRUE(IsFolder(m_folder.File("res")));
    EXPECT_NE(CBlockStore::GetInstance().Find(CBlockStore::kWatchBlock), nullptr);
}

TEST_F(QuoteStoreTest, InitialMakesTheDataFolderAndStartsTheServerListRefresh)
{
    core::file::RemoveFolder(m_dataDir);
    KeepingProcessor quote("QUOTE");
    Store().Initial();
    EXPECT_TRUE(IsFolder(m_dataDir));
    EXPECT_TRUE(Store().GetMarkets().empty());

    CAlterRequest::Notify("行情初始化", nullptr);
    EXPECT_TRUE(quote.m_kept.empty());
    CAlterRequest::Notify(CConfigStore::kQuoteConnectedTopic, nullptr);
    ASSERT_EQ(quote.m_kept.size(), 1u);
    auto* request = dynamic_cast<QuoteRequest::CFileRequest*>(quote.m_kept[0]);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetRemotePath(), "Test\\Server.XML");
    EXPECT_EQ(request->GetLocalPath(), m_configDir + "Server.xml");

    CConfigStore::GetInstance().CancelAllRequest();
    EXPECT_TRUE(quote.m_kept.empty());
}

} // namespace
