#include "app/FirstStartMigration.h"
#include "engine/Block.h"
#include "engine/BlockImpl.h"
#include "engine/BlockStore.h"
#include "engine/Stock.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "platform/core/File.h"
#include "tests/support/ProgramHome.h"

#include <gtest/gtest.h>

namespace file = core::file;

namespace {

// A Chinese name whose second byte is 0x5C ('\' when read byte by byte).
const char kTrailByteName[] = "乗车";

class FirstStartMigrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(kTrailByteName[1], '\x5C');
        Blocks().Reset();
        Blocks().ReadWatchFile();
    }
    void TearDown() override { Blocks().Reset(); }

    static CBlockStore& Blocks() { return CBlockStore::GetInstance(); }
    static std::string Config(const char* name) { return CSystem::GetConfigDir() + name; }

    // The list's securities as "market,code" joined by blanks; "-" when the
    // watch lists have no list of that name.
    static std::string List(const std::string& name)
    {
        CBlockImpl* watch = Blocks().Find(CBlockStore::kWatchBlock);
        for (const auto& child : watch->m_children) {
            if (child->m_name != name)
                continue;
            std::string text;
            for (const CStock& stock : child->m_stocks)
                text += (text.empty() ? "" : " ") + std::to_string(stock.m_market) + "," + stock.GetCode();
            return text;
        }
        return "-";
    }
    static size_t ListCount() { return Blocks().Find(CBlockStore::kWatchBlock)->m_children.size(); }
    static int Flag()
    {
        CXMLFile config(Config("config.xml"), 0);
        return config.GetKeyValue("V7.0", "VersionControl", "FirstRun", 1);
    }
    // The watch lists as the next start reads them.
    static void Reload()
    {
        Blocks().Reset();
        Blocks().ReadWatchFile();
    }

    ProgramHome home;
};

} // namespace

TEST_F(FirstStartMigrationTest, ImportsTheUsableSectionsAndTheirSecurities)
{
    // A list that is there already and holds 1 600000, and a security the
    // market database does not know (still kept).
    CBlock watch(CBlockStore::kWatchBlock);
    ASSERT_TRUE(watch.AddBlock("存在"));
    std::vector<CStock> held {CStock(1, "600000"), CStock(9, "UNKNOWN")};
    ASSERT_TRUE(CBlock("存在").SetStockList(held));

    const std::string ini = std::string()
        + "[自选]\r\nkey_temp=1 600000\r\n"
        + "[a b]\r\nkey_temp=1 600000\r\n"
        + "[a-b]\r\nkey_temp=1 600000\r\n"
        + "[abcdefghijklmnopqrstu]\r\nkey_temp=1 600000\r\n"
        + "[abcdefghijklmnopqrst]\r\nkey_temp=1 600001\r\n"
        + "[一二三四五六七八九十]\r\nkey_temp=1 600000;0,000001\r\n"
        + "[" + kTrailByteName + "]\r\nkey_temp=1 600000;1 600000\r\n"
        + "[存在]\r\nkey_temp=1 600000;1 600002\r\n"
        + "[缺码]\r\nkey_temp=1\r\n"
        + "[无值]\r\nother=1 600000\r\n"
        + "[杂项]\r\nKEY_TEMP=  1 ,, 600003 ;;; 2\t300001 extra;300 600004;abc 600005\r\n";
    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), ini));
    ASSERT_EQ(ImportUserDefBlocks(Config("UserDef.ini")), 1);

    const struct {
        const char* name;
        const char* stocks;
    } cases[] = {
        {"自选_0", "1,600000"},
        {"自选", "-"},
        {"a b", "-"},
        {"a-b", "-"},
        {"abcdefghijklmnopqrstu", "-"},
        {"abcdefghijklmnopqrst", "1,600001"},
        {"一二三四五六七八九十", "1,600000 0,000001"},
        {kTrailByteName, "1,600000 1,600000"},
        {"存在", "1,600000 9,UNKNOWN 1,600002"},
        {"缺码", ""},
        {"无值", ""},
        // Blanks and commas alike; empty entries skipped; a market id out of
        // range skipped; a market id that is no number reads as 0.
        {"杂项", "1,600003 2,300001 0,600005"},
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reloading the saved lists" : "in the store");
        for (const auto& c : cases)
            EXPECT_EQ(List(c.name), c.stocks) << c.name;
        Reload();
    }
}

TEST_F(FirstStartMigrationTest, ParsingAppendsOnlyWhatWasNotThereBefore)
{
    std::vector<CStock> stocks {CStock(1, "600000")};
    ParseUserDefStockList(stocks, "1 600000;1 600001;1 600001;1 60000;0,000001");
    ASSERT_EQ(stocks.size(), 5u);
    EXPECT_EQ(stocks[1].GetCode(), "600001");
    EXPECT_EQ(stocks[2].GetCode(), "600001");
    EXPECT_EQ(stocks[3].GetCode(), "60000");
    EXPECT_EQ(stocks[4].m_market, 0);
    EXPECT_EQ(stocks[4].GetCode(), "000001");

    EXPECT_FALSE(HasPunctuation(""));
    EXPECT_FALSE(HasPunctuation("Abc123"));
    EXPECT_FALSE(HasPunctuation(kTrailByteName));
    EXPECT_FALSE(HasPunctuation("一二三"));
    EXPECT_TRUE(HasPunctuation("a_b"));
    EXPECT_TRUE(HasPunctuation("a\tb"));
    EXPECT_TRUE(HasPunctuation(std::string("一") + "."));
    EXPECT_TRUE(HasPunctuation("\\"));
}

// Long files are read whole: every one of many sections, and a value far
// longer than a megabyte.
TEST_F(FirstStartMigrationTest, LongFilesAreReadWhole)
{
    constexpr int kSections = 600;
    constexpr int kStocks = 130000;
    std::string ini;
    for (int i = 0; i < kSections; ++i)
        ini += "[list" + std::to_string(100000 + i) + "]\nkey_temp=1 600000\n";
    ini += "[long]\nkey_temp=";
    for (int i = 0; i < kStocks; ++i)
        ini += "1 " + std::to_string(1000000 + i) + ";";
    ini += "\n";
    ASSERT_GT(ini.size(), 0x100000u);
    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), ini));

    ASSERT_EQ(ImportUserDefBlocks(Config("UserDef.ini")), 1);
    // The default list, the sections and the long one.
    EXPECT_EQ(ListCount(), size_t(1 + kSections + 1));
    EXPECT_EQ(List("list100599"), "1,600000");
    const CBlockImpl* list = Blocks().Find("long");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_stocks.size(), size_t(kStocks));
    EXPECT_EQ(list->m_stocks.back().GetCode(), std::to_string(1000000 + kStocks - 1));
}

TEST_F(FirstStartMigrationTest, UnreadableOrEmptyFilesImportAndSaveNothing)
{
    EXPECT_EQ(ImportUserDefBlocks(Config("UserDef.ini")), 0);
    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), "key_temp=1 600000\n; only a comment\n"));
    EXPECT_EQ(ImportUserDefBlocks(Config("UserDef.ini")), 0);
    EXPECT_FALSE(file::Exists(Config("UserDefStock.xml")));
}

// The flag makes the import run once; it is cleared with or without the
// file. A config.xml made anew runs it again, adding only what is missing.
TEST_F(FirstStartMigrationTest, TheFlagMakesItRunOncePerConfigFile)
{
    RunFirstStartMigration();
    EXPECT_EQ(Flag(), 0);
    EXPECT_FALSE(file::Exists(Config("UserDefStock.xml")));
    EXPECT_EQ(ListCount(), 1u);

    ASSERT_TRUE(file::DeleteFile(Config("config.xml")));
    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), "[甲]\nkey_temp=1 600000;1 600001\n"));
    RunFirstStartMigration();
    EXPECT_EQ(Flag(), 0);
    EXPECT_EQ(List("甲"), "1,600000 1,600001");

    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), "[甲]\nkey_temp=1 600002\n[乙]\nkey_temp=1 600000\n"));
    Reload();
    RunFirstStartMigration();
    EXPECT_EQ(List("甲"), "1,600000 1,600001");
    EXPECT_EQ(List("乙"), "-");

    ASSERT_TRUE(file::DeleteFile(Config("config.xml")));
    ASSERT_TRUE(file::WriteFile(Config("UserDef.ini"), "[甲]\nkey_temp=1 600000;1 600002\n[乙]\nkey_temp=1 600000\n"));
    RunFirstStartMigration();
    EXPECT_EQ(Flag(), 0);
    Reload();
    EXPECT_EQ(List("甲"), "1,600000 1,600001 1,600002");
    EXPECT_EQ(List("乙"), "1,600000");
}
