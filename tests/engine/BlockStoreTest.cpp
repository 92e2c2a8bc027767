#include "engine/BlockStore.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/SetAsideFile.h"
#include "platform/core/File.h"
#include "tests/support/SetAsideCopies.h"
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

    // A list that changed is written as this copy holds it.
    CStock added(1, "000002");
    ASSERT_TRUE(CBlock("我的").AddStock(added));
    ASSERT_TRUE(CBlock().SaveDefineFile());
    TiXmlDocument saved;
    saved.Parse(Slurp(m_configDir + "UserDefStock.xml").c_str(), nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(saved.Error());
    EXPECT_EQ(saved.FirstChild()->Type(), TiXmlNode::TINYXML_ELEMENT);   // no declaration
    const TiXmlElement* mine = saved.RootElement()->FirstChildElement()->NextSiblingElement();
    EXPECT_STREQ(mine->Attribute("Name"), "我的");
    EXPECT_STREQ(mine->Attribute("Stock"), "0,600000;1,000001;0,999999;1,000002;");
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

TEST_F(BlockStoreTest, UnreadableWatchListsAreKeptUnderDatedNamesAndToldOnce)
{
    CSetAsideFile::TakeUntold();
    const std::string path = m_configDir + "UserDefStock.xml";
    for (const char* content : {"<自选><List Name=\"我的\" Stock=\"0,600000;\"></自选>", "<其他/>"}) {
        SCOPED_TRACE(content);
        for (const std::string& copy : SetAsideCopies(path))
            core::file::DeleteFile(copy);
        Spit(path, content);
        Blocks().ReadWatchFile();
        std::vector<CBlock> lists;
        CBlock("自选").GetBlockList(lists);
        EXPECT_EQ(Names(lists), "默认自选");
        ASSERT_EQ(SetAsideCopies(path).size(), 1u);
        EXPECT_EQ(Slurp(SetAsideCopies(path)[0]), content);
        const std::vector<CSetAsideFile::TCopy> told = CSetAsideFile::TakeUntold();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].copy, SetAsideCopies(path)[0]);
        // The save replaces the damaged file, which has its copy already.
        ASSERT_TRUE(Blocks().SaveWatchFile());
        EXPECT_EQ(SetAsideCopies(path).size(), 1u);
        EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());
        EXPECT_NE(Slurp(path).find("默认自选"), std::string::npos);
    }

    // No file at all is a first start, an empty one no list: nothing to keep.
    for (const std::string& copy : SetAsideCopies(path))
        core::file::DeleteFile(copy);
    Spit(path, "");
    Blocks().ReadWatchFile();
    core::file::DeleteFile(path);
    Blocks().ReadWatchFile();
    EXPECT_TRUE(SetAsideCopies(path).empty());
    EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());
}

// A damaged watch-list file is never written over before its copy exists:
// on a full disk neither the copy nor the save can be made, and the file
// stays as it is until there is room for both.
TEST_F(BlockStoreTest, OnAFullDiskADamagedWatchListFileIsNeverWrittenOver)
{
    CSetAsideFile::TakeUntold();
    const std::string path = m_configDir + "UserDefStock.xml";
    const std::string damaged = "<自选><List Name=\"我的\" Stock=\"" + std::string(2000, '1') + "\"></自选>";
    Spit(path, damaged);
    WithDiskRoomFor(64, [&] {
        Blocks().ReadWatchFile();
        CStock stock(0, "600000");
        ASSERT_TRUE(CBlock::WatchList("默认自选").AddStock(stock));
        EXPECT_FALSE(Blocks().SaveWatchFile());   // at shut-down too
    });
    EXPECT_EQ(Slurp(path), damaged);
    EXPECT_TRUE(SetAsideCopies(path).empty());
    EXPECT_TRUE(CSetAsideFile::TakeUntold().empty());

    // With room the copy comes first, then the lists.
    ASSERT_TRUE(Blocks().SaveWatchFile());
    ASSERT_EQ(SetAsideCopies(path).size(), 1u);
    EXPECT_EQ(Slurp(SetAsideCopies(path)[0]), damaged);
    EXPECT_EQ(CSetAsideFile::TakeUntold().size(), 1u);
    EXPECT_NE(Slurp(path).find("0,600000;"), std::string::npos);
}

// Two copies of the program on one folder: each writes only the lists it
// changed, into what the file holds at that moment.
TEST_F(BlockStoreTest, TwoCopiesKeepEachOthersWatchListEdits)
{
    const std::string path = m_configDir + "UserDefStock.xml";
    Spit(path, "<自选><List Name=\"默认自选\" Stock=\"0,600000;\"/><List Name=\"我的\" Stock=\"1,000001;\"/></自选>");
    Blocks().ReadWatchFile();   // this copy, B, started first
    // Copy A, a process of its own, adds a security and a list and exits.
    auto otherCopy = [&](const std::function<void()>& edit) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Blocks().ReadWatchFile();
            edit();
            ::_exit(Blocks().SaveWatchFile() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    otherCopy([] {
        CStock stock(0, "600036");
        CBlock::WatchList("默认自选").AddStock(stock);
    });
    const std::string afterA = Slurp(path);

    // B exits without an edit: nothing of A's goes.
    ASSERT_TRUE(Blocks().SaveWatchFile());
    EXPECT_EQ(Slurp(path), afterA);

    // B edits another list: both edits stay, and B now shows A's.
    CStock mine(0, "600519");
    ASSERT_TRUE(CBlock::WatchList("我的").AddStock(mine));
    ASSERT_TRUE(Blocks().SaveWatchFile());
    std::vector<CStock> stocks;
    auto listed = [&](const char* name) {
        CBlockImpl* list = Blocks().FindWatchList(name);
        std::string text;
        for (const CStock& stock : list ? list->m_stocks : std::vector<CStock>())
            text += stock.ToString() + ";";
        return text;
    };
    EXPECT_EQ(listed("默认自选"), "0,600000;0,600036;");
    EXPECT_EQ(listed("我的"), "1,000001;0,600519;");

    // A adds a list while B deletes one: the file holds A's new list and
    // not B's deleted one.
    otherCopy([] { CBlock("自选").AddBlock("新"); });
    ASSERT_TRUE(CBlock("自选").DelBlock("我的"));
    ASSERT_TRUE(Blocks().SaveWatchFile());
    Blocks().ReadWatchFile();
    std::vector<CBlock> lists;
    CBlock("自选").GetBlockList(lists);
    EXPECT_EQ(Names(lists), "默认自选 新");
    EXPECT_EQ(listed("默认自选"), "0,600000;0,600036;");
}

// Lists the first-run import makes are named like market blocks (期货,
// 港交所): the watch list is found under 自选, never the market block.
TEST_F(BlockStoreTest, AWatchListNamedLikeAMarketBlockIsTheWatchList)
{
    WriteDefaultMarketFile();
    Blocks().ReadMarketFile();
    Spit(m_configDir + "UserDefStock.xml",
         "<自选><List Name=\"期货\" Stock=\"0,600000;\"/><List Name=\"港交所\" Stock=\"\"/></自选>");
    Blocks().ReadWatchFile();
    for (const char* name : {"期货", "港交所"}) {
        SCOPED_TRACE(name);
        CBlock list = CBlock::WatchList(name);
        ASSERT_TRUE(list.IsAvailable());
        EXPECT_EQ(list.Bind(), Blocks().FindWatchList(name));
        EXPECT_NE(list.Bind(), Blocks().Find(name));   // the market block comes first by bare name
        CStock stock(0, "600036");
        ASSERT_TRUE(list.AddStock(stock));
        EXPECT_TRUE(list.IsStockIn(stock));
        // A copy of the handle, and one bound again after the tree moved.
        CBlock copy;
        copy = list;
        Blocks().RaiseGeneration();
        EXPECT_EQ(copy.Bind(), Blocks().FindWatchList(name));
    }
    ASSERT_TRUE(Blocks().SaveWatchFile());
    EXPECT_NE(Slurp(m_configDir + "UserDefStock.xml").find("Name=\"期货\" Stock=\"0,600000;0,600036;\""),
              std::string::npos);
    std::vector<CBlock> markets;
    CBlock("期货").GetBlockList(markets);
    EXPECT_EQ(markets.size(), 8u);
    EXPECT_FALSE(CBlock::WatchList("CME能源").IsAvailable());
}
