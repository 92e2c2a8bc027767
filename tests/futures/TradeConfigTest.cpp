/*
 * Checks how the trade settings survive a trip through their XML file. Both tests work on a path
 * inside their own TempFolder, so a trader's stored settings are not touched. One loads a path
 * where nothing was written; the other saves, looks at the raw bytes, loads them again, and then
 * overwrites the same path with hand-made texts. Load returns a whole config, so a value read
 * earlier does not carry over into a later check.
 */
#include "trade/futures/TradeConfig.h"

#include "platform/core/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using futures::CTradeConfig;

namespace {

// ReadFile's result is dropped, so a missing file and an empty one both come back as an empty
// text.
std::string Slurp(const std::string& path)
{
    std::string bytes;
    core::file::ReadFile(path, bytes);
    return bytes;
}

} // namespace

TEST(TradeConfigTest, MissingFileGivesTheDefaultsAndIsNotCreated)
{
    TempFolder folder;
    const std::string path = folder.File("TradeConfig.xml");
    CTradeConfig config = CTradeConfig::Load(path);
    EXPECT_EQ(config.priceType, 0);
    EXPECT_TRUE(config.twiceConfirm);
    EXPECT_TRUE(config.showHold);
    EXPECT_TRUE(config.pointConfirm);
    EXPECT_EQ(config.pointValue, "50");
    EXPECT_TRUE(config.percentConfirm);
    EXPECT_EQ(config.percentValue, "1");
    EXPECT_TRUE(Slurp(path).empty());
}

TEST(TradeConfigTest, ValuesReadBackFromTheGbkFileAndMissingOnesTakeTheirDefaults)
{
    TempFolder folder;
    const std::string path = folder.File("TradeConfig.xml");
    CTradeConfig written;
    written.priceType = 3;
    written.twiceConfirm = false;
    written.showHold = false;
    written.pointConfirm = false;
    written.pointValue = "7";
    written.percentValue = "";
    ASSERT_TRUE(written.Save(path));
    // The raw bytes are searched with this source's own literals, so the Chinese names match when
    // the compiler encodes them as the file does.
    const std::string bytes = Slurp(path);
    EXPECT_NE(bytes.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_NE(bytes.find("<交易界面>"), std::string::npos) << "GBK element names";
    EXPECT_NE(bytes.find("<默认下单价格 PriceType=\"3\""), std::string::npos);
    EXPECT_NE(bytes.find("<手动偏离点位确认 PointConfirm=\"0\" Value=\"7\""), std::string::npos);

    CTradeConfig read = CTradeConfig::Load(path);
    EXPECT_EQ(read.priceType, 3);
    EXPECT_FALSE(read.twiceConfirm);
    EXPECT_FALSE(read.showHold);
    EXPECT_FALSE(read.pointConfirm);
    EXPECT_EQ(read.pointValue, "7");
    // Not set on the written config, so the default was stored.
    EXPECT_TRUE(read.percentConfirm);
    EXPECT_EQ(read.percentValue, "") << "a stored empty text stays empty";

    // A hand-edited file: a type that is no number reads 0, a missing key its default.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ROOT><交易界面>"
                                              "<默认下单价格 PriceType=\"abc\"/></交易界面></ROOT>";
    read = CTradeConfig::Load(path);
    EXPECT_EQ(read.priceType, 0);
    EXPECT_TRUE(read.twiceConfirm);
    EXPECT_EQ(read.pointValue, "50");

    // A file that is no XML reads as the defaults.
    std::ofstream(path, std::ios::binary) << "<ROOT><交易界面><默认下单价格 PriceType=\"2\"";
    read = CTradeConfig::Load(path);
    EXPECT_EQ(read.priceType, 0);
    EXPECT_TRUE(read.showHold);
}
