/*
 * Checks the formula manager, the stock picker and the moving averages that the formulas stand
 * for. Create makes a view by its factory name, sizes it and shows it, so that rows can be hit and
 * keys sent. The manager's rows are matched against the formulas the K-line chart uses, and the
 * picker's result against the same condition worked out from the test server's own quotes. A pick
 * goes on after the key press, so the test waits for it to end before reading the result.
 */
#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/formula/FormulaList.h"
#include "outside/formula/FormulaManagerView.h"
#include "outside/formula/StockPickerView.h"
#include "outside/pelliq/KLineChartView.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoteModsEnvironment::Get().Start()); }

    // Gives null, with nothing sized or shown, when the factory makes no view or one of another
    // type; callers assert on that first. The height of 400 is also the range in which the row
    // scan below looks.
    template <typename T>
    T* Create(const char* name)
    {
        auto* view = dynamic_cast<T*>(CViewFactory::CreateSubView(name, &host, nullptr));
        if (view) {
            view->MoveWindow(0, 0, 800, 400);
            view->ShowWindow(SW_SHOW);
        }
        return view;
    }

    HostFrame host;
};

TEST_F(FormulaTest, ManagerListsTheFormulasTheChartsDraw)
{
    auto* manager = Create<CFormulaManagerView>("公式管理");
    ASSERT_NE(manager, nullptr);
    const auto rows = manager->GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"MA", "均线", "P1=5  P2=10  P3=20  P4=60",
                                                 "MA1:MA(CLOSE,P1);MA2:MA(CLOSE,P2);MA3:MA(CLOSE,P3);MA4:MA(CLOSE,P4);"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"VOL", "成交量均线", "P1=5  P2=10",
                                                 "VOL1:MA(VOL,P1);VOL2:MA(VOL,P2);"}));
    EXPECT_EQ(CKLineChartView::PriceFormula().name, rows[0][0]);
    EXPECT_EQ(CKLineChartView::VolumeFormula().name, rows[1][0]);
    manager->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(manager->GetSelected(), 1);
    manager->DestroyWindow();
}

// The panes' lines leave room around their text at every font size: at
// the large font the text is taller than the scheme's cell height.
TEST_F(FormulaTest, LinesLeaveRoomForTheirTextAtEveryFontSize)
{
    const std::string style = CStyle::GetCurStyleName();
    const int step = CStyle::GetFontSize();
    for (int size : {0, 1, 2}) {
        SCOPED_TRACE(size);
        // A false answer from SetStyle is accepted when the size in force is already the one asked
        // for, as it is for one of the three sizes.
        ASSERT_TRUE(CStyle::SetStyle(style, unsigned(size), 0) || CStyle::GetFontSize() == size);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(CStyle::GetFont("默认", "文本"));
        const int text = int(dc.GetTextExtent("字").cy);
        for (CFormulaPane* pane : {static_cast<CFormulaPane*>(Create<CFormulaManagerView>("公式管理")),
                                   static_cast<CFormulaPane*>(Create<CStockPickerView>("条件选股"))}) {
            ASSERT_NE(pane, nullptr);
            // A line's height: from the first row's top to the second's.
            int first = -1, second = -1;
            // Walks down one pixel at a time and notes the first y that hits row 0 and the first
            // that hits row 1. If those were 24 and 48, a line would be 24 high. Both stay at -1
            // when no such row is hit, which the assertions below catch.
            for (int y = 0; y < 400 && second < 0; ++y) {
                const int row = pane->RowAt(CPoint(5, y));
                if (row == 0 && first < 0)
                    first = y;
                if (row == 1)
                    second = y;
            }
            ASSERT_GE(first, 0);
            ASSERT_GT(second, first);
            EXPECT_GE(second - first, text + CStyle::_DpiAdj(6)) << pane->GetTitle();
            pane->DestroyWindow();
        }
    }
    // Puts back the font size found at the start, since the style is shared with the other tests.
    CStyle::SetStyle(style, unsigned(step), 0);
}

TEST(FormulaListTest, MovingAveragesStartAtTheirLength)
{
    const TFormula formula{"T", "test", TFormula::eClose, {1, 3}};
    // Length 1 repeats the closes. Length 3 has its first full window at the third value:
    // (3+6+9)/3 is 6, then (6+9+12)/3 is 9, and the two places before it are 0.
    const auto lines = CFormulaList::Calculate(formula, {3, 6, 9, 12});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<double>{3, 6, 9, 12}));
    EXPECT_EQ(lines[1], (std::vector<double>{0, 0, 6, 9}));
    EXPECT_EQ(formula.LineName(1), "T3");
}

TEST_F(FormulaTest, PickerShowsTheMarketsSecuritiesThatMeetTheConditionInTheQuoteList)
{
    // The quote area's current security is in Shenzhen.
    host.current = CStock(1, "000002");
    auto* picker = Create<CStockPickerView>("条件选股");
    ASSERT_NE(picker, nullptr);
    const auto& conditions = CStockPickerView::Conditions();
    // The condition is found by its content and not by its place in the list, so conditions can be
    // reordered freely. Above 0 on field 3 has to agree with the test's own rule below, last price
    // over previous close.
    const auto rise = std::find_if(conditions.begin(), conditions.end(),
                                   [](const TPickCondition& c) { return c.field == 3 && c.above && c.threshold == 0; });
    ASSERT_NE(rise, conditions.end());
    picker->SelectRow(int(rise - conditions.begin()));
    // Emptied just before the key press, so the command found later can only come from this pick.
    host.received.clear();
    picker->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(Pump([&] { return !picker->IsPicking(); }));

    // What the server says has risen, in the market's order.
    std::vector<std::string> risen;
    // Market 1 is the one the host's current security belongs to, and the picker searches that
    // market. The codes are compared as vectors, so their order counts too.
    for (const peers::PeerMarket& m : QuoteModsEnvironment::Get().Peer().Markets())
        if (m.id == 1)
            for (const peers::PeerSecurity& s : m.securities)
                if (s.quote.last > s.quote.prevClose)
                    risen.push_back(s.code);
    std::vector<std::string> picked;
    for (const CStock& s : picker->GetPicked())
        picked.push_back(s.GetCode());
    EXPECT_EQ(picked, risen);
    ASSERT_FALSE(picked.empty()) << "the sample morning has a riser";

    // The quote list is told to show them.
    auto show = std::find_if(host.received.begin(), host.received.end(),
                             [](const HostFrame::Received& r) { return r.route == "行情报价"; });
    ASSERT_NE(show, host.received.end());
    EXPECT_EQ(show->name, "选择");
    EXPECT_EQ(show->value, "条件选股");
    EXPECT_EQ(show->stocks, picker->GetPicked());
    picker->DestroyWindow();
}

TEST_F(FormulaTest, PanesLeaveCommandsTheyDoNotUse)
{
    for (const char* name : {"公式管理", "条件选股"}) {
        SCOPED_TRACE(name);
        auto* pane = Create<CFormulaPane>(name);
        ASSERT_NE(pane, nullptr);
        CCommand look("外观设置", CCmdVal(), "");
        // SendTo gives 0 for a command the pane leaves alone and 1 for one it has used.
        EXPECT_EQ(CCommand::SendTo(pane, &host, &look), 0);
        CCommand stock("设置品种", CCmdVal(), "");
        stock.m_stock = CStock(0, "600000");
        EXPECT_EQ(CCommand::SendTo(pane, &host, &stock), 1);
        EXPECT_EQ(pane->GetStock().GetCode(), "600000");
        pane->DestroyWindow();
    }
}

}
