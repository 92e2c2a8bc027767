/*
 * Checks the block tree through its handles: editing stock lists, adding, deleting and renaming
 * blocks, walking the tree, and finding the blocks a security belongs to. A CBlock names a block
 * and is bound to it through the shared store, so handles made before a change must still give the
 * right answer after it. The tests mostly act through handles and reach into the store to set
 * flags or market classes, or to see what is really kept.
 */
#include "engine/Block.h"

#include <gtest/gtest.h>

#include "tests/engine/BlockFixture.h"

class BlockTest : public BlockFixture {
protected:
    void SetUp() override
    {
        BlockFixture::SetUp();
        // The securities come first because stock lists leave out what the database lacks. Reading
        // the watch file, with none written, still provides "默认自选".
        Init(ThreeStocks(0));
        Blocks().ReadWatchFile();
    }
};

TEST_F(BlockTest, StockListChangesFollowTheFlags)
{
    CBlock defaults("默认自选");
    CStock a(0, "600000"), b(0, "600036"), c(0, "000001");
    EXPECT_TRUE(defaults.AddStock(a));
    EXPECT_TRUE(defaults.AddStock(b));
    EXPECT_TRUE(defaults.AddStock(a));                 // moves to the end
    std::vector<CStock> stocks;
    defaults.GetStockList(stocks);
    EXPECT_EQ(Keys(stocks), "0,600036;0,600000;");
    EXPECT_TRUE(defaults.IsStockIn(a));
    EXPECT_FALSE(defaults.IsStockIn(c));
    EXPECT_TRUE(defaults.DelStock(b));
    EXPECT_FALSE(defaults.DelStock(b));
    EXPECT_FALSE(defaults.IsStockIn(b));               // the sorted copy follows
    std::vector<CStock> replacement{c, b};
    EXPECT_TRUE(defaults.SetStockList(replacement));
    EXPECT_TRUE(defaults.IsStockIn(c));
    EXPECT_TRUE(defaults.ClearStock());
    EXPECT_EQ(defaults.GetStockCount(), 0);

    // Sub-blocks: the default list may not have any, "自选" may.
    CBlock watch("自选");
    int generation = Blocks().GetGeneration();
    // The return value 0 means refused, while 1 further down means done.
    EXPECT_EQ(defaults.AddBlock("子"), 0);
    EXPECT_GT(Blocks().GetGeneration(), generation);   // still makes every handle rebind
    EXPECT_FALSE(watch.DelBlock("默认自选"));
    EXPECT_TRUE(CBlock("默认自选").IsAvailable());

    EXPECT_EQ(watch.AddBlock("A"), 1);
    CBlock listA("A");
    listA.AddStock(a);
    // Adding an existing name empties that block instead of making a second one, and listA stays
    // bound to it.
    EXPECT_EQ(watch.AddBlock("A"), 1);                 // resets the existing block
    EXPECT_EQ(listA.GetStockCount(), 0);
    EXPECT_TRUE(listA.IsAvailable());
    EXPECT_TRUE(watch.DelBlock("A"));
    // A handle outlives its block: changes and queries then return false, and the type reads as 0.
    EXPECT_FALSE(listA.IsAvailable());
    EXPECT_FALSE(listA.AddStock(a));
    EXPECT_FALSE(listA.GetStockList(stocks));
    EXPECT_EQ(listA.GetType(), 0);
}

TEST_F(BlockTest, MarketClassBlocksKeepTheirExpansionOnceAsked)
{
    CBlock root;
    root.AddBlock("指数");
    // The text before the dash is the market, here 0, and the text after it the type in hex,
    // 0x0100.
    Blocks().Find("指数")->m_marketClasses = {"0-0X0100"};
    CBlock index("指数");
    // This first question expands the market class into m_stocks, which is why one entry is found
    // there below.
    EXPECT_TRUE(index.IsStockIn(CStock(0, "000001")));
    EXPECT_FALSE(index.IsStockIn(CStock(0, "600000")));
    EXPECT_EQ(Blocks().Find("指数")->m_stocks.size(), 1u);

    // The market comes again without the index: the block still lists it
    // explicitly, and only what exists is returned.
    MarketInitAnswer again = ThreeStocks(0);
    again.stocks.erase(again.stocks.begin());
    Init(again);
    std::vector<CStock> stocks;
    // The list is filtered against the database, so it comes back empty while m_stocks keeps its
    // entry.
    index.GetStockList(stocks);
    EXPECT_TRUE(stocks.empty());
    EXPECT_EQ(Blocks().Find("指数")->m_stocks.size(), 1u);
}

TEST_F(BlockTest, TreeWalksAndRenames)
{
    CBlock root;
    root.AddBlock("板块");
    CBlock sectors("板块");
    sectors.AddBlock("概念");
    sectors.AddBlock("地域板块");
    CBlock("概念").AddBlock("银行概念");
    CBlock("概念").AddBlock("行业龙头");
    CBlock("地域板块").AddBlock("上海");

    std::vector<CBlock> blocks;
    CBlock parent("板块");
    // Leaves are blocks without sub-blocks, so "概念" and "地域板块" appear just as parent names. The
    // full walk below lists each block before its sub-blocks and leaves the parent of the first
    // level empty.
    sectors.GetAllLeafBlockList(&parent, blocks);
    EXPECT_EQ(Names(blocks, true), "概念/银行概念 概念/行业龙头 地域板块/上海");
    blocks.clear();
    sectors.GetAllBlockList(nullptr, blocks);
    EXPECT_EQ(Names(blocks, true), "/概念 概念/银行概念 概念/行业龙头 /地域板块 地域板块/上海");
    // The answer depends on sub-blocks, not on stocks: "上海" is empty and still gives true, as does
    // a name without a block.
    EXPECT_FALSE(sectors.BeHasStock());
    EXPECT_TRUE(CBlock("上海").BeHasStock());
    EXPECT_TRUE(CBlock("nothing").BeHasStock());

    // Rename needs the flag on the handle's block and another block to rename.
    CBlock renamer("概念");
    EXPECT_FALSE(renamer.Rename("x", "概念"));
    EXPECT_FALSE(renamer.Rename("x", "nothing"));
    // The new name comes first and the old one second. Afterwards the handle itself stands for the
    // renamed block, and the old name lives on as its sum key.
    EXPECT_TRUE(renamer.Rename("沪上", "上海"));
    EXPECT_EQ(renamer.GetName(), "沪上");
    EXPECT_EQ(renamer.GetSumKey(), "上海");
    EXPECT_FALSE(CBlock("上海").IsAvailable());
    Blocks().Find("地域板块")->m_flags = 0;
    EXPECT_FALSE(CBlock("地域板块").Rename("y", "沪上"));

    // Assignment keeps the parent name of the target.
    CBlock named = blocks[1];
    CBlock other("other");
    // blocks[1] is "概念/银行概念", so the name changes to "other" while "概念" stays.
    named = other;
    EXPECT_EQ(named.GetName(), "other");
    EXPECT_EQ(named.GetParentName(), "概念");
}

TEST_F(BlockTest, SecuritiesKnowTheirBlocks)
{
    CStock pufa(0, "600000");
    std::vector<CStock> industryStocks{CStock(9, "x")};
    EXPECT_EQ(pufa.GetAffiliatedHangye(industryStocks), 1);   // binds the root: no stocks
    EXPECT_TRUE(industryStocks.empty());
    CBlock industry;
    EXPECT_EQ(pufa.GetHangyeClass(industry), 0);

    CBlock root;
    root.AddBlock("行业");
    CBlock("行业").AddBlock("证券");
    CBlock("行业").AddBlock("银行");
    root.AddBlock("板块");
    CBlock("板块").AddBlock("概念");
    CBlock("概念").AddBlock("上海本地");
    CBlock("概念").AddBlock("银行行业");
    CBlock("概念").AddBlock("空");
    CStock zhaoshang(0, "600036");
    // "证券" and "空" get no stocks, so the lookups have to pass over blocks that don't hold the
    // security.
    for (const char* name : {"银行", "上海本地", "银行行业"}) {
        CBlock block(name);
        block.AddStock(pufa);
        block.AddStock(zhaoshang);
    }

    EXPECT_EQ(pufa.GetHangyeClass(industry), 1);
    EXPECT_EQ(industry.GetName(), "银行");
    std::vector<CBlock> blocks;
    pufa.GetClass(blocks);
    EXPECT_EQ(Names(blocks), "上海本地 银行行业");
    blocks.clear();
    // Unlike GetClass, this leaves out "银行行业", although the security is in it.
    EXPECT_EQ(pufa.GetAffiliatedBlock(blocks), 1);
    EXPECT_EQ(Names(blocks), "上海本地");
    // The result is the whole stock list of the industry block "银行", the security itself included.
    EXPECT_EQ(pufa.GetAffiliatedHangye(industryStocks), 1);
    EXPECT_EQ(Keys(industryStocks), "0,600000;0,600036;");
    blocks.clear();
    EXPECT_EQ(CStock(0, "000001").GetAffiliatedBlock(blocks), 0);
}
