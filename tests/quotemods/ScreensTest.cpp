#include "engine/Command.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/formula/FormulaManagerView.h"
#include "outside/formula/StockPickerView.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/TradeToolbar.h"
#include "outside/pelliq/AnalysisView.h"
#include "outside/pelliq/ChartPainter.h"
#include "outside/pelliq/DetailPanel.h"
#include "outside/pelliq/KLineChartView.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/MultiChartView.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/PictureCheck.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Pictures of the quote views as a trader sees them, written to the folder
// named by ORVEL_SCREENS_DIR (the screens label of the test run sets it),
// each checked for what a person would look for in it.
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
    QImage Picture(CWnd* window, const char* name)
    {
        const std::string path = (std::filesystem::path(m_folder) / name).string();
        EXPECT_TRUE(CTestHooks::Grab(window, path));
        return QImage(QString::fromStdString(path));
    }
    static QRect Area(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

    HostFrame host;
    std::string m_folder;
};

TEST_F(Screens, QuoteListRankedAtTheLargeFont)
{
    const std::string style = CStyle::GetCurStyleName();
    const int step = CStyle::GetFontSize();
    CStyle::SetStyle(style, 2, 0);
    CCommand contents("设置列表内容", CCmdVal(), "行情报价");
    contents.m_params = {"Config.xml", "TabPropEx", "排名.涨幅.上海证券交易所"};
    auto* list = dynamic_cast<CQuoteListView*>(CViewFactory::CreateSubView("行情报价", &host, &contents));
    ASSERT_NE(list, nullptr);
    list->MoveWindow(0, 0, 1400, 260);
    list->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    const QImage drawn = Picture(list, "quote-list.png");

    // Every value whole in its column (a text's width may be a fraction of a
    // pixel more than its extent), every column on screen, the biggest
    // riser on top.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(CStyle::GetFont("默认", "文本"));
    const CQuoteColumns& columns = list->GetColumns();
    for (size_t c = 0; c < columns.Count(); ++c)
        for (const CStock& stock : list->GetStocks())
            EXPECT_LT(int(dc.GetTextExtent(CQuoteColumns::CellText(stock, columns.Fields()[c])).cx),
                      columns.Width(c) - 2 * CQuoteColumns::Padding());
    EXPECT_LE(columns.TotalWidth(), 1400);
    const CStock& top = list->GetStocks().front();
    for (const CStock& other : list->GetStocks())
        EXPECT_GE(top.RiseMargin(), other.RiseMargin()) << other.GetCode();
    // The rows are drawn in the rise and fall colours.
    EXPECT_GT(CountColour(drawn, CStyle::RiseTextColor()) + CountColour(drawn, CStyle::FallTextColor()), 100);
    list->DestroyWindow();
    CStyle::SetStyle(style, unsigned(step), 0);
}

// At the large font the columns are wider than a quote area of 1280 px
// (maximised) or 1024 px (the restored frame): the list shows the bar
// under its rows, and Right brings every column whole into view, the code
// and the name staying at the left; the last picture ends with 总金额.
TEST_F(Screens, QuoteListScrollsSidewaysAtTheLargeFont)
{
    const std::string style = CStyle::GetCurStyleName();
    const int step = CStyle::GetFontSize();
    CStyle::SetStyle(style, 2, 0);
    for (int width : {1280, 1024}) {
        SCOPED_TRACE(width);
        CCommand contents("设置列表内容", CCmdVal(), "行情报价");
        contents.m_params = {"Config.xml", "TabPropEx", "深圳证券交易所"};
        auto* list = dynamic_cast<CQuoteListView*>(CViewFactory::CreateSubView("行情报价", &host, &contents));
        ASSERT_NE(list, nullptr);
        list->MoveWindow(0, 0, width, 300);
        list->ShowWindow(SW_SHOW);
        ASSERT_TRUE(Pump([&] { return list->GetStocks().front().NewPrice() > 0; }));
        const CQuoteColumns& columns = list->GetColumns();
        ASSERT_GT(columns.TotalWidth(), width);
        const std::string name = "quote-list-large-" + std::to_string(width);
        QImage drawn = Picture(list, (name + ".png").c_str());
        // The bar with its thumb at the left, in the scheme's colour.
        const COLORREF thumb = CStyle::GetColor("滚动条", "普通颜色");
        EXPECT_GT(CountColour(drawn, thumb, Area(list->GetThumbRect())), list->GetThumbRect().Width());
        EXPECT_EQ(list->GetThumbRect().left, list->GetBarRect().left);

        std::set<size_t> whole;
        for (size_t presses = 0; presses <= columns.Count(); ++presses) {
            for (size_t c = 0; c < columns.Count(); ++c)
                if (columns.X(c) >= 0 && columns.X(c) + columns.Width(c) <= width)
                    whole.insert(c);
            EXPECT_EQ(columns.X(1), columns.Width(0));   // the name stays
            list->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        }
        EXPECT_EQ(whole.size(), columns.Count());
        drawn = Picture(list, (name + "-right.png").c_str());
        // 总金额's heading and figures in the last column, the thumb at the
        // bar's right end.
        const size_t last = columns.Count() - 1;
        const QRect amounts(columns.X(last), 0, columns.Width(last), columns.RowHeight() * 4);
        EXPECT_GT(CountColour(drawn, CStyle::GetColor("列表基类", "标题文本"), amounts), 20);
        EXPECT_EQ(list->GetThumbRect().right, list->GetBarRect().right);
        list->DestroyWindow();
    }
    CStyle::SetStyle(style, unsigned(step), 0);
}

TEST_F(Screens, AnalysisPageMinuteChartThenDailyKLine)
{
    CCommand open("分时图", CCmdVal(), "分析");
    open.m_stock = CStock(0, "600000");
    auto* page = dynamic_cast<CAnalysisView*>(CViewFactory::CreateSubView("分析", &host, &open));
    ASSERT_NE(page, nullptr);
    page->MoveWindow(0, 0, 1100, 560);
    page->ShowWindow(SW_SHOW);
    CMinuteChartView* minute = page->GetMinuteChart();
    CDetailPanel* trades = page->GetDetailPanel();
    ASSERT_TRUE(Pump([&] { return minute->GetPoints().size() >= 120 && trades->GetTradeCount() >= 360; }));
    minute->SetCross(45);
    QImage drawn = Picture(page, "minute-chart.png");

    // The price line across the morning, volume bars under it, the
    // crosshair with its readout, the trades in the panel on the right.
    const QRect price = Area(minute->GetLayout().price), volume = Area(minute->GetLayout().volume);
    EXPECT_GE(CountColour(drawn, CMinuteChartView::PriceLineColour(), price), 120);
    EXPECT_GE(CountColour(drawn, CMinuteChartView::AverageLineColour(), price), 60);
    EXPECT_GE(CountColour(drawn, CMinuteChartView::VolumeColour(), volume), 120);
    EXPECT_GE(CountColour(drawn, CStyle::GetColor("分析", "十字光标")), price.height());
    CRect panel;
    trades->GetWindowRect(&panel);
    page->ScreenToClient(&panel);
    EXPECT_GT(panel.left, price.right());
    const QRect rows(panel.left, panel.top + panel.Height() / 8, panel.Width(), panel.Height() * 3 / 4);
    EXPECT_GT(CountColour(drawn, CChartPainter::ChangeColour(0, 0), rows), 100);   // the times
    EXPECT_GT(CountColour(drawn, CStyle::GetColor("成交明细", "买量"), rows)
                  + CountColour(drawn, CStyle::GetColor("成交明细", "卖量"), rows),
              20);

    // F5: the daily K-line, adjusted for the ex-rights day, with its averages.
    page->SendMessage(WM_KEYDOWN, VK_F5, 0);
    CKLineChartView* klines = page->GetKLineChart();
    ASSERT_TRUE(Pump([&] { return klines->GetBars().size() > 400 && klines->IsAdjusted(); }));
    drawn = Picture(page, "kline-chart.png");
    const QRect candles = Area(klines->GetLayout().price);
    EXPECT_GT(CountColour(drawn, CKLineChartView::RiseColour(), candles), klines->GetVisibleCount());
    EXPECT_GT(CountColour(drawn, CKLineChartView::FallColour(), candles), klines->GetVisibleCount());
    for (size_t line = 0; line < 4; ++line)
        EXPECT_GT(CountColour(drawn, CKLineChartView::LineColour(line), candles), klines->GetVisibleCount() / 2);
    EXPECT_GT(CountColour(drawn, CKLineChartView::RiseColour(), Area(klines->GetLayout().volume))
                  + CountColour(drawn, CKLineChartView::FallColour(), Area(klines->GetLayout().volume)),
              klines->GetVisibleCount() * 4);
    page->DestroyWindow();
}

TEST_F(Screens, FourChartsAndFormulaPanes)
{
    host.set = {CStock(0, "600000"), CStock(0, "600036"), CStock(1, "300750"), CStock(65, "AU2606")};
    host.current = host.set.front();
    auto* charts = dynamic_cast<CMultiChartView*>(CViewFactory::CreateSubView("多股同列", &host, nullptr));
    ASSERT_NE(charts, nullptr);
    charts->MoveWindow(0, 0, 1000, 640);
    charts->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Pump([&] {
        for (int i = 0; i < CMultiChartView::kCharts; ++i)
            if (charts->GetChart(i)->GetPoints().size() < 120)
                return false;
        return true;
    }));
    const QImage drawn = Picture(charts, "four-charts.png");
    // A price line in each quarter.
    for (int i = 0; i < CMultiChartView::kCharts; ++i) {
        const QRect quarter((i % 2) * 500, (i / 2) * 320, 500, 320);
        EXPECT_GE(CountColour(drawn, CMinuteChartView::PriceLineColour(), quarter), 100) << i;
    }
    charts->DestroyWindow();

    auto* manager = dynamic_cast<CFormulaManagerView*>(CViewFactory::CreateSubView("公式管理", &host, nullptr));
    ASSERT_NE(manager, nullptr);
    manager->MoveWindow(0, 0, 900, 200);
    manager->ShowWindow(SW_SHOW);
    const QImage formulas = Picture(manager, "formula-manager.png");
    // Text across both formula rows: name, what it is, parameters, formula.
    for (int row = 0; row < 2; ++row) {
        int y = 0;
        while (y < 200 && manager->RowAt(CPoint(5, y)) != row)
            ++y;
        ASSERT_LT(y, 200) << row;
        EXPECT_GT(CountColour(formulas, CStyle::NormalTextColor(), QRect(450, y, 450, 16)), 50) << row;
    }
    manager->DestroyWindow();

    host.current = CStock(0, "600000");
    auto* picker = dynamic_cast<CStockPickerView*>(CViewFactory::CreateSubView("条件选股", &host, nullptr));
    ASSERT_NE(picker, nullptr);
    picker->MoveWindow(0, 0, 600, 360);
    picker->ShowWindow(SW_SHOW);
    picker->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(Pump([&] { return !picker->IsPicking(); }));
    Picture(picker, "stock-picker.png");
    picker->DestroyWindow();
}

}

// The funds banners in the trade toolbar at the widths of common screens:
// the figures come first and the greeting goes first. What shows is the
// whole banner, else a run of its parts from the first figure on, each
// whole (never "港元0.…", never a bracket left open), and its ink ends where
// that run ends, inside the room before the account box: at 1024 px at
// least the available funds with their other currencies, at 1600 px every
// figure.
TEST_F(Screens, TradeToolbarBannerAtScreenWidths)
{
    const std::string futuresFunds = "您的可用资金 589512.50 (美元102400.00 港元589512.50 欧元0.00)";
    const std::string stockFunds = "您的购买力(港元1589512.50 人民币2402400.00 美元102400.00)";
    const struct {
        const char* name;
        std::string banner;
        size_t figures;                           // where the figures begin
        std::vector<std::string> shownAt[2];      // whole at 1024 px, at 1600 px
    } banners[] = {
        {"futures",
         "期货测试甲,您好!    " + futuresFunds + "      平仓盈亏 -1250.00 (美元-160.00 港元-1250.00 欧元0.00)"
             + "      持仓盈亏 3400.00 (美元435.90 港元3400.00 欧元0.00)",
         std::string("期货测试甲,您好!    ").size(),
         {{futuresFunds}, {futuresFunds, "平仓盈亏 -1250.00", "持仓盈亏 3400.00"}}},
        {"stock",
         "证券测试乙,您好! " + stockFunds + " 平仓盈亏(港元-1250.00 人民币-160.00 美元0.00)"
             + " 持仓盈亏(港元3400.00 人民币435.90 美元-20.00)",
         std::string("证券测试乙,您好! ").size(),
         {{stockFunds}, {stockFunds, "平仓盈亏(", "持仓盈亏("}}},
    };
    auto* toolbar = dynamic_cast<CTradeToolbar*>(CViewFactory::CreateSubView(CTradeToolbar::kViewName, &host, nullptr));
    ASSERT_NE(toolbar, nullptr);
    CFont* font = CStyle::GetFont("默认", "文本");
    // The ink of a text's last character ends a little short of its advance.
    constexpr int kInkSlack = 3;
    for (const auto& b : banners) {
        CCommand title("标题", CCmdVal(b.banner), "");
        toolbar->SendMessage(WM_VIEW_COMMAND, WPARAM(&host), LPARAM(&title));
        for (int width : {1920, 1600, 1280, 1024}) {
            SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(width));
            toolbar->MoveWindow(0, 0, width, CTradeToolbar::kHeight);
            toolbar->ShowWindow(SW_SHOW);
            const CRect room = toolbar->TitleRect();
            const QImage picture = Picture(
                toolbar, ("trade-toolbar-" + std::string(b.name) + "-" + std::to_string(width) + ".png").c_str());
            const std::string shown = toolbar->ShownTitle();
            if (width == 1920) {
                EXPECT_EQ(shown, b.banner);
            } else {
                // The figures from the first on, up to the end of a part.
                ASSERT_EQ(b.banner.compare(b.figures, shown.size(), shown), 0) << shown;
                const size_t end = b.figures + shown.size();
                EXPECT_TRUE(end == b.banner.size() || b.banner[end] == ' ') << shown;
                EXPECT_EQ(std::count(shown.begin(), shown.end(), '('), std::count(shown.begin(), shown.end(), ')'))
                    << shown;
            }
            for (const std::string& figure : width == 1024 ? b.shownAt[0] : width == 1600 ? b.shownAt[1]
                                                                                          : std::vector<std::string>())
                EXPECT_NE(shown.find(figure), std::string::npos) << figure << " in " << shown;
            const int advance = toolbar->GetFontSize(font, shown).cx;
            EXPECT_LE(advance, room.Width());
            const QRgb background = picture.pixel(0, 1) & 0xFFFFFF;
            int inkEnd = room.left;
            for (int x = room.left; x < room.right; ++x)
                for (int y = 1; y < CTradeToolbar::kHeight - 2; ++y)
                    if ((picture.pixel(x, y) & 0xFFFFFF) != background)
                        inkEnd = x + 1;
            const int drawn = inkEnd - room.left;
            EXPECT_TRUE(drawn <= advance && drawn >= advance - kInkSlack)
                << "the ink ends " << drawn << " px in, the text " << advance << " px";
        }
    }
    toolbar->DestroyWindow();
}
