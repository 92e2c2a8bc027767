// The stock entries' code picker over the market database.

#include "outside/brennic/StockComboEx.h"

#include "QuoteFixture.h"

#include "platform/qt/TestHooks.h"

namespace {

// An order entry: records the picker's choices.
class Entry : public CWnd {
public:
    struct Chosen {
        // The message's wParam: 1 when the user typed or picked the stock, 0 when SetCurSelStock
        // set it.
        WPARAM byUser;
        char market;
        std::string code;
    };
    std::vector<Chosen> chosen;
    CStockComboEx* combo = nullptr;

    Entry() { CreateEx(0, nullptr, "entry", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CStockComboEx::kStockChosenMessage) {
            // Market and code are read back from the combo while the message is handled, so the
            // combo must hold the new choice before it sends the message.
            chosen.push_back({wParam, combo->GetSelectedMarket(), combo->GetSelectedStockCode()});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StockComboExTest : public QuoteFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it fills the market database that the picker searches.
        QuoteFixture::SetUp();
        CTestHooks::Reset();
        // Entry::WindowProc dereferences this pointer on a choice message, so it is set before the
        // combo exists.
        entry.combo = &combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{10, 10, 200, 160}, &entry, 2024));
    }
    // Clears the old text, then types into the combo's child control 1001 as a user would.
    // TypeText alone continues from what is already there.
    void Type(const std::string& text)
    {
        combo.SetWindowText("");
        combo.GetDlgItem(1001)->SetFocus();
        CTestHooks::TypeText(text);
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            std::string text;
            combo.GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }

    // Declared before the combo, so that the combo is destroyed while its parent window still
    // exists.
    Entry entry;
    CStockComboEx combo;
};

} // namespace

TEST_F(StockComboExTest, RangesLimitWhatTypingFindsAndAWholeCodeIsAChoice)
{
    struct Case {
        // The range setter under test, called through a member pointer so that one loop covers the
        // four markets.
        void (CStockComboEx::*range)();
        char market;
        const char* typed;
        std::vector<std::string> items;
    } cases[] = {
        {&CStockComboEx::SetRangeForStockSH, 0, "6000", {"600000 浦发银行", "600036 招商银行"}},
        {&CStockComboEx::SetRangeForStockSZ, 1, "pa", {"000001 平安银行"}},
        {&CStockComboEx::SetRangeForHK, 'H', "TX", {"00700 腾讯控股"}},
        {&CStockComboEx::SetRangeForUSA, '9', "a", {"AAPL 苹果"}},
    };
    for (const Case& c : cases) {
        (combo.*c.range)();
        EXPECT_EQ(combo.GetSelectedMarket(), c.market);
        Type(c.typed);
        EXPECT_EQ(Items(), c.items) << c.typed;
        // A partial entry lists candidates but chooses none, even when just one matches, as with
        // "pa".
        EXPECT_EQ(combo.GetSelectedStockCode(), "");
    }
    EXPECT_TRUE(entry.chosen.empty());

    // A whole code is chosen as it is typed; the parent hears 15051.
    combo.SetRangeForHK();
    Type("00700");
    // Five keys were typed, but the one message comes when the code is complete.
    ASSERT_EQ(entry.chosen.size(), 1u);
    EXPECT_EQ(entry.chosen[0].byUser, 1u);
    EXPECT_EQ(entry.chosen[0].market, 'H');
    EXPECT_EQ(entry.chosen[0].code, "00700");
    // Typing on away from it un-chooses it, and says so.
    CTestHooks::TypeText("1");
    // "007001" is not a listed code, so the choice is dropped and the parent gets a second message
    // with an empty code.
    ASSERT_EQ(entry.chosen.size(), 2u);
    EXPECT_EQ(entry.chosen[1].code, "");
}

TEST_F(StockComboExTest, AChoiceFromTheListAndFromTheQuoteArea)
{
    combo.SetRangeForStockSH();
    Type("600");
    ASSERT_EQ(combo.GetCount(), 3);
    // The list holds 600000, 600036 and 600519, so index 1 is 600036.
    CTestHooks::ChooseItem(&combo, 1);
    ASSERT_EQ(entry.chosen.size(), 1u);
    EXPECT_EQ(entry.chosen[0].code, "600036");
    EXPECT_EQ(entry.chosen[0].byUser, 1u);
    // The list's text gives way to the code once the choice is over.
    CTestHooks::Pump();
    EXPECT_EQ(CTestHooks::GetText(&combo), "600036");

    // A security clicked in the quote area: chosen, told with 0, once.
    combo.SetCurSelStock(CStock(1, "000002"));
    combo.SetCurSelStock(CStock(1, "000002"));
    // The second identical call sends nothing, so the count grows by one. The combo was limited to
    // market 0 and moves to market 1 with the stock.
    ASSERT_EQ(entry.chosen.size(), 2u);
    EXPECT_EQ(entry.chosen[1].byUser, 0u);
    EXPECT_EQ(entry.chosen[1].market, 1);
    EXPECT_EQ(entry.chosen[1].code, "000002");
    EXPECT_EQ(CTestHooks::GetText(&combo), "000002");

    // Clearing drops the code but keeps the market, and the parent is not told.
    combo.ClearCurStock();
    EXPECT_EQ(combo.GetSelectedStockCode(), "");
    EXPECT_EQ(combo.GetSelectedMarket(), 1);
    EXPECT_EQ(entry.chosen.size(), 2u);
}
