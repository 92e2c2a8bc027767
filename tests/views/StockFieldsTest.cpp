/*
 * Checks the texts, colours and return values that CStock gives for numbered fields, on the board
 * and as plain text. The fixture tests start from a colour scheme read from a file and three
 * stocks in market 0, then write quotes straight into the store's reports. A CStock made from a
 * market and a code reads those same reports, so a changed report shows in its next call. The
 * catalogue test at the end needs no market data and covers field names, numbers and the
 * shortening of big values.
 */
#include "engine/Stock.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/FontColor.h"
#include "engine/MarketImpl.h"
#include "engine/StockImpl.h"
#include "engine/Style.h"
#include "tests/engine/MarketFixture.h"

namespace {

// A scheme of colours only, each item of the default group its own colour.
constexpr const char* kScheme =
    "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<!--1.0-->\n<ROOT><默认>"
    "<文本 Color=\"010101\"/><上涨 Color=\"020202\"/><下跌 Color=\"030303\"/><平盘 Color=\"040404\"/>"
    "<成交量 Color=\"050505\"/><品种代码 Color=\"060606\"/><品种名称 Color=\"070707\"/>"
    "<成交金额 Color=\"080808\"/></默认></ROOT>\n";

// Not an item of the scheme, so field 7 is compared with this constant instead of a looked-up
// colour.
constexpr COLORREF kPurple = RGB(192, 0, 192);

} // namespace

class StockFieldsTest : public MarketFixture {
protected:
    void SetUp() override
    {
        MarketFixture::SetUp();
        Spit(m_configDir + "fields.XML", kScheme);
        CFontColor::GetInstance()->ReadFromFile(m_configDir + "fields.XML", 0);
        Init(ThreeStocks(0));
        TLiveReport& r = *Store().FindMarket(0)->FindStock("600000")->m_report;
        // The expected texts follow from these numbers. Against the close of 10, a last price of
        // 10.5 is 5.00% up, and the high less the low, 0.9, is 9.00%. Volumes show in lots of 100:
        // 123400 gives 1234, and taking off the 70000 actively bought leaves 53400, or 534.
        r.prevClose = 10.0f;
        r.last = 10.5f;
        r.open = 10.2f;
        r.high = 10.8f;
        r.low = 9.9f;
        r.volume = 123400.0f;
        r.amount = 123456789.0f;
        r.lastTradeVolume = 60000.0f;
        r.activeBuyVolume = 70000.0f;
        r.bidPrice[0] = 10.49f;
        r.bidVolume[0] = 1500.0f;
    }

    // Looks the colour up in the scheme that SetUp has loaded, so expectations name an item and
    // not a colour value.
    static COLORREF Colour(const char* item) { return CStyle::GetColor("默认", item); }
};

TEST_F(StockFieldsTest, TextsAndColoursOfTheBoard)
{
    // Stops the test at once if rise and fall share a colour, since the colour checks below could
    // then not tell them apart.
    ASSERT_NE(Colour("上涨"), Colour("下跌"));
    CStock pufa(0, "600000");
    const struct {
        int field;
        const char* text;
        int result;
        const char* colour;     // scheme item, or null for the big-trade purple
    } cases[] = {
        {1, "600000", 1, "品种代码"}, {2, "浦发银行", 1, "品种名称"}, {3, "5.00%", 1, "上涨"},
        {4, "10.50", 1, "上涨"}, {5, "0.50", 1, "上涨"}, {6, "1234", 1, "成交量"}, {7, "600", 1, nullptr},
        {11, "9.90", 1, "下跌"}, {12, "10.00", 1, "文本"}, {14, "1.23亿", 1, "成交金额"},
        {16, "9.00%", 1, "文本"}, {18, "534", 1, "下跌"}, {19, "700", 1, "上涨"}, {45, "10.49", 1, "上涨"},
        {55, "15", 1, "成交量"}, {95, "11.00", 1, "上涨"}, {96, "9.00", 1, "下跌"},
        {9, "10.20", 1, "上涨"}, {90, "-", 0, "文本"}, {21, "was", 0, "文本"}, {0, "was", 0, "文本"},
        {145, "was", 0, "文本"}, {1003, "-", 1, "下跌"}, {1060, "was", 0, "文本"}, {116, "-", 0, "文本"},
    };
    for (const auto& c : cases) {
        // The preset text tells a field that leaves its text alone (21, 145) from one that writes
        // "-" (90, 116), as both return 0. The colour is expected to be set either way: these
        // cases get the 文本 colour, not the preset 0.
        std::string text = "was";
        COLORREF colour = 0;
        EXPECT_EQ(pufa.GetFieldStrValue(c.field, text, colour), c.result) << c.field;
        EXPECT_EQ(text, c.text) << c.field;
        EXPECT_EQ(colour, c.colour ? Colour(c.colour) : kPurple) << c.field;
    }

    // Amounts below 10000 x 10000 show in 万; a missing price shows "-".
    Store().FindMarket(0)->FindStock("600000")->m_report->amount = 12345678.0f;
    std::string text;
    COLORREF colour;
    pufa.GetFieldStrValue(14, text, colour);
    EXPECT_EQ(text, "1235万");
    // 600036 has been given no quote, so its price counts as missing.
    EXPECT_EQ(CStock(0, "600036").GetFieldStrValue(4, text, colour), 0);
    EXPECT_EQ(text, "-");
}

// A change that shows as zero at the shown precision (a float hair either
// side of the previous close) is printed without a sign and in the neutral
// colour, in every field that shows it; a real change keeps both.
TEST_F(StockFieldsTest, AChangeShownAsZeroHasNoSignAndTheNeutralColour)
{
    TLiveReport& r = *Store().FindMarket(0)->FindStock("600000")->m_report;
    CStock pufa(0, "600000");
    // Change and rate are judged separately, each at its own precision. For 1499.99 against 1500
    // the change is -0.01 and falls, but the rate of about -0.0007% prints as 0.00% and is
    // neutral. For 7.5199 against 7.52 the change of -0.0001 prints as 0.00 too, so both are
    // neutral.
    const struct {
        float last, prevClose;
        const char* change;     // 涨跌
        const char* rate;       // 涨幅
        const char* changeColour;
        const char* rateColour;
        const char* priceColour;
    } cases[] = {
        {7.5199f, 7.52f, "0.00", "0.00%", "平盘", "平盘", "平盘"},
        {7.5201f, 7.52f, "0.00", "0.00%", "平盘", "平盘", "平盘"},
        {7.51f, 7.52f, "-0.01", "-0.13%", "下跌", "下跌", "下跌"},
        {1499.99f, 1500.0f, "-0.01", "0.00%", "下跌", "平盘", "下跌"},
        {1500.01f, 1500.0f, "0.01", "0.00%", "上涨", "平盘", "上涨"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        // r is the report pufa reads, so each case takes effect without a new CStock.
        r.last = c.last;
        r.prevClose = c.prevClose;
        std::string text;
        COLORREF colour = 0;
        pufa.GetFieldStrValue(5, text, colour);
        EXPECT_EQ(text, c.change);
        EXPECT_EQ(colour, Colour(c.changeColour)) << "change";
        pufa.GetFieldStrValue(3, text, colour);
        EXPECT_EQ(text, c.rate);
        EXPECT_EQ(colour, Colour(c.rateColour)) << "rate";
        pufa.GetFieldStrValue(4, text, colour);
        EXPECT_EQ(colour, Colour(c.priceColour)) << "price";
        EXPECT_EQ(pufa.GetFieldStrValueOnly(5, text), 1);
        EXPECT_EQ(text, c.change) << "plain";
    }
    // The logic still tells a hair below the close from no change.
    r.last = 7.5199f;
    r.prevClose = 7.52f;
    EXPECT_LT(pufa.Rise(), 0.0f);
}

TEST_F(StockFieldsTest, PlainTextsForExport)
{
    CStockImpl* entry = Store().FindMarket(0)->FindStock("600036");
    TLiveReport& r = *entry->m_report;
    r.volume = 1000.0f;
    r.amount = 100000.0f;
    // With 575 of 1000 actively bought, 425 were sold: the net is 150, and times the price of 100
    // that makes 15000.
    r.activeBuyVolume = 575.0f;
    r.last = 100.0f;
    r.prevClose = 90.0f;
    CStock zhaoshang(0, "600036");
    const struct {
        int field;
        const char* text;
        int result;
    } cases[] = {
        {130, "15000", 1},      // net active buying of 1.5 (x 10000)
        {95, "was", 0},         // limit prices only for an index here
        {4, "100.00", 1},
        {118, "-", 0},          // no previous settlement outside futures
    };
    for (const auto& c : cases) {
        std::string text = "was";
        EXPECT_EQ(zhaoshang.GetFieldStrValueOnly(c.field, text), c.result) << c.field;
        EXPECT_EQ(text, c.text) << c.field;
    }
    std::string text;
    COLORREF colour;
    EXPECT_EQ(zhaoshang.GetFieldStrValue(130, text, colour), 1);
    EXPECT_EQ(text, "+1.50万");
    EXPECT_EQ(colour, Colour("上涨"));

    TFinanceRecord finance {};
    // The record lives on this test's stack, so the store's entry may hold the pointer only until
    // it is set back to null at the end.
    entry->m_finance = &finance;
    WriteLE<float>(finance.values[13].bytes, 250000.0f);    // current assets, in 10000 yuan
    WriteLE<float>(finance.values[3].bytes, -0.5f);
    finance.values[2].Set(19991110u);
    // A finance field's number is 1000 plus its index in values. For 1013 the board scales 250000
    // x 10000 = 2500000000 to 25.0亿, while the plain text keeps the stored number with two
    // decimals.
    const struct {
        int field;
        const char* board;
        const char* plain;
    } money[] = {{1013, "25.0亿", "250000.00"}, {1003, "-0.50", "-0.50"}, {1002, "19991110", "19991110"}};
    for (const auto& c : money) {
        EXPECT_EQ(zhaoshang.GetFieldStrValue(c.field, text, colour), 1);
        EXPECT_EQ(text, c.board) << c.field;
        EXPECT_EQ(zhaoshang.GetFieldStrValueOnly(c.field, text), 1);
        EXPECT_EQ(text, c.plain) << c.field;
    }
    zhaoshang.GetFieldStrValue(1003, text, colour);
    EXPECT_EQ(colour, Colour("下跌"));
    entry->m_finance = nullptr;
}

TEST_F(StockFieldsTest, BadNumbersNeverReachTheBoard)
{
    MarketInitAnswer odd;
    odd.market = 5;
    // The second number after the flags is a lot size of zero, which the volume check at the end
    // relies on.
    odd.stocks = {{"A", "零手", 0x0200, 2, 0, 0, 0, 0}};
    Init(odd);
    TLiveReport& r = *Store().FindMarket(5)->FindStock("A")->m_report;
    r.last = std::nanf("");
    r.prevClose = 10.0f;
    r.volume = 5000.0f;
    r.amount = INFINITY;
    CStock stock(5, "A");
    for (int field : {3, 4, 5, 6, 14, 17, 20, 86, 130}) {
        // Starts finite, so a field that leaves the value alone passes as well.
        double value = 1;
        stock.GetFieldValue(field, value);
        EXPECT_TRUE(std::isfinite(value)) << field;
        std::string text;
        COLORREF colour;
        stock.GetFieldStrValue(field, text, colour);
        EXPECT_EQ(text.find("inf"), std::string::npos) << field;
        EXPECT_EQ(text.find("nan"), std::string::npos) << field;
    }
    std::string text;
    COLORREF colour;
    EXPECT_EQ(stock.GetFieldStrValue(6, text, colour), 1);
    EXPECT_EQ(text, "50");      // a lot size of 0 counts as 100
}

TEST_F(StockFieldsTest, IndustryAndRegionNames)
{
    // The block store is one shared instance: it is emptied here and again at the end, so that no
    // blocks carry over between tests.
    CBlockStore::GetInstance().Reset();
    CBlock root;
    root.AddBlock("行业");
    // Blocks are reached by name, so separate CBlock objects build one tree: 行业 holds 银行, which
    // holds the stock. Field 143 gives the name of that sub-block. With no region block, field 144
    // leaves the text alone.
    CBlock("行业").AddBlock("银行");
    CStock pufa(0, "600000");
    CBlock("银行").AddStock(pufa);
    std::string text = "was";
    COLORREF colour;
    EXPECT_EQ(pufa.GetFieldStrValue(143, text, colour), 0);
    EXPECT_EQ(text, "银行");
    text = "was";
    EXPECT_EQ(pufa.GetFieldStrValue(144, text, colour), 0);
    EXPECT_EQ(text, "was");
    CBlockStore::GetInstance().Reset();
}

TEST(StockFieldCatalogue, NamesNumbersAndUnits)
{
    EXPECT_EQ(CStock::GetFieldName(3), "涨幅");
    EXPECT_EQ(CStock::GetFieldName(144), "地区");
    EXPECT_EQ(CStock::GetFieldName(1059), "今年三季度收益");
    // 145 and 1060 lie just past the last names, 144 and 1059.
    EXPECT_EQ(CStock::GetFieldName(145), "");
    EXPECT_EQ(CStock::GetFieldName(1060), "");
    EXPECT_EQ(CStock::GetFieldName(-1), "");
    EXPECT_EQ(CStock::GetFieldType("涨幅"), 3);
    EXPECT_EQ(CStock::GetFieldType("每股收益"), 1003);
    EXPECT_EQ(CStock::GetFieldType("总市值"), 24);      // quote fields first
    EXPECT_EQ(CStock::GetFieldType("x"), -1);
    EXPECT_EQ(CStock::GetFieldType(nullptr), -1);

    const struct {
        int field;
        int now;
    } fields[] = {{45, 8}, {21, 0}, {140, 5}, {7, 36}, {120, 29}, {134, 66}, {1003, 0}};
    for (const auto& c : fields)
        EXPECT_EQ(CStock::ConvertNowField(c.field), c.now) << c.field;

    // The unit follows the size, whatever the sign: -25000 / 10000 gives -2.50万, 250000000 /
    // 100000000 gives 2.50亿, and 999 stays as it is.
    const struct {
        double value;
        const char* text;
    } big[] = {{-25000, "-2.50万"}, {999, "999"}, {250000000, "2.50亿"}, {1.5e12, "1.50万亿"}, {0, "0"}};
    for (const auto& c : big)
        EXPECT_EQ(CStock::FormatBigVal(c.value), c.text) << c.value;
}

TEST_F(StockFieldsTest, HongKongDollarRate)
{
    // With no rate instrument in the store the fixed 0.85 is used; once M0000187 has a last price,
    // that price is the rate.
    EXPECT_FLOAT_EQ(CStock::GetHKDCNY(), 0.85f);
    MarketInitAnswer rates;
    rates.market = 74;
    rates.stocks = {{"M0000187", "港币人民币", 0x0800, 4, 0, 1, 0, 0}};
    Init(rates);
    Store().FindMarket(74)->FindStock("M0000187")->m_report->last = 0.9123f;
    EXPECT_FLOAT_EQ(CStock::GetHKDCNY(), 0.9123f);
}
