// The price field and the Hong Kong price steps.

#include "outside/brennic/HKPriceUnit.h"
#include "outside/brennic/PriceEdit.h"

#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

TEST(HKPriceUnit, StepsAtTheLaddersEdgesDependOnTheDirection)
{
    // Direction 1 asks for the step up and 0 for the step down. They differ where two bands meet:
    // from 10.00 the next price up is 0.02 away and the next one down 0.01. Inside a band, as at
    // 0.30, both are the same.
    struct Case {
        double price;
        double up;
        double down;
    } cases[] = {
        {0.01, 0.001, 0.001}, {0.25, 0.005, 0.001}, {0.30, 0.005, 0.005}, {0.50, 0.01, 0.005},
        {9.99, 0.01, 0.01},   {10.00, 0.02, 0.01},  {20.00, 0.05, 0.02},  {100.00, 0.10, 0.05},
        {200.00, 0.20, 0.10}, {500.00, 0.50, 0.20}, {1000.00, 1.00, 0.50}, {2000.00, 2.00, 1.00},
        {5000.00, 5.00, 2.00}, {9995.00, 5.00, 5.00},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CHKPriceUnit::GetPriceUnit(c.price, 1), c.up) << c.price;
        EXPECT_DOUBLE_EQ(CHKPriceUnit::GetPriceUnit(c.price, 0), c.down) << c.price;
    }
}

namespace {

struct PriceEditField : ::testing::Test {
    CWnd holder;
    CPriceEdit edit;
    void SetUp() override
    {
        ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 60}, nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{5, 5, 150, 30}, &holder, 2025));
        // TypeText names no control, so the edit needs the focus to receive the keys.
        edit.SetFocus();
    }
};

} // namespace

TEST_F(PriceEditField, TypingKeepsDigitsOnePointAndTheDecimalsSet)
{
    edit.SetDecimalBits(2);
    // The letter, the second point and the minus sign are dropped, and so are 5 and 6, since 3 and
    // 4 already fill the two decimals.
    CTestHooks::TypeText("1a2.3.45-6");
    EXPECT_EQ(CTestHooks::GetText(&edit), "12.34");
    EXPECT_DOUBLE_EQ(edit.GetValue(), 12.34);

    edit.SetWindowText("");
    edit.SetDecimalBits(0);
    // With no decimals the point is refused but the 5 after it is kept, hence 75.
    CTestHooks::TypeText("7.5");
    EXPECT_EQ(CTestHooks::GetText(&edit), "75");
}

TEST_F(PriceEditField, ArrowStepsFollowTheDecimalsOrTheHongKongLadder)
{
    edit.SetDecimalBits(2);
    edit.SetValue(12.3);
    EXPECT_EQ(CTestHooks::GetText(&edit), "12.30");
    // AddData(1) steps up and AddData(0) steps down, here by 0.01, the last of the two decimals.
    edit.AddData(1);
    EXPECT_EQ(CTestHooks::GetText(&edit), "12.31");
    edit.AddData(0);
    edit.AddData(0);
    EXPECT_EQ(CTestHooks::GetText(&edit), "12.29");
    edit.SetValue(0);
    // A step down from zero stays at zero.
    edit.AddData(0);
    EXPECT_EQ(CTestHooks::GetText(&edit), "0.00");

    // Hong Kong prices: three decimals, the exchange's steps, onto the grid.
    edit.SetDecimalBits(3);
    edit.SetValue(10.0);
    edit.AddData(1);
    EXPECT_EQ(CTestHooks::GetText(&edit), "10.020");
    // The first step down goes from 10.020 to 10.000 by 0.02. The second starts on the band's edge
    // and uses the smaller 0.01, giving 9.990.
    edit.AddData(0);
    edit.AddData(0);
    EXPECT_EQ(CTestHooks::GetText(&edit), "9.990");
    // 10.013 lies off the 0.02 grid, so a step goes to the nearest grid price in its direction,
    // 10.020 or 10.000, and not to 10.033.
    edit.SetValue(10.013);
    edit.AddData(1);
    EXPECT_EQ(CTestHooks::GetText(&edit), "10.020");
    edit.SetValue(10.013);
    edit.AddData(0);
    EXPECT_EQ(CTestHooks::GetText(&edit), "10.000");

    // A fixed step.
    edit.SetDecimalBits(1);
    // The set step takes the place of the one from the decimals, which would have given 3.1.
    edit.SetStep(0.5);
    edit.SetValue(3);
    edit.AddData(1);
    EXPECT_EQ(CTestHooks::GetText(&edit), "3.5");
}

TEST(PriceEdit, DecimalsOfAStep)
{
    // Counts the decimals a value needs. Whole digits do not matter, so 12.25 gives 2 just as 0.01
    // does.
    const std::pair<double, int> cases[] = {{1, 0}, {0.5, 1}, {0.01, 2}, {0.005, 3}, {0.0001, 4}, {12.25, 2}};
    for (const auto& [value, decimals] : cases)
        EXPECT_EQ(CPriceEdit::GetXsCount(value), decimals) << value;
}
