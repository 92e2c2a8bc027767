/*
 * Covers stock keys, the handles built on them and the figures computed from a stock's live and
 * finance records. A handle holds a market number and a code and looks up its record in the store.
 * The tests therefore load markets through the fixture, change the records or apply pushed
 * reports, and read the results through handles. Without a record a handle answers with defaults.
 * Pushes are built byte by byte, so the report layout is tested together with the getters.
 */
#include "engine/Stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Market.h"
#include "engine/MarketImpl.h"
#include "engine/StockImpl.h"
#include "tests/engine/MarketFixture.h"
#include "tests/support/ByteBuilder.h"

namespace {

TEST(StockKeyTest, KeysOrderByMarketThenCode)
{
    // Codes compare as text within a market, so the shorter "00000" comes before "000002", which
    // it is a prefix of.
    std::vector<TStockKey> keys { { 2, "000001" }, { 1, "600000" }, { 1, "000002" }, { 1, "00000" } };
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> order;
    for (const TStockKey& key : keys)
        order.push_back(std::to_string(key.m_market) + ":" + key.GetCode());
    EXPECT_EQ(order, (std::vector<std::string> { "1:00000", "1:000002", "1:600000", "2:000001" }));
    EXPECT_TRUE(TStockKey(1, "600000") == TStockKey(1, "600000"));
    EXPECT_FALSE(TStockKey(1, "600000") == TStockKey(2, "600000"));
}

TEST(StockKeyTest, CodeIsZeroFilledAndCutToFit)
{
    const TStockKey empty;
    EXPECT_EQ(empty.m_market, 0);
    EXPECT_EQ(empty.GetCode(), "");

    // At most 10 characters, so the field always keeps its terminator.
    TStockKey key(1, "12345678901234");
    EXPECT_EQ(key.GetCode(), "1234567890");
    // The shorter code must wipe the old characters: the bytes after "IF" would otherwise still
    // hold "34567890".
    key.SetCode("IF");
    EXPECT_EQ(key.GetCode(), "IF");
    EXPECT_TRUE(std::all_of(key.m_code + 2, key.m_code + TStockKey::CODE_SIZE, [](char c) { return c == 0; }));

    const CStock stock(key);
    CStock copy;
    copy = stock;
    EXPECT_TRUE(copy == key);
    // No market is loaded in this test, so the copied handle has a key but no record.
    EXPECT_EQ(copy.m_entry, nullptr);
}

}

namespace {

// A pushed live report, laid out from the wire format.
struct Push {
    // All fields start at 0, so a test names just the values it is about.
    float limitUp = 0, limitDown = 0, prevClose = 0, open = 0, high = 0, low = 0, last = 0, volume = 0, amount = 0;
    float bid[5] = {}, bidVolume[5] = {}, ask[5] = {}, askVolume[5] = {};
    // Named by byte offset because the meaning depends on the security: an index reads these
    // fields as counts, while 132 can also hold the bits of a float.
    uint32_t at132 = 0, at136 = 0, at140 = 0;
    float at144 = 0, minStep = 0, activeBuy = 0;

    SStockReport Build() const
    {
        ByteBuilder b;
        // Twelve bytes of head, nine floats and the trade count end at byte 52; the twenty depth
        // values then reach 132, where the next field must begin.
        b.U16(0).U16(9).I32(20240102).I32(93512);
        for (float v : {limitUp, limitDown, prevClose, open, high, low, last, volume, amount})
            b.F32(v);
        b.U32(1234);
        for (const float* side : {bid, bidVolume, ask, askVolume})
            for (int i = 0; i < 5; ++i)
                b.F32(side[i]);
        b.U32(at132).U32(at136).U32(at140).F32(at144).F32(minStep).I32(202406).F32(activeBuy).F32(0);
        b.F32(0.01f).F32(0.02f).F32(0.03f);
        SStockReport report;
        // The copy takes as many bytes as the structure has, so the builder must have written at
        // least that much; it writes 176.
        memcpy(&report, b.Data().data(), sizeof report);
        return report;
    }
};

} // namespace

class StockTest : public MarketFixture {
protected:
    // Reaches the record behind a handle, so tests can change it directly. The market must be
    // loaded first, and the pointer has to be fetched again after a new Init of that market.
    CStockImpl* Entry(uint8_t market, const char* code) { return Store().FindMarket(market)->FindStock(code); }
};

TEST_F(StockTest, HandlesRebindAfterEveryInitialisation)
{
    Init(ThreeStocks(0));
    CStock pufa(char(0), "600000");
    CStock zhaoshang(char(0), "600036");
    EXPECT_EQ(pufa.GetName(), "浦发银行");
    EXPECT_EQ(zhaoshang.GetPyjc(), "ZSYH");
    // Copies are handles in their own right, and each one must follow the reload.
    std::vector<CStock> copies(100, pufa);

    // The market comes again without 600036 and with pufa renamed: the same
    // handles read the new records, or defaults, never the freed ones.
    MarketInitAnswer again = ThreeStocks(0);
    again.stocks[1].name = "浦发";
    again.stocks[1].hand = 200;
    // Takes 600036 out of the new list, so its handle loses its record and falls back to a lot
    // size of 100.
    again.stocks.pop_back();
    Init(again);
    EXPECT_EQ(pufa.GetName(), "浦发");
    EXPECT_EQ(pufa.GetHand(), 200);
    for (const CStock& copy : copies)
        EXPECT_EQ(copy.GetName(), "浦发");
    EXPECT_EQ(zhaoshang.IsAvailable(), 0);
    EXPECT_EQ(zhaoshang.GetName(), "");
    EXPECT_EQ(zhaoshang.GetHand(), 100);

    // Shut-down frees every record: handles fall back to defaults too.
    Store().Release();
    EXPECT_EQ(pufa.GetName(), "");
    EXPECT_EQ(pufa.GetImpl(), nullptr);
    // Loading the stored markets is enough to give the old handle its record back, with the name
    // from the latest Init.
    Store().LoadMarkets();
    EXPECT_EQ(pufa.GetName(), "浦发");
}

TEST_F(StockTest, KeysFromTextAndBack)
{
    Init(ThreeStocks(0));
    CStock stock(char(0), "600036");
    ASSERT_TRUE(stock.IsAvailable());
    stock = "0,600000";
    EXPECT_EQ(stock.GetName(), "浦发银行");

    // The rows build on each other: the text without a comma must leave the key of the row before
    // it. Blanks after the comma are skipped, and the code ends at the next blank or line break.
    const struct {
        const char* text;
        int market;
        const char* code;
    } cases[] = {
        {"1, 000001\r\n", 1, "000001"},
        {"72,00700 HK", 72, "00700"},
        {"no comma", 72, "00700"},             // unchanged
        {"3,ABCDEFGHIJKLMNOP", 3, "ABCDEFGHIJ"}, // cut to the field
        {"200,x", 200, "x"},
    };
    for (const auto& c : cases) {
        stock = c.text;
        // Market 200 must come back as 200, so the number may not turn negative on its way to int.
        EXPECT_EQ(int(stock.m_market), c.market) << c.text;
        EXPECT_EQ(stock.GetCode(), c.code) << c.text;
    }
    EXPECT_EQ(CStock(char(1), "000001").ToString(), "1,000001");
    CStock longCode(char(1), std::string("0123456789ABCDEF"));
    EXPECT_EQ(longCode.GetCode(), "0123456789");
    EXPECT_EQ(longCode.m_code[10], '\0');
    longCode.SetCode(char(2), "ABCDEFGHIJKLMN");
    EXPECT_EQ(longCode.GetCode(), "ABCDEFGHIJ");
}

TEST_F(StockTest, UnboundHandlesGiveDefaults)
{
    // Market 42 is not loaded, so each getter has to cope without a record, including those that
    // divide.
    CStock nothing(char(42), "NONE");
    EXPECT_EQ(nothing.IsAvailable(), 0);
    EXPECT_EQ(nothing.GetExchange(), 0);
    EXPECT_EQ(nothing.GetName(), "");
    EXPECT_EQ(nothing.GetPyjc(), "");
    EXPECT_EQ(nothing.GetHand(), 100);
    EXPECT_EQ(nothing.GetPrecision(), 3);
    EXPECT_EQ(nothing.FormatPrice(1.5f), "1.500");
    EXPECT_EQ(nothing.GetMarket().GetGear(), 5);
    EXPECT_EQ(nothing.GetMarket().GetName(), "");
    for (float value : {nothing.NewPrice(), nothing.PrevClose(), nothing.BuyPrice(0), nothing.RiseMargin(),
             nothing.GetFinValue(3), nothing.AvgPrice(), nothing.GetZtj(), nothing.HuanShou(), nothing.Wb()})
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(nothing.IsPriceChanged(), 0);
    EXPECT_EQ(nothing.GetMarketImpl(), nullptr);
}

TEST_F(StockTest, PushesUpdateTheLiveReport)
{
    Init(ThreeStocks(0));
    CStock pufa(char(0), "600000");
    CStockImpl* entry = Entry(0, "600000");
    // All ten levels are filled beforehand to show which ones a push writes: the five it carries
    // are replaced, even by zeros.
    for (int i = 0; i < 10; ++i)
        entry->m_report->bidPrice[i] = 1.0f;

    Push push;
    push.prevClose = 10.0f;
    push.last = 10.2f;
    push.limitUp = 0.0001f;     // below the price step of precision 2
    push.limitDown = 9.0f;
    push.volume = 1000.0f;
    push.amount = 10100.0f;
    push.bid[0] = 10.19f;
    push.activeBuy = 600.0f;
    push.at132 = 0x41200000;    // 10.0f as open interest
    entry->ApplyReport(push.Build());

    EXPECT_FLOAT_EQ(pufa.NewPrice(), 10.2f);
    // Reading the flag clears it, hence the second call gives 0.
    EXPECT_EQ(pufa.IsPriceChanged(), 1);
    EXPECT_EQ(pufa.IsPriceChanged(), 0);
    EXPECT_FLOAT_EQ(pufa.BuyPrice(0), 10.19f);
    EXPECT_FLOAT_EQ(pufa.BuyPrice(4), 0.0f);
    EXPECT_FLOAT_EQ(pufa.BuyPrice(5), 1.0f);     // levels 6-10 keep their values
    // Index 10 lies past the ten levels and gives 0.
    EXPECT_EQ(pufa.BuyPrice(10), 0.0f);
    EXPECT_EQ(pufa.GetDate(), 20240102u);
    EXPECT_EQ(pufa.GetTime(), 93512u);
    EXPECT_EQ(pufa.Stroke(), 1234u);
    EXPECT_EQ(pufa.GetQHYear(), 202406);
    EXPECT_EQ(entry->m_report->pushNumber.Get(), 9);
    EXPECT_FLOAT_EQ(entry->m_report->openInterest.Get(), 10.0f);
    EXPECT_EQ(pufa.OpenInterest(), 0.0f);        // not a futures contract
    // Without a usable limit the price is derived from the previous close: 10 * 1.1 = 11. The
    // limit-down of 9 is valid and taken from the push.
    EXPECT_FLOAT_EQ(pufa.GetZtj(), 11.0f);       // stored limit-up is 0
    EXPECT_FLOAT_EQ(pufa.GetDtj(), 9.0f);
    EXPECT_NEAR(pufa.Rise(), 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(pufa.AvgPrice(), 10.1f);
    // Volume less active buying: 1000 - 600 = 400.
    EXPECT_FLOAT_EQ(pufa.SellTotal(), 400.0f);
    // Buying exceeds selling by 600 - 400 = 200 shares, valued at the average price 10100 / 1000 =
    // 10.1 and given in units of ten thousand.
    EXPECT_FLOAT_EQ(pufa.EntrustMargin(), 200.0f * 10.1f / 10000.0f);
    EXPECT_EQ(pufa.FormatPrice(pufa.NewPrice()), "10.20");

    // The same last price again is no change.
    entry->ApplyReport(push.Build());
    EXPECT_EQ(pufa.IsPriceChanged(), 0);

    // An index keeps its breadth figures where a stock keeps depth.
    CStockImpl* index = Entry(0, "000001");
    Push breadth;
    breadth.at132 = 1500;
    breadth.at136 = 900;
    breadth.at140 = 500;
    breadth.at144 = 3.5f;
    breadth.bid[0] = 99.0f;
    index->ApplyReport(breadth.Build());
    CStock composite(char(0), "000001");
    EXPECT_EQ(composite.StockTotal(), 1500u);
    EXPECT_EQ(composite.RiseCount(), 900u);
    EXPECT_EQ(composite.FallCount(), 500u);
    EXPECT_FLOAT_EQ(composite.Lead(), 3.5f);
    // The stock's push carried a value at the same offset, but a stock does not report it as a
    // count.
    EXPECT_EQ(pufa.StockTotal(), 0u);
}

TEST_F(StockTest, ChangeRatesAgainstTheRightReference)
{
    MarketInitAnswer answer;
    answer.market = 65;
    answer.stocks = {{"cu2406", "沪铜", 0x0600, 0, 0, 5, 0, 0}, {"zz", "股票", 0x0200, 2, 0, 0, 0, 0}};
    Init(answer);
    TLiveReport& futures = *Entry(65, "cu2406")->m_report;
    // Futures are measured against the previous settlement: 88 / 80 - 1 = 0.1. Against the close
    // it would be -0.12.
    futures.prevClose = 100.0f;
    futures.prevSettle = 80.0f;
    futures.last = 88.0f;
    CStock copper(char(65), "CU2406");   // codes match without regard to case
    EXPECT_FLOAT_EQ(copper.RiseMargin(), 0.1f);
    EXPECT_FLOAT_EQ(copper.PreSettlePrice(), 80.0f);

    // Before the first trade an auction match counts.
    TLiveReport& stock = *Entry(65, "zz")->m_report;
    // The last price is still 0. Equal best bid and ask count as the price, 10.2 / 10 - 1 = 0.02;
    // once they differ, the rate is 0.
    stock.prevClose = 10.0f;
    stock.bidPrice[0] = 10.2f;
    stock.askPrice[0] = 10.2f;
    CStock zz(char(65), "zz");
    EXPECT_NEAR(zz.RiseMargin(), 0.02f, 1e-6);
    stock.askPrice[0] = 10.3f;
    EXPECT_EQ(zz.RiseMargin(), 0.0f);
    stock.last = -1.0f;
    EXPECT_EQ(zz.RiseMargin(), 0.0f);

    // A lot size of 0 from the server never reaches a division.
    EXPECT_EQ(zz.GetHand(), 100);
    EXPECT_EQ(copper.GetHand(), 5);
}

TEST_F(StockTest, FinanceIndicatorsWhenARecordIsAttached)
{
    Init(ThreeStocks(0));
    CStockImpl* entry = Entry(0, "600000");
    // The record lives on the test's stack and the entry merely points to it, so the pointer is
    // reset at the end, before the fixture is torn down.
    TFinanceRecord finance {};
    entry->m_finance = &finance;
    CStock pufa(char(0), "600000");
    entry->m_report->last = 20.0f;
    entry->m_report->volume = 5000.0f;
    // This slot holds an integer date while the ones below hold floats written as raw bytes, so
    // each value must be stored in the type its getter reads.
    finance.values[2].Set(20000101u);
    WriteLE<float>(finance.values[43].bytes, 100000.0f);
    WriteLE<float>(finance.values[56].bytes, 2.0f);
    WriteLE<float>(finance.values[58].bytes, 0.5f);

    EXPECT_EQ(pufa.GetIssuedate(), 20000101);
    // 5000 traded of 100000 shares is 0.05; the next getter gives the same figure in percent.
    EXPECT_FLOAT_EQ(pufa.HuanShou(), 0.05f);
    EXPECT_FLOAT_EQ(pufa.GetHuanshoulv(), 5.0f);
    EXPECT_FLOAT_EQ(pufa.GetShiyl(), 10.0f);
    // Earnings of 0.5 become 1 when doubled, and 20 / 1 = 20.
    EXPECT_FLOAT_EQ(pufa.GetShiyladjust(), 20.0f);   // half-year earnings doubled
    EXPECT_FLOAT_EQ(pufa.Jtsyl(), 10.0f);
    EXPECT_FLOAT_EQ(pufa.LtSz(), 2000000.0f);
    WriteLE<float>(finance.values[56].bytes, -1.0f);
    WriteLE<float>(finance.values[54].bytes, 4.0f);
    EXPECT_EQ(pufa.Jtsyl(), 0.0f);                    // a loss gives no ratio
    WriteLE<float>(finance.values[56].bytes, 0.0f);
    // A value of exactly 0 counts as missing, so slot 54 steps in: 20 / 4 = 5. A negative value
    // does not fall back, as the check before shows.
    EXPECT_FLOAT_EQ(pufa.Jtsyl(), 5.0f);
    entry->m_finance = nullptr;
}
