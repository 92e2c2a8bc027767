#include "app/MainFrame.h"
#include "app/QuoteMainView.h"

#include "engine/Block.h"
#include "engine/BlockStore.h"
#include "engine/Market.h"
#include "outside/formula/StockPickerView.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/ostrand/HotKeyDialog.h"
#include "outside/ostrand/OneDialog.h"
#include "outside/ostrand/OstrandTemplates.h"
#include "outside/ostrand/StyleDialog.h"
#include "outside/ostrand/WatchEditDialog.h"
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

// 自选设置 (Alt+X) acts on the security selected at that moment, however
// the selection moved: arrow keys, a click, the keyboard spirit, or the
// arrows again while the dialog is open. It edits the watch list chosen,
// also one named like a market block, and a list on screen follows.
TEST_F(QuoteAreaEndToEnd, WatchEditActsOnTheSecuritySelectedNowInTheListChosen)
{
    const WatchListScope watch({CStock(0, "600036")});
    // The first-run import names lists like the market blocks.
    ASSERT_TRUE(CBlock(CBlockStore::kWatchBlock).AddBlock("期货"));
    struct TDrop {
        ~TDrop() { CBlock(CBlockStore::kWatchBlock).DelBlock("期货"); }
    } drop;
    std::vector<CBlock> futures;
    CBlock("期货").GetBlockList(futures);
    const size_t marketBlocks = futures.size();

    CCommand market("选择", CCmdVal("上海证券交易所"), "行情.行情报价");
    CCommand::SendTo(frame.get(), nullptr, &market);
    auto* list = dynamic_cast<CQuoteListView*>(Area()->GetCurrentWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetStocks().size(), 5u);
    auto selected = [&] { return list->GetStocks()[size_t(list->GetSelected())].ToString(); };
    auto watchEdit = [&] {
        Area()->SetFocus();
        CTestHooks::TypeKey('X', false, false, true);
        return dynamic_cast<CWatchEditDialog*>(COneDialog::Current(CWatchEditDialog::kViewName));
    };

    list->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    CTestHooks::TypeKey(VK_DOWN);
    CWatchEditDialog* dialog = watchEdit();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStock().ToString(), selected()) << "moved by key";

    const int row = 3 - list->GetTopRow();
    const int height = list->GetColumns().RowHeight();
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, (row + 1) * height + height / 2));
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, (row + 1) * height + height / 2));
    ASSERT_EQ(selected(), "0,600519");
    dialog = watchEdit();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStock().ToString(), selected()) << "moved by a click";

    list->SetFocus();
    CTestHooks::TypeText("600000");
    CTestHooks::TypeKey(VK_RETURN);
    ASSERT_EQ(selected(), "0,600000");
    dialog = watchEdit();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStock().ToString(), "0,600000") << "picked with the keyboard spirit";

    // The selection moves on while the dialog is open; 加入自选 into 期货.
    list->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    const std::string now = selected();
    CWnd* lists = dialog->GetDlgItem(ostrand::kWatchLists);
    const int futuresList = int(lists->SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("期货")));
    ASSERT_GE(futuresList, 0);
    CTestHooks::ChooseItem(lists, futuresList);
    CTestHooks::Click(dialog->GetDlgItem(ostrand::kWatchAdd));
    EXPECT_EQ(dialog->GetStock().ToString(), now);
    EXPECT_EQ(dialog->GetDlgItemText(ostrand::kWatchResult), "已加入自选");
    std::vector<CStock> stocks;
    CBlock::WatchList("期货").GetStockList(stocks);
    EXPECT_EQ(Keys(stocks), std::vector<std::string>{now});
    CBlock("期货").GetBlockList(futures);
    EXPECT_EQ(futures.size(), marketBlocks);   // the market block is as it was

    // The list on screen follows an edit at once.
    CCommand mine("选择", CCmdVal("自选.期货"), "行情.行情报价");
    CCommand::SendTo(frame.get(), nullptr, &mine);
    EXPECT_EQ(Keys(list->GetStocks()), std::vector<std::string>{now});
    CTestHooks::Click(dialog->GetDlgItem(ostrand::kWatchRemove));
    EXPECT_EQ(dialog->GetDlgItemText(ostrand::kWatchResult), "已从自选删除");
    EXPECT_TRUE(list->GetStocks().empty());
    dialog->DestroyWindow();
}

// 条件选股 (Ctrl+T) looks through the market of the security selected in
// the list, not of the one the list showed first.
TEST_F(QuoteAreaEndToEnd, StockPickerTakesTheSelectedSecuritysMarket)
{
    const WatchListScope watch({CStock(1, "000002"), CStock(0, "600036")});
    CCommand mine("选择", CCmdVal("自选.默认自选"), "行情.行情报价");
    CCommand::SendTo(frame.get(), nullptr, &mine);
    auto* list = dynamic_cast<CQuoteListView*>(Area()->GetCurrentWindow());
    ASSERT_NE(list, nullptr);
    list->SetFocus();
    CTestHooks::TypeKey(VK_DOWN);
    ASSERT_EQ(list->GetStocks()[size_t(list->GetSelected())].ToString(), "0,600036");

    Area()->SetFocus();
    CTestHooks::TypeKey('T', false, true, false);
    auto* picker = dynamic_cast<CStockPickerView*>(Area()->GetCurrentWindow());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(int(picker->GetMarket().GetID()), 0);
}

}
