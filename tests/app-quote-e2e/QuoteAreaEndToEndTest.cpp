#include "app/MainFrame.h"
#include "app/QuoteMainView.h"

#include "engine/Market.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/ostrand/HotKeyDialog.h"
#include "outside/ostrand/OneDialog.h"
#include "outside/ostrand/StyleDialog.h"
#include "outside/pelliq/AnalysisView.h"
#include "outside/pelliq/KLineChartView.h"
#include "outside/pelliq/MinuteChartView.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The program's frame with the real quote modules against the test quote
// server: what a trader does first, with the keyboard only.
class QuoteAreaEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
        CTestHooks::Reset();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->CreateEx(WS_EX_WINDOWEDGE, nullptr, "Qelvar交易端",
                                    WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                    CRect(0, 0, 1024, 720), nullptr, 0));
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }
    void TearDown() override
    {
        // The frame goes before the modules are released.
        frame.reset();
        CTestHooks::Reset();
    }
    CQuoteMainView* Area() const { return frame->GetQuoteView(); }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(QuoteAreaEndToEnd, TypeACodeOpenTheIndexChartAndGoBack)
{
    auto* list = dynamic_cast<CQuoteListView*>(Area()->GetCurrentWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCategory(), "自选");   // no watch lists yet: empty
    list->SetFocus();

    // Typing a code opens the keyboard spirit; Enter picks the security and
    // the list selects it (showing its market).
    CTestHooks::TypeText("600036");
    CHotKeyDialog* spirit = frame->GetKeyboardSpirit();
    ASSERT_NE(spirit, nullptr);
    EXPECT_EQ(spirit->GetInputText(), "600036");
    CTestHooks::TypeKey(VK_RETURN);
    ASSERT_GE(list->GetSelected(), 0);
    const CStock& picked = list->GetStocks()[size_t(list->GetSelected())];
    EXPECT_EQ(picked.GetCode(), "600036");
    EXPECT_EQ(picked.GetName(), "招商银行");
    EXPECT_FALSE(spirit->IsWindowVisible());

    // F3: the minute chart of 上证指数 comes to the front.
    list->SetFocus();
    CTestHooks::TypeKey(VK_F3);
    auto* chart = dynamic_cast<CAnalysisView*>(Area()->GetCurrentWindow());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetStock().GetCode(), "000001");
    EXPECT_EQ(chart->GetStock().GetName(), "上证指数");
    EXPECT_TRUE(Pump([&] { return chart->GetMinuteChart()->GetMinuteCount() > 0; }));
    EXPECT_FALSE(list->IsWindowVisible());

    // One key more: the daily K-line of the same security.
    CTestHooks::TypeKey(VK_F5);
    ASSERT_TRUE(chart->IsKLineShown());
    EXPECT_EQ(chart->GetKLineChart()->GetPeriod(), 10000);
    EXPECT_TRUE(Pump([&] { return chart->GetKLineChart()->GetBars().size() > 100; }));

    // 系统 › 外观设置 with the chart in front opens the dialog.
    CCommand look("", CCmdVal(), "外观设置");
    CCommand::SendTo(Area(), frame.get(), &look);
    COneDialog* style = COneDialog::Current(CStyleDialog::kViewName);
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->IsWindowVisible());
    style->DestroyWindow();
    chart->SetFocus();   // a click on the chart

    // Esc: back to the list, as it was.
    CTestHooks::TypeKey(VK_ESCAPE);
    EXPECT_EQ(Area()->GetCurrentWindow(), list);
    EXPECT_TRUE(list->IsWindowVisible());
    EXPECT_FALSE(chart->IsWindowVisible());
    EXPECT_EQ(list->GetStocks()[size_t(list->GetSelected())].GetCode(), "600036");
}

std::vector<std::string> Keys(const std::vector<CStock>& stocks)
{
    std::vector<std::string> keys;
    for (const CStock& stock : stocks)
        keys.push_back(stock.ToString());
    return keys;
}

std::vector<std::string> MarketKeys(int market)
{
    std::vector<CStock> stocks;
    CMarket(char(market)).GetStockList(stocks);
    return Keys(stocks);
}

// The quote area hands its current set to every command it routes: once a
// market was shown, F6 and the menu's 自选 still bring the watch list, and
// a market chosen after them shows its own securities.
TEST_F(QuoteAreaEndToEnd, WatchListAndMarketsTakeTurnsInTheOrderATraderUsesThem)
{
    const WatchListScope watch({CStock(1, "000002"), CStock(0, "600036")});
    auto shown = [&] {
        auto* list = dynamic_cast<CQuoteListView*>(Area()->GetCurrentWindow());
        return list ? Keys(list->GetStocks()) : std::vector<std::string>{"no list in front"};
    };
    auto choose = [&](const char* category, const char* route) {
        CCommand command("选择", CCmdVal(category), route);
        CCommand::SendTo(frame.get(), nullptr, &command);
    };

    choose("上海证券交易所", "行情.行情报价");
    EXPECT_EQ(shown(), MarketKeys(0));
    Area()->OnKeyDown(VK_F6, 1, 0);
    EXPECT_EQ(shown(), Keys(watch.Stocks()));
    choose("深圳证券交易所", "行情.行情报价");
    EXPECT_EQ(shown(), MarketKeys(1));
    // The title bar's 自选, twice: the first use makes the page.
    for (int use = 1; use <= 2; ++use) {
        choose("自选.默认自选", "行情.自选");
        EXPECT_EQ(shown(), Keys(watch.Stocks())) << "use " << use;
        choose("上海商品", "行情.行情报价");
        EXPECT_EQ(shown(), MarketKeys(65)) << "use " << use;
    }

    // The stock picker still lends the list what it picked.
    std::vector<CStock> picked = {CStock(0, "601318"), CStock(65, "CU2602")};
    CCommand pick("选择", CCmdVal("条件选股"), "行情.行情报价");
    pick.m_stockList = &picked;
    CCommand::SendTo(frame.get(), nullptr, &pick);
    EXPECT_EQ(shown(), Keys(picked));
}

}
