/*
 * Drives the minute chart and the four-chart page against the test quote server and checks what
 * they hold, what is drawn and which security each chart shows. Both views are made through the
 * view factory with a command, then sized, shown and polled with Pump until the server's answers
 * are in. The host supplies the current security and the security set that the page starts from. A
 * hidden chart has no minutes, so the window has to be shown before a test waits for data.
 */
#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/MultiChartView.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pixels of the colour inside the image.
int CountColour(const QImage& image, COLORREF colour)
{
    // The masks below drop the alpha byte of both values, so the comparison is of red, green and
    // blue alone.
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return count;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoteModsEnvironment::Get().Start()); }

    HostFrame host;
};

TEST_F(ChartTest, DrawsTheMinuteLineAndFollowsAPush)
{
    CCommand open("分时图", CCmdVal(), "分析");
    open.m_stock = CStock(0, "600000");
    auto* chart = dynamic_cast<CMinuteChartView*>(CViewFactory::CreateSubView("分析", &host, &open));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetStock().GetCode(), "600000");
    EXPECT_EQ(chart->GetMinuteCount(), 0u);   // nothing is asked while hidden
    chart->MoveWindow(0, 0, 640, 360);
    chart->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Pump([&] { return chart->GetMinuteCount() > 0; }));
    const size_t answered = chart->GetMinuteCount();

    const std::string path = QuoteModsEnvironment::Get().Home().File("chart.png");
    ASSERT_TRUE(CTestHooks::Grab(chart, path));
    QImage drawn(QString::fromStdString(path));
    // One pixel or more per minute of the price line.
    EXPECT_GE(CountColour(drawn, CMinuteChartView::PriceLineColour()), int(answered));

    peers::TestQuoteServer& peer = QuoteModsEnvironment::Get().Peer();
    // The report time is set before the first push. However many pushes the loop then sends, they
    // are expected to add exactly one minute to those already answered.
    peer.SetReportTime(0, 140000);
    // Pushed until the chart's subscription, sent after its question, is in.
    EXPECT_TRUE(Pump([&] {
        peer.UpdateQuote(0, "600000", [](peers::PeerQuote& q) { q.last = 7.70f; });
        peer.PushChanged();
        return chart->GetMinuteCount() == answered + 1;
    }));

    // 设置品种 moves the chart to another security.
    CCommand other("设置品种", CCmdVal(), "");
    other.m_stock = CStock(1, "000002");
    CCommand::SendTo(chart, &host, &other);
    EXPECT_EQ(chart->GetStock().GetCode(), "000002");
    EXPECT_TRUE(Pump([&] { return chart->GetMinuteCount() > 0; }));
    chart->DestroyWindow();
}

TEST_F(ChartTest, FourChartsPageThroughTheSecuritySet)
{
    host.set = {CStock(0, "600000"), CStock(0, "600036"), CStock(0, "600519"), CStock(0, "601318"),
                CStock(1, "000002")};
    host.current = CStock(0, "600036");
    CCommand page("设置品种", CCmdVal(), "");
    auto* charts = dynamic_cast<CMultiChartView*>(CViewFactory::CreateSubView("多股同列", &host, &page));
    ASSERT_NE(charts, nullptr);
    // The page starts at the host's current security, which is second in the set: indices 1 to 4
    // fill the four charts in order, and 600000 at index 0 is on none of them.
    const char* expected[] = {"600036", "600519", "601318", "000002"};
    for (int i = 0; i < CMultiChartView::kCharts; ++i)
        EXPECT_EQ(charts->GetChart(i)->GetStock().GetCode(), expected[i]);
    charts->MoveWindow(0, 0, 800, 600);
    charts->ShowWindow(SW_SHOW);
    EXPECT_TRUE(Pump([&] {
        for (int i = 0; i < CMultiChartView::kCharts; ++i)
            if (charts->GetChart(i)->GetMinuteCount() == 0)
                return false;
        return true;
    }));
    charts->DestroyWindow();
}

}
