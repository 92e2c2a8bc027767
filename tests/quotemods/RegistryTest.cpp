/*
 * Asks the view factory for a window under each name in a table and checks its class, its handle
 * and how it relates to the host: a dialog must be visible and not a child, a view must be a child
 * of the host. A last request uses a name with no registered view and must give a placeholder that
 * carries the name, not null. The environment has to start before the first window is created.
 */
#include "engine/Command.h"
#include "engine/DefaultView.h"
#include "engine/ViewFactory.h"
#include "outside/formula/FormulaManagerView.h"
#include "outside/formula/StockPickerView.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/TradeHomePage.h"
#include "outside/lumeth/TradeToolbar.h"
#include "outside/lumeth/WatchListView.h"
#include "outside/ostrand/CommDialog.h"
#include "outside/ostrand/StyleDialog.h"
#include "outside/ostrand/WatchEditDialog.h"
#include "outside/pelliq/AnalysisView.h"
#include "outside/pelliq/MultiChartView.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Expected {
    const char* name;
    std::function<bool(CWnd*)> isKind;
    bool dialog;
};

template <class T>
std::function<bool(CWnd*)> Is()
{
    // The cast also succeeds for classes derived from T, and gives null for a null window.
    return [](CWnd* window) { return dynamic_cast<T*>(window) != nullptr; };
}

TEST(RegistryTest, EveryNameTheProgramCreatesGivesItsWindow)
{
    ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
    const Expected table[] = {
        {"行情报价", Is<CQuoteListView>(), false},
        {"自选", Is<CWatchListView>(), false},
        {"公式管理", Is<CFormulaManagerView>(), false},
        {"通讯", Is<CCommDialog>(), true},
        {"外观设置", Is<CStyleDialog>(), true},
        {"分析", Is<CAnalysisView>(), false},
        {"多股同列", Is<CMultiChartView>(), false},
        {"条件选股", Is<CStockPickerView>(), false},
        {"自选设置", Is<CWatchEditDialog>(), true},
        {"交易工具栏", Is<CTradeToolbar>(), false},
        {"交易主页", Is<CTradeHomePage>(), false},
    };
    HostFrame host;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        CWnd* window = CViewFactory::CreateSubView(e.name, &host, nullptr, 0);
        // A fatal check, since the lines below use the pointer; a failure ends the test with the
        // later names untried.
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(e.isKind(window));
        ASSERT_NE(window->GetSafeHwnd(), nullptr);
        if (e.dialog) {
            // Shown at once, modeless, over the one that asked.
            EXPECT_FALSE(window->GetStyle() & WS_CHILD);
            EXPECT_TRUE(window->IsWindowVisible());
            // Dialogs are deleted through the base pointer, while child views get DestroyWindow
            // and are not touched afterwards.
            delete window;
        } else {
            // A hidden child for the area to place and show.
            EXPECT_EQ(window->GetParent(), &host);
            EXPECT_TRUE(window->GetStyle() & WS_CHILD);
            window->DestroyWindow();
        }
    }
    CWnd* placeholder = CViewFactory::CreateSubView("没有注册的视图", &host, nullptr, 0);
    auto* named = dynamic_cast<CDefaultView*>(placeholder);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetName(), "没有注册的视图");
}

}
