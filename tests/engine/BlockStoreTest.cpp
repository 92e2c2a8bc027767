#include "engine/BlockStore.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "platform/core/File.h"
#include "tests/engine/BlockFixture.h"

class BlockStoreTest : public BlockFixture {
protected:
    void WriteDefaultMarketFile()
    {
        const EmbeddedResource* file = FindEmbeddedResource("market.xml");
        ASSERT_NE(file, nullptr);
        Spit(m_dataDir + "market.xml", std::string(reinterpret_cast<const char*>(file->data), file->size));
    }
};

TEST_F(BlockStoreTest, DefaultMarketFileGivesTheFuturesBlocks)
{
    WriteDefaultMarketFile();
    Blocks().ReadMarketFile();
    std::vector<CBlock> blocks;
    ASSERT_TRUE(CBlock("期货").GetBlockList(blocks));
    EXPECT_EQ(Names(blocks), "港交所 CME外汇 CME农业 CME能源 EUREX CME金属 CME指数 中国A50指数");

    MarketInitAnswer energy;
    energy.market = 103;
    energy.stocks = {{"CL", "原油", 0x0600, 2, 0, 1, 0, 0}, {"CLIDX", "原油指数", 0x0100, 2, 0, 1, 0, 0},
        {"NG", "天然气", 0x0600, 3, 0, 1, 0, 0}};
    Init(energy);
    std::vector<CStock> stocks;
    CBlock block("CME能源");
    ASSERT_TRUE(block.GetStockList(stocks));
    EXPECT_EQ(Keys(stocks), "103,CL;103,NG;");
    EXPECT_EQ(block.GetStockCount(), 2);
    EXPECT_EQ(block.GetType(), 0x0600);
    std::vector<TMarket_Type> types;
    ASSERT_TRUE(block.GetMarketType(types));
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].market, 103);
    EXPECT_EQ(types[0].type, 0x0600);

    // A missing market gives an empty list, not a failure.
    EXPECT_TRUE(CBlock("EUREX").GetStockList(stocks));
    EXPECT_TRUE(stocks.empty());
    EXPECT_EQ(Blocks().GetKeyIndex().size(), 8u);
}

TEST_F(BlockStoreTest, MarketFileAttributesAndNesting)
{
    Spit(m_dataDir + "Market.xml",
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
        "<R><外盘 Key=\"ignored\"><金属 MarketClass=\"106-0X0600,,abc,106-0X0700\" Key=\"JS,jinshu HJ\" "
        "SortKey=\"S1\" SumKey=\"M1\" ClassType=\"0X0700\"/></外盘><空/></R>");
    Blocks().ReadMarketFile();
    std::vector<CBlock> blocks;
    CBlock("期货").GetAllBlockList(nullptr, blocks);
    EXPECT_EQ(Names(blocks, true), "/外盘 外盘/金属 /空");
    CBlock metals("金属");
    EXPECT_EQ(metals.GetSpiritKey(), "JS,jinshu HJ");
    EXPECT_EQ(metals.GetSumKey(), "M1");
    EXPECT_EQ(metals.GetType(), 0x0700);
    std::vector<TMarket_Type> types;
    EXPECT_TRUE(metals.GetMarketType(types));
    EXPECT_EQ(types.size(), 2u);                // "abc" has no dash
    EXPECT_EQ(CBlock("外盘").GetSpiritKey(), ""); // attributes of a block with sub-blocks are not read

    std::vector<std::string> index;
    for (const auto& entry : Blocks().GetKeyIndex())
        index.push_back(std::to_string(entry.kind) + ":" + entry.text);
    EXPECT_EQ(index, (std::vector<std::string>{"1:S1", "2:M1", "0:JS", "0:jinshu", "0:HJ", "3:金属", "3:空"}));

    // An unreadable file leaves "期货" empty.
    Spit(m_dataDir + "Market.xml", "<R><broken></R>");
    Blocks().ReadMarketFile();
    EXPECT_TRUE(CBlock("期货").IsAvailable());
    CBlock("期货").GetBlockList(blocks);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(BlockStoreTest, WatchListsLoadAndSaveBack)
{
    Init(ThreeStocks(0));
    Spit(m_configDir + "userdefstock.xml",
        "<自选><List Name=\"默认自选\" Stock=\"0,600036;\"/>"
        "<list Name=\"我的\" Stock=\"0,600000;nocomma;1 000001;0,999999;\" Key=\"WD\"/>"
        "<Other Name=\"x\"/><List Name=\"空\" Key=\"unread\"/></自选>");
    Blocks().ReadWatchFile();

    std::vector<CBlock> lists;
    CBlock("自选").GetBlockList(lists);
    EXPECT_EQ(Names(lists), "默认自选 我的 空");
    std::vector<CStock> stocks;
    CBlock("我的").GetStockList(stocks);
    EXPECT_EQ(Keys(stocks), "0,600000;");          // securities not in the database are kept but not listed
    EXPECT_EQ(CBlock("我的").GetSpiritKey(), "WD");
    EXPECT_EQ(CBlock("空").GetSpiritKey(), "");
    CBlock("默认自选").GetStockList(stocks);
    EXPECT_EQ(Keys(stocks), "0,600036;");

    ASSERT_TRUE(CBlock().SaveDefineFile());
    TiXmlDocument saved;
    saved.Parse(Slurp(m_configDir + "UserDefStock.xml").c_str(), nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(saved.Error());
    EXPECT_EQ(saved.FirstChild()->Type(), TiXmlNode::TINYXML_ELEMENT);   // no declaration
    const TiXmlElement* mine = saved.RootElement()->FirstChildElement()->NextSiblingElement();
    EXPECT_STREQ(mine->Attribute("Name"), "我的");
    EXPECT_STREQ(mine->Attribute("Stock"), "0,600000;1,000001;0,999999;");
    EXPECT_STREQ(mine->Attribute("Key"), "WD");
    EXPECT_EQ(saved.RootElement()->FirstChildElement()->Attribute("Key"), nullptr);

    // Reading the saved file gives the same lists.
    Blocks().Reset();
    Blocks().ReadWatchFile();
    CBlock("自选").GetBlockList(lists);
    EXPECT_EQ(Names(lists), "默认自选 我的 空");
    CBlock("我的").GetStockList(stocks);
    EXPECT_EQ(Keys(stocks), "0,600000;");
    EXPECT_EQ(Blocks().Find("默认自选")->m_flags, 3);
}

TEST_F(BlockStoreTest, UnreadableWatchListsAreKeptAside)
{
    const struct {
        const char* content;
    } cases[] = {{"<自选><List Name=\"我的\" Stock=\"0,600000;\"></自选>"}, {"<其他/>"}, {""}};
    for (const auto& c : cases) {
        Spit(m_configDir + "UserDefStock.xml", c.content);
        core::file::DeleteFile(m_configDir + "UserDefStock.xml.bad");
        Blocks().ReadWatchFile();
        std::vector<CBlock> lists;
        CBlock("自选").GetBlockList(lists);
        EXPECT_EQ(Names(lists), "默认自选") << c.content;
        EXPECT_EQ(Slurp(m_configDir + "UserDefStock.xml.bad"), c.content);
        ASSERT_TRUE(Blocks().SaveWatchFile());
        EXPECT_EQ(Slurp(m_configDir + "UserDefStock.xml.bad"), c.content);
    }

    // No file at all is a first start: nothing to keep.
    core::file::DeleteFile(m_configDir + "UserDefStock.xml");
    core::file::DeleteFile(m_configDir + "UserDefStock.xml.bad");
    Blocks().ReadWatchFile();
    EXPECT_FALSE(core::file::Exists(m_configDir + "UserDefStock.xml.bad"));
}
