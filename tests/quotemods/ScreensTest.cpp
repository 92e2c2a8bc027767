#include "engine/Command.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/MultiChartView.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Pictures of the quote views as a trader sees them, written to the folder
// named by ORVEL_SCREENS_DIR (the screens label of the test run sets it).
class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("ORVEL_SCREENS_DIR");
        if (!folder || !*folder)
            GTEST_SKIP() << "ORVEL_SCREENS_DIR not set";
        m_folder = folder;
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
    }
    std::string Path(const char* name) const { return (std::filesystem::path(m_folder) / name).string(); }

    HostFrame host;
    std::string m_folder;
};

TEST_F(Screens, QuoteListAndMinuteChart)
{
    CCommand contents("设置列表内容", CCmdVal(), "行情报价");
    contents.m_params = {"Config.xml", "TabPropEx", "上海证券交易所"};
    auto* list = dynamic_cast<CQuoteListView*>(CViewFactory::CreateSubView("行情报价", &host, &contents));
    ASSERT_NE(list, nullptr);
    list->MoveWindow(0, 0, 640, 240);
    list->ShowWindow(SW_SHOW);
    QuoteModsEnvironment::Get().Peer().Tick(7);
    Pump([] { return false; }, 300);
    EXPECT_TRUE(CTestHooks::Grab(list, Path("quote-list.png")));
    list->DestroyWindow();

    CCommand open("分时图", CCmdVal(), "分析");
    open.m_stock = CStock(0, "600000");
    auto* chart = dynamic_cast<CMinuteChartView*>(CViewFactory::CreateSubView("分析", &host, &open));
    ASSERT_NE(chart, nullptr);
    chart->MoveWindow(0, 0, 800, 450);
    chart->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Pump([&] { return chart->GetMinuteCount() > 0; }));
    EXPECT_TRUE(CTestHooks::Grab(chart, Path("minute-chart.png")));
    chart->DestroyWindow();

    host.set = {CStock(0, "600000"), CStock(0, "600036"), CStock(0, "600519"), CStock(1, "300750")};
    host.current = host.set.front();
    auto* charts = dynamic_cast<CMultiChartView*>(CViewFactory::CreateSubView("多股同列", &host, nullptr));
    ASSERT_NE(charts, nullptr);
    charts->MoveWindow(0, 0, 800, 600);
    charts->ShowWindow(SW_SHOW);
    Pump([&] { return charts->GetChart(3)->GetMinuteCount() > 0; });
    EXPECT_TRUE(CTestHooks::Grab(charts, Path("four-charts.png")));
    charts->DestroyWindow();
}

}
