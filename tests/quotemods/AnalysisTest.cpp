#include "engine/CQRecordEx.h"
#include "engine/Command.h"
#include "engine/KLine.h"
#include "engine/KLinePeriodList.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteColumns.h"
#include "outside/pelliq/AnalysisView.h"
#include "outside/pelliq/ChartPainter.h"
#include "outside/pelliq/DetailPanel.h"
#include "outside/pelliq/KLineCache.h"
#include "outside/pelliq/KLineChartView.h"
#include "outside/pelliq/MinuteChartView.h"
#include "outside/pelliq/MultiChartView.h"
#include "outside/pelliq/StockPane.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"
#include "platform/qt/TestHooks.h"
#include "tests/quotemods/PictureCheck.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>

namespace {

constexpr int kDay = 10000;
// The morning on the Shanghai axis: 09:30 to 11:30.
constexpr size_t kMorningMinutes = 120;

std::string Text(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoteModsEnvironment::Get().Start()); }
    void TearDown() override
    {
        if (page)
            page->DestroyWindow();
    }

    peers::TestQuoteServer& Server() { return QuoteModsEnvironment::Get().Peer(); }
    peers::PeerSecurity Security(uint8_t market, const std::string& code)
    {
        for (const peers::PeerMarket& m : Server().Markets())
            for (const peers::PeerSecurity& s : m.securities)
                if (m.id == market && s.code == code)
                    return s;
        return {};
    }

    // The analysis page as the quote area opens it (分时图 with a security).
    CAnalysisView* Open(uint8_t market, const char* code, int width = 960, int height = 540)
    {
        CCommand open("分时图", CCmdVal(), "分析");
        open.m_stock = CStock(market, code);
        page = dynamic_cast<CAnalysisView*>(CViewFactory::CreateSubView("分析", &host, &open));
        if (page) {
            page->MoveWindow(0, 0, width, height);
            page->ShowWindow(SW_SHOW);
        }
        return page;
    }
    void Key(CWnd* window, UINT key) { window->SendMessage(WM_KEYDOWN, key, 0); }
    QImage Picture(CWnd* window, const char* name)
    {
        const std::string path = QuoteModsEnvironment::Get().Home().File(name);
        EXPECT_TRUE(CTestHooks::Grab(window, path));
        return QImage(QString::fromStdString(path));
    }

    // The page opened while windows of one kind of pane cannot be made.
    template <class TPane>
    CAnalysisView* OpenWithout(uint8_t market, const char* code)
    {
        core::WindowManager& windows = core::WindowManager::Instance();
        const core::WindowBackendFactory native = windows.GetBackendFactory();
        windows.SetBackendFactory([&](CWnd& wnd, const CREATESTRUCT& cs) -> std::unique_ptr<core::WindowBackend> {
            if (dynamic_cast<TPane*>(&wnd)) {
                ::SendMessage(wnd.GetSafeHwnd(), WM_NCDESTROY, 0, 0);   // its window goes, and the object with it
                return nullptr;
            }
            return native ? native(wnd, cs) : nullptr;
        });
        CAnalysisView* opened = Open(market, code);
        windows.SetBackendFactory(native);
        return opened;
    }

    HostFrame host;
    CAnalysisView* page = nullptr;
};

TEST_F(AnalysisTest, MinuteChartDrawsTheMorningOnTheTradingAxis)
{
    ASSERT_NE(Open(0, "601318"), nullptr);
    CMinuteChartView* chart = page->GetMinuteChart();
    EXPECT_FALSE(page->IsKLineShown());
    ASSERT_TRUE(Pump([&] { return chart->GetPoints().size() >= kMorningMinutes; }));
    const peers::PeerSecurity s = Security(0, "601318");
    EXPECT_EQ(chart->GetReference(), s.quote.prevClose);

    // Minute 60 ends at 10:30 with the last trade before it.
    const auto& points = chart->GetPoints();
    const peers::PeerTick& trade = *std::find_if(s.ticks.rbegin(), s.ticks.rend(),
                                                 [](const peers::PeerTick& t) { return t.time < 103000; });
    EXPECT_EQ(points[59].slot, 60);
    EXPECT_EQ(points[59].price, trade.price);
    EXPECT_EQ(points[119].slot, 120);
    EXPECT_EQ(points[119].price, s.ticks[kMorningMinutes * 3 - 1].price);
    EXPECT_GT(points[119].average, 0);
    // What it draws: the price line through each minute, a volume bar
    // under each.
    const QImage drawn = Picture(chart, "minute.png");
    for (size_t i : {size_t(0), size_t(30), size_t(59), size_t(119)}) {
        const CPoint at = chart->PricePoint(i);
        EXPECT_TRUE(PixelIs(drawn, at.x, at.y, CMinuteChartView::PriceLineColour())) << i;
        if (points[i].volume > 0) {
            EXPECT_TRUE(PixelIs(drawn, at.x, chart->VolumeBottom(), CMinuteChartView::VolumeColour())) << i;
        }
    }

    // The crosshair and its readout.
    chart->SetCross(59);
    const auto readout = chart->GetReadout();
    ASSERT_EQ(readout.size(), 5u);
    EXPECT_EQ(readout[0].text, "10:30");
    EXPECT_EQ(readout[1].text, Text("%.2f", trade.price));
    EXPECT_EQ(readout[3].text, Text("%.2f%%", (trade.price / s.quote.prevClose - 1) * 100));

    // The axis leaves the lunch break out: 11:30 and 13:00 meet in the middle.
    const auto labels = chart->GetAxisLabels();
    auto label = [&](const std::string& text) {
        auto it = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.text == text; });
        return it == labels.end() ? -1 : it->slot;
    };
    EXPECT_EQ(label("09:30"), 0);
    EXPECT_EQ(label("11:30/13:00"), 120);
    EXPECT_EQ(label("15:00"), 240);
    EXPECT_EQ(chart->GetSlotCount(), 241);

    const QImage crossed = Picture(chart, "minute-cross.png");
    EXPECT_GT(CountColour(crossed, CStyle::GetColor("分析", "十字光标")), chart->GetLayout().price.Height());

    // A trade after lunch lands 5 minutes into the afternoon, not 95.
    Server().SetReportTime(0, 130500);
    EXPECT_TRUE(Pump([&] {
        Server().UpdateQuote(0, "601318", [](peers::PeerQuote& q) {
            q.last += 0.05f;
            q.volume += 1000;
        });
        Server().PushChanged();
        return chart->GetPoints().back().slot == 126;
    }));
}

TEST_F(AnalysisTest, NightSessionFollowsTheDayOnTheAxis)
{
    ASSERT_NE(Open(65, "AU2606"), nullptr);
    const auto labels = page->GetMinuteChart()->GetAxisLabels();
    std::vector<std::string> texts;
    for (const auto& l : labels)
        if (l.periodStart)
            texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"10:15/10:30", "11:30/13:30", "15:00/21:00"}));
    EXPECT_EQ(labels.back().text, "23:00");
    EXPECT_EQ(labels.back().slot, page->GetMinuteChart()->GetSlotCount() - 1);
}

TEST_F(AnalysisTest, F5ShowsTheDailyKLineAdjustedForItsExRightsDay)
{
    ASSERT_NE(Open(0, "600036"), nullptr);
    Key(page, VK_F5);
    ASSERT_TRUE(page->IsKLineShown());
    CKLineChartView* chart = page->GetKLineChart();
    EXPECT_EQ(chart->GetPeriod(), kDay);
    const std::vector<peers::PeerBar> raw = Server().BarsOf(0, "600036", kDay);
    ASSERT_TRUE(Pump([&] { return chart->GetBars().size() == raw.size() && chart->IsAdjusted(); }));

    // Before the ex-rights day the bars lose the dividend and the bonus share.
    const auto& path = *Server().PathOf(0, "600036");
    ASSERT_EQ(chart->GetExRights().size(), 1u);
    const peers::PeerExRights& event = path.ExRights().front();
    const size_t ex = size_t(std::find_if(raw.begin(), raw.end(), [&](const auto& b) { return b.date == event.date; })
                             - raw.begin());
    ASSERT_LT(ex, raw.size());
    auto adjusted = [&](size_t i) { return i < ex ? (raw[i].close - event.Cash()) * event.Factor() : raw[i].close; };
    const auto& bars = chart->GetBars();
    EXPECT_NEAR(bars[ex - 1].close, adjusted(ex - 1), 1e-4);
    EXPECT_EQ(bars[ex].close, raw[ex].close);
    EXPECT_GT(raw[ex - 1].close, raw[ex].open * 1.1);        // the gap in the server's bars
    EXPECT_LT(bars[ex - 1].close, raw[ex].open * 1.06);      // joined in the chart

    // MA5 at the bar before the ex-rights day: its five adjusted closes.
    double sum = 0;
    for (size_t i = ex - 5; i < ex; ++i)
        sum += adjusted(i);
    ASSERT_EQ(chart->GetPriceLines().size(), 4u);
    EXPECT_NEAR(chart->GetPriceLines()[0][ex - 1], sum / 5, 1e-3);
    EXPECT_EQ(chart->GetPriceLines()[3][58], 0);   // MA60 has no value before its 60th bar
    EXPECT_GT(chart->GetPriceLines()[3][59], 0);

    // Candles: as many as fit, the newest at the right, in their colours.
    const QImage drawn = Picture(chart, "kline.png");
    const int visible = chart->GetVisibleCount();
    EXPECT_EQ(visible, std::min(int(bars.size()), (chart->GetLayout().price.Width() - 2) / chart->GetBarWidth()));
    EXPECT_EQ(chart->GetFirstVisible() + visible, int(bars.size()));
    for (int i : {chart->GetFirstVisible(), int(bars.size()) - 1}) {
        const CRect body = chart->CandleRect(i);
        const auto& bar = bars[size_t(i)];
        const COLORREF colour = bar.close >= bar.open ? CKLineChartView::RiseColour() : CKLineChartView::FallColour();
        EXPECT_GT(CountColour(drawn, colour, QRect(body.left, body.top, body.Width(), body.Height())), 1) << i;
    }
    for (size_t line = 0; line < 4; ++line)
        EXPECT_GT(CountColour(drawn, CKLineChartView::LineColour(line), QRect(chart->GetLayout().price.left, 0,
                                                                                 chart->GetLayout().price.Width(),
                                                                                 chart->GetLayout().price.bottom)),
                  visible / 2)
            << line;

    // Up and down zoom, left and right walk the crosshair and scroll.
    const int width = chart->GetBarWidth();
    Key(chart, VK_UP);
    EXPECT_GT(chart->GetBarWidth(), width);
    EXPECT_LT(chart->GetVisibleCount(), visible);
    Key(chart, VK_DOWN);
    Key(chart, VK_DOWN);
    EXPECT_LT(chart->GetBarWidth(), width);
    const int first = chart->GetFirstVisible();
    Key(chart, VK_LEFT);
    EXPECT_EQ(chart->GetCross(), int(bars.size()) - 1);
    for (int i = 0; i < chart->GetVisibleCount() + 4; ++i)
        Key(chart, VK_LEFT);
    EXPECT_EQ(chart->GetFirstVisible(), first - 5);
    EXPECT_EQ(chart->GetCross(), first - 5);
    EXPECT_EQ(chart->GetReadout()[4].text, Text("%.2f", bars[size_t(first - 5)].close));

    // Enter brings the minute chart back.
    Key(chart, VK_RETURN);
    EXPECT_FALSE(page->IsKLineShown());
}

TEST_F(AnalysisTest, F8CyclesEveryPeriodOfTheList)
{
    ASSERT_NE(Open(1, "000002"), nullptr);
    Key(page, VK_F5);
    CKLineChartView* chart = page->GetKLineChart();
    std::vector<int> periods;
    CKLinePeriodList::GetPeriodList(periods);
    const auto day = std::find(periods.begin(), periods.end(), kDay);
    std::rotate(periods.begin(), day + 1, periods.end());   // the ones after the day first
    for (int period : periods) {
        Key(chart, VK_F8);
        ASSERT_EQ(chart->GetPeriod(), period);
        const size_t expected = Server().BarsOf(1, "000002", period).size();
        EXPECT_TRUE(Pump([&] { return chart->GetBars().size() == expected; }))
            << period << ": " << chart->GetBars().size() << " of " << expected;
    }
    EXPECT_EQ(chart->GetPeriod(), kDay);
}

// A 5-minute chart opened after the morning: every trade pushed later adds
// its own volume to the bar of its time, as the server's own bars have it,
// and the newest volume column stands among the others, not above them all.
TEST_F(AnalysisTest, FiveMinuteBarsGrowByEachTradePushed)
{
    ASSERT_NE(Open(72, "00388"), nullptr);
    Key(page, VK_F5);
    CKLineChartView* chart = page->GetKLineChart();
    ASSERT_TRUE(chart->SetPeriod(5));
    auto serverBars = [&] {
        const std::vector<peers::PeerBar> server = Server().BarsOf(72, "00388", 5);
        const auto& bars = chart->GetBars();
        if (bars.size() != server.size())
            return false;
        for (size_t i = 0; i < bars.size(); ++i)
            if (bars[i].time != CTimeEx(LONG(server[i].date), LONG(server[i].time))
                || bars[i].volume != server[i].volume || bars[i].close != server[i].close)
                return false;
        return true;
    };
    ASSERT_TRUE(Pump(serverBars));
    const auto answered = chart->GetBars();

    // One trade in the newest bar, then two after the lunch break.
    struct Trade {
        int32_t time;
        float volume;
    };
    for (const Trade& t : {Trade{112955, 100}, Trade{130010, 300}, Trade{130020, 200}}) {
        SCOPED_TRACE(t.time);
        Server().SetReportTime(0, t.time);
        Server().UpdateQuote(72, "00388", [&](peers::PeerQuote& q) {
            q.volume += t.volume;
            q.amount += t.volume * q.last;
        });
        Server().PushChanged();
        ASSERT_TRUE(Pump(serverBars));
    }
    const auto& bars = chart->GetBars();
    ASSERT_EQ(bars.size(), answered.size() + 1);
    EXPECT_EQ(bars[bars.size() - 2].volume, answered.back().volume + 100);
    EXPECT_EQ(bars.back().volume, 500);
    EXPECT_EQ(bars.back().time, CTimeEx(LONG(QuoteModsEnvironment::kTradeDate), 130500));

    // The columns' heights as drawn: the one before the break among the rest.
    const QImage drawn = Picture(chart, "kline-5min.png");
    const CRect pane = chart->GetLayout().volume;
    auto height = [&](int index) {
        const CRect body = chart->CandleRect(index);
        const QRect column(body.left, pane.top, body.Width(), pane.Height());
        return (CountColour(drawn, CKLineChartView::RiseColour(), column)
                + CountColour(drawn, CKLineChartView::FallColour(), column))
            / std::max(1, int(body.Width()));
    };
    std::vector<int> heights;
    const int newest = int(bars.size()) - 2;
    for (int i = chart->GetFirstVisible(); i < newest; ++i)
        heights.push_back(height(i));
    ASSERT_GT(heights.size(), 10u);
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    EXPECT_GT(heights[heights.size() / 2], 0);
    EXPECT_LT(height(newest), 3 * heights[heights.size() / 2]);
}

TEST_F(AnalysisTest, DayBarsAreCachedForTheNextChart)
{
    ASSERT_NE(Open(1, "300750"), nullptr);
    Key(page, VK_F5);
    const size_t count = Server().BarsOf(1, "300750", kDay).size();
    ASSERT_TRUE(Pump([&] { return page->GetKLineChart()->GetBars().size() == count; }));
    const std::string file = QuoteModsEnvironment::Get().Home().File("data/01/Kline/Day/300750.dat");
    ASSERT_TRUE(Pump([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) == count * 44; }));

    // A new chart shows the cached bars as it asks, before any answer.
    auto* again = new CKLineChartView;
    ASSERT_TRUE(again->Create(WS_CHILD, &host));
    again->SetStock(CStock(1, "300750"));
    again->RequestData();
    EXPECT_EQ(again->GetBars().size(), count);
    again->DestroyWindow();
}

TEST_F(AnalysisTest, BarsCachedUnderAKeyInAnotherCaseAreTheOnesReadBack)
{
    auto days = [](size_t count) {
        std::vector<CKLine> bars(count);
        for (size_t i = 0; i < count; ++i) {
            bars[i].m_time = CTimeEx(LONG(20260105 + i), 0);
            bars[i].m_open = bars[i].m_high = bars[i].m_low = bars[i].m_close = 480.0f + float(i);
            bars[i].m_volume = 1000;
            bars[i].m_amount = bars[i].m_volume * bars[i].m_close;
        }
        return bars;
    };
    ASSERT_TRUE(CKLineCache::Store(CStock(65, "AU2606"), kDay, days(2)));
    // The key as a trader may type it: the database binds it all the same.
    ASSERT_TRUE(CKLineCache::Store(CStock(65, "au2606"), kDay, days(3)));

    auto* chart = new CKLineChartView;
    ASSERT_TRUE(chart->Create(WS_CHILD, &host));
    chart->SetStock(CStock(65, "AU2606"));
    chart->RequestData();
    EXPECT_EQ(chart->GetBars().size(), 3u);
    chart->DestroyWindow();
    CKLineCache::Store(CStock(65, "AU2606"), kDay, {});   // no made-up days for the next charts
}

TEST_F(AnalysisTest, ExRightsDaysAdjustOnlyTheBarsBeforeThemUpToTheNewestBar)
{
    // An ex-rights record: its day, a cash dividend, bonus shares per 10.
    struct Event {
        int32_t day;
        double cash = 1;
        int bonus = 0;
    };
    // Five days closing at 10, then the records in the answer's order.
    auto adjusted = [](std::vector<Event> events) {
        std::vector<CKLineChartView::TBar> bars;
        for (int32_t date = 20260105; date <= 20260109; ++date)
            bars.push_back({CTimeEx(LONG(date), 0), 10, 10, 10, 10, 100, 1000});
        std::vector<CCQRecordEx> answer;
        for (const Event& e : events) {
            CCQRecordEx event;
            event.m_flag = e.day;
            event.m_dividend = int32_t(std::lround(e.cash * CCQRecordEx::kDividendScale));
            event.m_splitA = e.bonus * 1000;
            event.m_baseD = 1000;
            answer.push_back(event);
        }
        CKLineChartView::Adjust(CKLineChartView::UsableExRights(answer), bars);
        std::vector<double> closes;
        for (const auto& bar : bars)
            closes.push_back(bar.close);
        return closes;
    };
    EXPECT_EQ(adjusted({{20260107}}), (std::vector<double>{9, 9, 10, 10, 10}));
    EXPECT_EQ(adjusted({{20260109}}), (std::vector<double>{9, 9, 9, 9, 10}));
    // Announced for a day after the newest bar: nothing yet.
    EXPECT_EQ(adjusted({{20260112}}), (std::vector<double>{10, 10, 10, 10, 10}));
    EXPECT_EQ(adjusted({{20260107}, {20260112}}), (std::vector<double>{9, 9, 10, 10, 10}));

    // One day's records give what one record holding them all gives,
    // whatever their order: the dividend and the bonus shares are both
    // counted on the shares held before the day, (10 - 1) / 2.
    const std::vector<double> paidAndDoubled = {4.5, 4.5, 10, 10, 10};
    EXPECT_EQ(adjusted({{20260107, 1, 10}}), paidAndDoubled);
    EXPECT_EQ(adjusted({{20260107, 0, 10}, {20260107, 1, 0}}), paidAndDoubled);
    EXPECT_EQ(adjusted({{20260107, 1, 0}, {20260107, 0, 10}}), paidAndDoubled);
    // Two parts of one bonus (5 and 5 per 10) double the shares once.
    EXPECT_EQ(adjusted({{20260107, 0, 5}, {20260107, 1, 5}}), paidAndDoubled);
    EXPECT_EQ(adjusted({{20260107, 1, 5}, {20260107, 0, 5}}), paidAndDoubled);
    // A day before it still takes the pair after it; a pair announced for
    // later changes nothing yet.
    EXPECT_EQ(adjusted({{20260106}, {20260107, 0, 10}, {20260107, 1, 0}}),
              (std::vector<double>{4, 4.5, 10, 10, 10}));
    EXPECT_EQ(adjusted({{20260112, 0, 10}, {20260107, 1, 0}, {20260112, 1, 0}}),
              (std::vector<double>{9, 9, 10, 10, 10}));
}

// Every bar takes every event after its day, however many there are: 146
// days at 100, a dividend of 0.10 on each of the last 144 of them and one
// announced for after the newest day.
TEST_F(AnalysisTest, ExRightsAdjustTheOldestBarsForEveryLaterEvent)
{
    constexpr int kBars = 146;
    constexpr int kPast = 144;
    const CTimeEx first(LONG(20250102), 0);
    std::vector<CKLineChartView::TBar> bars;
    std::vector<CCQRecordEx> answer;
    for (int i = 0; i < kBars; ++i) {
        const CTimeEx day = first + CTimeSpan(LONG(i), 0, 0, 0);
        bars.push_back({day, 100, 100, 100, 100, 1000, 100000});
        if (i >= kBars - kPast) {
            CCQRecordEx event;
            event.m_flag = day.GetDatelong();
            event.m_dividend = CCQRecordEx::kDividendScale / 10;
            answer.push_back(event);
        }
    }
    CCQRecordEx announced;
    announced.m_flag = (first + CTimeSpan(LONG(kBars + 10), 0, 0, 0)).GetDatelong();
    announced.m_dividend = CCQRecordEx::kDividendScale;
    answer.push_back(announced);
    std::reverse(answer.begin(), answer.end());   // the answer's order is no matter

    CKLineChartView::Adjust(CKLineChartView::UsableExRights(answer), bars);
    // By hand: 100 - 0.10 for each event after the bar's day.
    const double tolerance = 1e-4;   // a dividend is a float
    EXPECT_NEAR(bars[0].close, 85.60, tolerance);
    EXPECT_NEAR(bars[0].open, 85.60, tolerance);
    EXPECT_NEAR(bars[1].low, 85.60, tolerance);
    EXPECT_NEAR(bars[2].high, 85.70, tolerance);
    EXPECT_NEAR(bars[17].close, 87.20, tolerance);
    EXPECT_NEAR(bars[kBars - 2].close, 99.90, tolerance);
    EXPECT_EQ(bars[kBars - 1].close, 100.0);
    EXPECT_EQ(bars[0].volume, 1000.0);
}

// A pane whose window cannot be made has deleted itself, as any object
// whose creation fails: the page goes on with the others.
TEST_F(AnalysisTest, APageWhoseKLineChartCouldNotBeMadeShowsTheRest)
{
    ASSERT_NE(OpenWithout<CKLineChartView>(0, "600000"), nullptr);
    EXPECT_EQ(page->GetKLineChart(), nullptr);

    Key(page, VK_F5);   // no K-line to switch to
    EXPECT_FALSE(page->IsKLineShown());
    CCommand other("分时图", CCmdVal(), "分析");
    other.m_stock = CStock(0, "600036");
    EXPECT_EQ(CCommand::SendTo(page, &host, &other), 1);
    CMinuteChartView* minutes = page->GetMinuteChart();
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->GetStock().GetCode(), "600036");
    EXPECT_TRUE(Pump([&] {
        return minutes->GetPoints().size() >= kMorningMinutes && page->GetDetailPanel()->GetTradeCount() > 0;
    }));
    page->MoveWindow(0, 0, 700, 400);
    EXPECT_TRUE(minutes->IsWindowVisible());
}

// Without a minute chart the page shows its K-line from the start, and
// 分时图 (as the quote list sends it) moves the K-line to the security.
TEST_F(AnalysisTest, APageWhoseMinuteChartCouldNotBeMadeShowsTheKLine)
{
    ASSERT_NE(OpenWithout<CMinuteChartView>(0, "600000"), nullptr);
    EXPECT_EQ(page->GetMinuteChart(), nullptr);
    CKLineChartView* chart = page->GetKLineChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(page->IsKLineShown());
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_TRUE(Pump([&] { return !chart->GetBars().empty(); }));

    CCommand other("分时图", CCmdVal(), "分析");
    other.m_stock = CStock(0, "600036");
    EXPECT_EQ(CCommand::SendTo(page, &host, &other), 1);
    EXPECT_EQ(chart->GetStock().GetCode(), "600036");
    EXPECT_TRUE(page->IsKLineShown());
    Key(page, VK_F5);   // no minute chart to switch to
    EXPECT_TRUE(page->IsKLineShown());
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_TRUE(Pump([&] { return !chart->GetBars().empty(); }));
}

TEST_F(AnalysisTest, TradesPanelListsTheDayNewestFirstAndFollowsPushes)
{
    ASSERT_NE(Open(0, "600519"), nullptr);
    CDetailPanel* panel = page->GetDetailPanel();
    ASSERT_TRUE(page->IsDetailShown());
    const peers::PeerSecurity s = Security(0, "600519");
    ASSERT_TRUE(Pump([&] { return panel->GetTradeCount() == s.ticks.size(); }));
    auto rows = panel->GetRows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, "11:29:50");
    EXPECT_EQ(rows[0].price, Text("%.2f", s.ticks.back().price));
    EXPECT_EQ(rows[1].time, "11:29:30");
    const auto& last = s.ticks.back();
    const auto& before = s.ticks[s.ticks.size() - 2];
    EXPECT_EQ(rows[0].volume, Text("%.0f", (last.volume - before.volume) / 100));
    EXPECT_EQ(rows[0].side, last.activeBuy > before.activeBuy ? "B" : "S");
    EXPECT_GT(panel->GetVisibleRows(), 10u);

    // A trade at 13:10 goes on top.
    Server().SetReportTime(0, 131000);
    EXPECT_TRUE(Pump([&] {
        Server().UpdateQuote(0, "600519", [](peers::PeerQuote& q) {
            q.last += 1.0f;
            q.volume += 700;
            q.activeBuy += 700;
        });
        Server().PushChanged();
        return panel->GetTradeCount() > s.ticks.size();
    }));
    rows = panel->GetRows(1);
    EXPECT_EQ(rows[0].time, "13:10:00");
    EXPECT_EQ(rows[0].volume, "7");
    EXPECT_EQ(rows[0].side, "B");

    // F1 hides the panel; its request stops with it.
    Key(page, VK_F1);
    EXPECT_FALSE(page->IsDetailShown());
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_EQ(panel->GetTradeCount(), 0u);
}

// Market 100 counts the day's totals from 0 again at its session open
// (09:15), as the K-line request knows: the trade where they start again
// shows its own lots and side, not what is left after the night's totals.
TEST_F(AnalysisTest, TradesWhereTheDaysTotalsStartAgainShowTheirOwnLots)
{
    constexpr int32_t kDate = QuoteModsEnvironment::kTradeDate;
    peers::PeerMarket hkfe;
    hkfe.id = 100;
    hkfe.name = "港交所期货";
    hkfe.tradeDate = kDate;
    hkfe.periods = {{kDate, 91500, kDate, 120000}, {kDate, 130000, kDate, 163000}};
    peers::PeerSecurity hsi;
    hsi.code = "HSI01";
    hsi.name = "恒指01";
    hsi.typeWord = 0x0600;
    hsi.precision = 0;
    hsi.lotSize = 1;
    hsi.quote.prevClose = hsi.quote.prevSettle = hsi.quote.last = 25000;
    hsi.quote.priceStep = 1;
    hkfe.securities = {hsi};
    Server().AddMarket(hkfe);
    // The day's totals (and of them what was bought at the ask): the night
    // session's, then three trades after the open.
    const struct {
        int32_t time;
        float volume, bought;
    } totals[] = {{91450, 500, 300}, {91500, 3, 0}, {91510, 10, 7}, {91520, 40, 7}};
    for (const auto& t : totals) {
        Server().SetReportTime(0, t.time);
        Server().UpdateQuote(100, "HSI01", [&](peers::PeerQuote& q) {
            q.last += 1;
            q.volume = t.volume;
            q.amount = t.volume * q.last;
            q.activeBuy = t.bought;
        });
    }
    Server().DropAllConnections();   // the next link initialises the new market
    ASSERT_TRUE(Pump([] { return CStock(100, "HSI01").GetImpl() != nullptr; }, 10000));

    ASSERT_NE(Open(100, "HSI01"), nullptr);
    CDetailPanel* panel = page->GetDetailPanel();
    ASSERT_TRUE(Pump([&] { return panel->GetTradeCount() == 4; }));
    const std::vector<CDetailPanel::TRow> rows = panel->GetRows(4);
    ASSERT_EQ(rows.size(), 4u);
    const std::pair<const char*, const char*> shown[] = {{"30", "S"}, {"7", "B"}, {"3", "S"}, {"500", "B"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].time);
        EXPECT_EQ(rows[i].volume, shown[i].first);
        EXPECT_EQ(rows[i].side, shown[i].second);
    }
}

// The sign a colour of the chart or the list stands for: 1 rising, -1
// falling, 0 flat, 2 neither.
int ChartSign(COLORREF colour)
{
    for (int sign : {1, -1, 0})
        if (colour == CChartPainter::ChangeColour(sign, 0))
            return sign;
    return 2;
}

int ListSign(COLORREF colour)
{
    const std::pair<const char*, int> items[] = {{"上涨", 1}, {"下跌", -1}, {"平盘", 0}};
    for (const auto& [item, sign] : items)
        if (colour == CStyle::GetColor("默认", item))
            return sign;
    return 2;
}

// A contract is measured against its previous settlement, any other
// security against its previous close: the minute chart's crosshair, its
// scales and colours and the trades' colours read as the quote list's 涨幅
// and 最新 do.
TEST_F(AnalysisTest, ChartsMeasureAgainstTheReferenceTheListUses)
{
    struct Case {
        uint8_t market;
        const char* code;
        float prevClose, prevSettle, last;
        float reference;
        const char* rise;   // the list's 涨幅
    };
    const Case cases[] = {
        {65, "CU2602", 72000, 72700, 72600, 72700, "-0.14%"},
        {0, "600519", 1500, 1400, 1510, 1500, "0.67%"},
        {0, "000001", 3200, 3300, 3184, 3200, "-0.50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const peers::PeerQuote was = Security(c.market, c.code).quote;
        ASSERT_NE(Open(c.market, c.code), nullptr);
        CMinuteChartView* chart = page->GetMinuteChart();
        CDetailPanel* panel = page->GetDetailPanel();
        const CStock stock(c.market, c.code);
        auto set = [&](float prevClose, float prevSettle, float last) {
            Server().UpdateQuote(c.market, c.code, [&](peers::PeerQuote& q) {
                q.prevClose = prevClose;
                q.prevSettle = prevSettle;
                q.last = last;
                q.volume += 10;
            });
            Server().PushChanged();
        };
        const std::string lastText = CChartPainter::Price(c.last, CChartPainter::Precision(stock));
        ASSERT_TRUE(Pump([&] {
            set(c.prevClose, c.prevSettle, c.last);
            return !chart->GetPoints().empty() && chart->GetPoints().back().price == c.last
                && stock.PrevClose() == c.prevClose && panel->GetTradeCount() > 0
                && panel->GetRows(1)[0].price == lastText;
        }));
        EXPECT_EQ(chart->GetReference(), c.reference);
        COLORREF listLast = 0, listRise = 0;
        CQuoteColumns::CellText(stock, 4, &listLast);
        ASSERT_EQ(CQuoteColumns::CellText(stock, 3, &listRise), c.rise);

        chart->SetCross(int(chart->GetPoints().size()) - 1);
        const auto readout = chart->GetReadout();
        ASSERT_EQ(readout.size(), 5u);
        EXPECT_EQ(readout[3].text, c.rise);
        EXPECT_EQ(ChartSign(readout[3].colour), ListSign(listRise));
        EXPECT_EQ(ChartSign(readout[1].colour), ListSign(listLast));
        EXPECT_EQ(ChartSign(panel->GetRows(1)[0].priceColour), ListSign(listLast));
        EXPECT_NE(ListSign(listLast), 2);

        set(was.prevClose, was.prevSettle, was.last);
        ASSERT_TRUE(Pump([&] { return chart->GetReference() == (c.market == 65 ? was.prevSettle : was.prevClose); }));
        page->DestroyWindow();
        page = nullptr;
    }
}

// An average that is no price of the security (an index's amount over its
// volume, a contract's amount carrying its multiplier) leaves the price
// scale to the prices: the line stays as tall as it was.
TEST_F(AnalysisTest, AnAverageThatIsNoPriceLeavesThePriceScaleAlone)
{
    struct Case {
        uint8_t market;
        const char* code;
        float amountFactor;   // the amount as this many times volume and price
    };
    for (const Case& c : {Case{0, "000001", 50}, Case{65, "RB2605", 10}}) {
        SCOPED_TRACE(c.code);
        const peers::PeerQuote was = Security(c.market, c.code).quote;
        ASSERT_NE(Open(c.market, c.code), nullptr);
        CMinuteChartView* chart = page->GetMinuteChart();
        const float last = was.last + 1;
        ASSERT_TRUE(Pump([&] {
            Server().UpdateQuote(c.market, c.code, [&](peers::PeerQuote& q) {
                q.last = last;
                q.volume += 10;
                q.amount = q.volume * last * c.amountFactor;
            });
            Server().PushChanged();
            return !chart->GetPoints().empty() && chart->GetPoints().back().price == last;
        }));
        double furthest = chart->GetReference() * 0.002;   // the narrowest scale
        for (const auto& point : chart->GetPoints())
            furthest = std::max(furthest, std::fabs(point.price - chart->GetReference()));
        const auto& scale = chart->GetPriceScale();
        EXPECT_NEAR(scale.high - chart->GetReference(), furthest, 1e-6);
        EXPECT_NEAR(chart->GetReference() - scale.low, furthest, 1e-6);
        // Nor is it drawn as a price.
        EXPECT_EQ(chart->GetPoints().back().average, 0);

        Server().UpdateQuote(c.market, c.code, [&](peers::PeerQuote& q) {
            q.last = was.last;
            q.amount = was.amount;
        });
        Server().PushChanged();
        page->DestroyWindow();
        page = nullptr;
    }
}

TEST_F(AnalysisTest, FourChartsEachDrawTheirMorning)
{
    host.set = {CStock(0, "600000"), CStock(0, "600036"), CStock(1, "000001"), CStock(65, "CU2602")};
    host.current = CStock(0, "600036");
    auto* charts = dynamic_cast<CMultiChartView*>(CViewFactory::CreateSubView("多股同列", &host, nullptr));
    ASSERT_NE(charts, nullptr);
    charts->MoveWindow(0, 0, 800, 600);
    charts->ShowWindow(SW_SHOW);
    const char* codes[] = {"600036", "000001", "CU2602", "600000"};
    EXPECT_TRUE(Pump([&] {
        for (int i = 0; i < CMultiChartView::kCharts; ++i)
            if (charts->GetChart(i)->GetPoints().size() < kMorningMinutes)
                return false;
        return true;
    }));
    for (int i = 0; i < CMultiChartView::kCharts; ++i)
        EXPECT_EQ(charts->GetChart(i)->GetStock().GetCode(), codes[i]);
    // The futures market opened at 09:00: its morning is longer.
    EXPECT_GT(charts->GetChart(2)->GetPoints().size(), kMorningMinutes);
    charts->DestroyWindow();
}

TEST_F(AnalysisTest, ChartsAndTradesFollowTheSecurityOfEveryCommand)
{
    // The parts of the page on their own (hidden: they ask for nothing). A
    // security moves each; its own commands are answered, others go back
    // unanswered without a route and climb to the host with one.
    CStockPane* panes[] = {new CMinuteChartView, new CKLineChartView, new CDetailPanel};
    HostFrame caller;   // whoever sends: not the parent
    for (CStockPane* pane : panes)
        ASSERT_TRUE(pane->Create(WS_CHILD, &host));
    struct Case {
        const char* name;
        const char* route;
        const char* code;            // the security carried; none when empty
        int answers[3];              // minute chart, K-line chart, trades
        bool climbs[3];              // reaches the host (which answers 1)
    };
    const Case cases[] = {
        {"外观设置", "", "", {0, 0, 0}, {false, false, false}},
        {"外观设置", "", "600000", {1, 1, 1}, {false, false, false}},
        {"设置品种", "", "", {1, 1, 1}, {false, false, false}},
        {"分时图", "", "", {1, 0, 0}, {false, false, false}},
        {"设置品种", "分析", "600036", {1, 1, 1}, {false, false, false}},
        {"分时图", "分析", "600519", {1, 1, 1}, {false, true, true}},
        {"刷新", "全局", "601318", {1, 1, 1}, {true, true, true}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < std::size(panes); ++i) {
            const std::string before = panes[i]->GetStock().GetCode();
            const size_t received = host.received.size();
            CCommand command(c.name, CCmdVal(), c.route);
            if (*c.code)
                command.m_stock = CStock(0, c.code);
            EXPECT_EQ(CCommand::SendTo(panes[i], &caller, &command), c.answers[i]) << c.name << " " << i;
            EXPECT_EQ(panes[i]->GetStock().GetCode(), *c.code ? c.code : before) << c.name << " " << i;
            EXPECT_EQ(host.received.size() > received, c.climbs[i]) << c.name << " " << i;
        }
    }
    for (CStockPane* pane : panes)
        pane->DestroyWindow();
}

TEST_F(AnalysisTest, CommandsTheChartsDoNotUseGoBackUnanswered)
{
    // The quote area opens 外观设置 only when the view in front leaves it.
    ASSERT_NE(Open(0, "600000"), nullptr);
    auto* charts = dynamic_cast<CQuoteView*>(CViewFactory::CreateSubView("多股同列", &host, nullptr));
    ASSERT_NE(charts, nullptr);
    for (CWnd* view : std::initializer_list<CWnd*>{page, charts, page->GetMinuteChart(), page->GetKLineChart()}) {
        CCommand look("外观设置", CCmdVal(), "");
        EXPECT_EQ(CCommand::SendTo(view, &host, &look), 0);
        CCommand stock("设置品种", CCmdVal(), "");
        stock.m_stock = CStock(0, "600519");
        EXPECT_EQ(CCommand::SendTo(view, &host, &stock), 1);
    }
    EXPECT_EQ(page->GetKLineChart()->GetStock().GetCode(), "600519");
    charts->DestroyWindow();
}

}
