/*
 * Runs the quote list against the test server and checks which securities a category picks, what
 * is painted, how the columns scroll, which rows are subscribed and what clicks and keys send to
 * the frame. SetUp leaves a visible list of the Shanghai market, and the tests drive it with
 * commands and window messages. Results are read from the list itself, from the commands and keys
 * the host records, and from the subscription the server holds. Answers and pushes come in while
 * Pump runs, so whatever depends on the server is polled.
 */
#include "engine/Command.h"
#include "engine/QuoteView.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/ostrand/TipsWnd.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/quotemods/QuoteModsEnvironment.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

using Entry = std::pair<uint8_t, std::string>;

// What the server holds as subscribed at this moment. It has the same form as Keys, so the two can
// be compared directly, without regard to order or repeats.
std::set<Entry> Subscribed()
{
    std::set<Entry> entries;
    for (const auto& e : QuoteModsEnvironment::Get().Peer().Subscription())
        entries.insert({e.market, e.code});
    return entries;
}

std::set<Entry> Keys(const std::vector<CStock>& stocks)
{
    std::set<Entry> entries;
    for (const CStock& s : stocks)
        entries.insert({s.m_market, s.GetCode()});
    return entries;
}

class QuoteListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
        list = Create("上海证券交易所");
        ASSERT_NE(list, nullptr);
        list->MoveWindow(0, 0, 800, 400);
        list->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and the list is still null then. The tip
        // window is a single shared one and is hidden here so that it does not stay on into the
        // next test.
        if (list)
            list->DestroyWindow();
        CTipsWnd::GetInstance()->HideTips();
    }

    // As the quote area makes it at start-up: the settings file, the
    // section and the category.
    CQuoteListView* Create(const std::string& category)
    {
        CCommand contents("设置列表内容", CCmdVal(), "行情报价");
        contents.m_params = {"Config.xml", "TabPropEx", category};
        return dynamic_cast<CQuoteListView*>(CViewFactory::CreateSubView("行情报价", &host, &contents));
    }

    // Finds the row by asking the list about each y in turn, so no row height is assumed here. The
    // result lies 2 pixels inside the row; it is -1 when the row is not within the first 400
    // pixels.
    int RowY(int row) const
    {
        for (int y = 0; y < 400; ++y)
            if (list->RowAt(CPoint(5, y)) == row)
                return y + 2;
        return -1;
    }

    HostFrame host;
    CQuoteListView* list = nullptr;
};

TEST_F(QuoteListTest, CategoryPicksWatchListOrMarketAndBecomesTheSet)
{
    struct Case {
        const char* category;
        size_t rows;
        int market;
    };
    // A market of -1 marks a list that is expected to be empty, where there is no first security
    // to look at. An unknown name falls back to the first market with securities, while a known
    // but empty watch list stays empty.
    const Case cases[] = {
        {"上海证券交易所", 5, 0},
        {"深圳证券交易所", 4, 1},
        {"上海商品", 3, 65},
        {"", 5, 0},              // the first market that has securities
        {"没有这个分类", 5, 0},
        {"自选", 0, -1},          // the watch lists, empty in a new program folder
        {"自选.默认自选", 0, -1},
        {"自选.没有这个自选", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        host.received.clear();
        CCommand choose("选择", CCmdVal(c.category), "");
        EXPECT_EQ(CCommand::SendTo(list, &host, &choose), 1);
        ASSERT_EQ(list->GetStocks().size(), c.rows);
        if (c.market >= 0) {
            EXPECT_EQ(list->GetStocks().front().m_market, c.market);
        }
        ASSERT_FALSE(host.received.empty());
        // The last command received is the one that counts, since choosing a category may send
        // others before it. An empty watch list is announced too, as an empty set.
        const HostFrame::Received& set = host.received.back();
        EXPECT_EQ(set.route, "全局");
        EXPECT_EQ(set.name, "设置品种集");
        EXPECT_EQ(set.sender, list);
        EXPECT_EQ(Keys(set.stocks), Keys(list->GetStocks()));
    }
}

TEST_F(QuoteListTest, ShowsPricesAndAPushedChangeAtTheNextRedraw)
{
    const CStock pingan(0, "601318");
    peers::TestQuoteServer& peer = QuoteModsEnvironment::Get().Peer();
    peers::PeerQuote quote;
    // The price is taken from the server rather than written here, because other tests push
    // changes to the same security.
    ASSERT_TRUE(peer.ReadQuote(0, "601318", quote));
    ASSERT_TRUE(Pump([&] { return pingan.NewPrice() == quote.last; }));
    std::string text;
    COLORREF colour = 0;
    ASSERT_TRUE(pingan.GetFieldStrValue(4, text, colour));
    char expected[16];
    std::snprintf(expected, sizeof expected, "%.2f", quote.last);
    EXPECT_EQ(text, expected);

    const std::string before = QuoteModsEnvironment::Get().Home().File("before.png");
    const std::string after = QuoteModsEnvironment::Get().Home().File("after.png");
    ASSERT_TRUE(CTestHooks::Grab(list, before));
    // Pushed until the list's subscription (which may still be on its way
    // after a reconnection) has it.
    const float moved = quote.last + 1.0f;
    // Each round sets the same target, one above the price read at the start, so repeating the
    // push cannot overshoot it.
    ASSERT_TRUE(Pump([&] {
        peer.UpdateQuote(0, "601318", [&](peers::PeerQuote& q) { q.last = moved; });
        peer.PushChanged();
        return pingan.NewPrice() == moved;
    }));
    ASSERT_TRUE(pingan.GetFieldStrValue(4, text, colour));
    std::snprintf(expected, sizeof expected, "%.2f", moved);
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(CTestHooks::Grab(list, after));
    EXPECT_NE(QImage(QString::fromStdString(before)), QImage(QString::fromStdString(after)));
}

namespace {

// The regions the list's window is painted in.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(CWnd* window) : m_widget(qtbridge::WidgetBackend::Of(window->GetSafeHwnd())->Widget())
    {
        m_widget->installEventFilter(this);
    }
    // The QPointer turns null when Qt deletes the widget first, and then there is no filter left
    // to remove.
    ~PaintWatch() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Regions add up over all paint events until a test resets them. The event itself is
        // passed on, so the widget still paints as usual.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QRegion painted;

private:
    QPointer<QWidget> m_widget;
};

} // namespace

// A push repaints the cells it changed, not the list: the last price of
// 601318 moves its row's price cells and nothing else is painted.
TEST_F(QuoteListTest, APushRepaintsOnlyTheCellsItChanged)
{
    const CStock pingan(0, "601318");
    peers::TestQuoteServer& peer = QuoteModsEnvironment::Get().Peer();
    // The list has to be subscribed and priced first; otherwise the first filling of the rows
    // would be painted during the measurement.
    ASSERT_TRUE(Pump([&] { return Subscribed() == Keys(list->GetStocks()) && pingan.NewPrice() > 0; }));
    const int row = int(std::find(list->GetStocks().begin(), list->GetStocks().end(), pingan) - list->GetStocks().begin());
    // A row outside the window would never be painted, and the wait below could not end well.
    ASSERT_LT(row, list->GetVisibleRows());
    PaintWatch watch(list);
    // The condition is never true, so this pumps for the whole limit and lets outstanding paints
    // finish before the region is reset.
    Pump([] { return false; }, 100);   // what was pending
    watch.painted = QRegion();
    const float moved = pingan.NewPrice() + 1.0f;
    ASSERT_TRUE(Pump([&] {
        peer.UpdateQuote(0, "601318", [&](peers::PeerQuote& q) { q.last = moved; });
        peer.PushChanged();
        // The price changes before the widget is painted, so the wait is for both.
        return pingan.NewPrice() == moved && !watch.painted.isEmpty();
    }));
    // Pumps on for a while, so that a late paint elsewhere in the list is still caught by the
    // checks below.
    Pump([] { return false; }, 100);
    const CQuoteColumns& columns = list->GetColumns();
    const int height = columns.RowHeight();
    // The heading takes one row height, hence the plus one. With rows 20 high, row 4 starts at (4
    // + 1) * 20 = 100.
    const QRect rowBand(0, (row + 1) * height, 800, height);
    const QRect price(columns.X(2), rowBand.top(), columns.Width(2), height);   // 最新
    EXPECT_TRUE(watch.painted.contains(price)) << watch.painted.boundingRect().y();
    EXPECT_TRUE(rowBand.contains(watch.painted.boundingRect())) << watch.painted.boundingRect().y();
    EXPECT_FALSE(watch.painted.intersects(QRect(0, rowBand.top(), columns.Width(0), height)));   // its code
}

// Every column can be reached however narrow the list: Right and Left
// scroll whole columns while the code and the name stay (or, where even
// they leave no room, scroll with the rest), and so do Shift and the wheel,
// a click beside the bar's thumb and a drag of it. Where the columns fit
// there is no bar and nothing scrolls.
TEST_F(QuoteListTest, EveryColumnCanBeReachedAtAnyWidth)
{
    const CQuoteColumns& columns = list->GetColumns();
    const size_t last = columns.Count() - 1;
    auto shownWhole = [&](size_t c, int width) {
        return columns.X(c) >= 0 && columns.X(c) + columns.Width(c) <= width;
    };
    // At 420 the code and the name stay fixed while the rest scrolls, at 160 they scroll too, and
    // the last width has room for all columns.
    for (int width : {420, 160, columns.TotalWidth() + 10}) {
        SCOPED_TRACE(width);
        list->MoveWindow(0, 0, width, 400);
        const bool overflows = columns.TotalWidth() > width;
        EXPECT_EQ(list->GetBarRect().IsRectEmpty(), !overflows);
        const size_t fixed = columns.Fixed();
        EXPECT_EQ(fixed, width >= 400 ? 2u : 0u);
        std::set<size_t> seen;
        int presses = 0;
        // Notes the columns in full view, then presses Right, until the last column is wholly
        // shown. The limit on presses ends the loop for a list that does not scroll, so that it
        // fails the checks below instead of hanging.
        for (;;) {
            for (size_t c = 0; c < columns.Count(); ++c)
                if (shownWhole(c, width))
                    seen.insert(c);
            // Where columns are fixed, the first must stay at x 0 through all scrolling. Where
            // none are, the value is compared with itself and sets no condition.
            EXPECT_EQ(columns.X(0), fixed ? 0 : columns.X(0));
            if (shownWhole(last, width) || presses > int(columns.Count()))
                break;
            list->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
            ++presses;
        }
        EXPECT_EQ(seen.size(), columns.Count());
        EXPECT_EQ(presses > 0, overflows);
        // Further right does nothing; Left goes back to the start.
        const int offset = columns.Offset();
        list->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(columns.Offset(), offset);
        for (int i = 0; i < presses; ++i)
            list->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_EQ(columns.Offset(), 0);
        if (!overflows)
            continue;
        // The wheel with Shift, and the bar: beside the thumb, and dragged
        // to the end.
        list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(-120)), 0);
        EXPECT_GT(columns.Offset(), 0);
        list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, WORD(120)), 0);
        EXPECT_EQ(columns.Offset(), 0);
        const CRect bar = list->GetBarRect();
        CRect thumb = list->GetThumbRect();
        ASSERT_FALSE(thumb.IsRectEmpty());
        EXPECT_EQ(thumb.left, bar.left);
        // The list is back at offset 0 here, with the thumb at the bar's left end, so a point 2
        // pixels inside the right end lies beside the thumb.
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.right - 2, bar.CenterPoint().y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(bar.right - 2, bar.CenterPoint().y));
        EXPECT_GT(columns.Offset(), 0);
        list->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        // The thumb has moved with the offset, so its rectangle is asked for again before it is
        // grabbed.
        thumb = list->GetThumbRect();
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumb.left + 2, thumb.CenterPoint().y));
        // The drag goes 50 pixels past the bar's end; the offset has to stop where the last column
        // is in full view and the thumb touches the end.
        list->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(bar.right + 50, thumb.CenterPoint().y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(bar.right + 50, thumb.CenterPoint().y));
        EXPECT_TRUE(shownWhole(last, width));
        EXPECT_EQ(list->GetThumbRect().right, bar.right);
        // A click on the heading of a scrolled column ranks by it.
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(columns.X(last) + 3, 3));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(columns.X(last) + 3, 3));
        EXPECT_EQ(list->GetRanking().GetField(), columns.Fields()[last]);
        // Undoes the ranking and then the scrolling, so that the next width starts from the same
        // state.
        list->RankBy(0, true);
        for (int i = 0; i < presses; ++i)
            list->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    }
}

TEST_F(QuoteListTest, HidingCancelsTheSubscriptionAndOnlyTheNewListStaysLive)
{
    ASSERT_TRUE(Pump([&] { return Subscribed() == Keys(list->GetStocks()); }));
    const int first = list->GetRequestId();
    EXPECT_NE(first, 0);

    list->ShowWindow(SW_HIDE);
    // Request id 0 means that nothing is subscribed. The id is dropped at once on hiding, while
    // the server learns of it a little later.
    EXPECT_EQ(list->GetRequestId(), 0);
    EXPECT_TRUE(Pump([&] { return Subscribed().empty(); }));

    list->ShowWindow(SW_SHOW);
    EXPECT_TRUE(Pump([&] { return Subscribed().size() == 5; }));

    CCommand contents("设置列表内容", CCmdVal(), "");
    contents.m_params = {"Config.xml", "TabPropEx", "上海商品"};
    CCommand::SendTo(list, &host, &contents);
    EXPECT_NE(list->GetRequestId(), 0);
    EXPECT_NE(list->GetRequestId(), first);
    // The server's set must equal these three exactly, so any Shanghai security still subscribed
    // would fail the wait.
    const std::set<Entry> futures = {{65, "AU2606"}, {65, "CU2602"}, {65, "RB2605"}};
    EXPECT_TRUE(Pump([&] { return Subscribed() == futures; }));
}

TEST_F(QuoteListTest, OnlyTheRowsInViewAreFollowed)
{
    // Heading and two rows, every column in view.
    list->MoveWindow(0, 0, std::max(800, list->GetColumns().TotalWidth()), RowY(2) + 4);
    // RowY(2) is 2 pixels into the third row, so the window ends 6 pixels into it. A row cut off
    // like that does not count as visible.
    ASSERT_EQ(list->GetVisibleRows(), 2);
    const std::set<Entry> firstTwo = {{0, "000001"}, {0, "600000"}};
    EXPECT_TRUE(Pump([&] { return Subscribed() == firstTwo; }));
    // End selects the last of the five rows, index 4, and scrolls to it; the two rows that were in
    // view lose their subscription.
    list->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(list->GetSelected(), 4);
    const std::set<Entry> lastTwo = {{0, "600519"}, {0, "601318"}};
    EXPECT_TRUE(Pump([&] { return Subscribed() == lastTwo; }));
}

TEST_F(QuoteListTest, ClickPublishesEnterOpensTheChartAndUnusedKeysClimb)
{
    NoticeCounter clicks("单击品种");
    const int y = RowY(1);
    ASSERT_GE(y, 0);
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.stock.GetCode(), "600000");
    EXPECT_EQ(list->GetSelected(), 1);

    host.received.clear();
    list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Enter acts on the selected row 1 and the double click on the row under the mouse, row 2, so
    // the two commands carry different securities.
    list->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, RowY(2)));
    ASSERT_EQ(host.received.size(), 2u);
    for (const HostFrame::Received& r : host.received) {
        EXPECT_EQ(r.route, "分析");
        EXPECT_EQ(r.name, "分时图");
        EXPECT_EQ(r.sender, list);
    }
    EXPECT_EQ(host.received[0].stock.GetCode(), "600000");
    EXPECT_EQ(host.received[1].stock.GetCode(), "600036");

    host.keys.clear();
    list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    list->SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(host.keys, (std::vector<WPARAM>{VK_ESCAPE, VK_F5}));
}

TEST_F(QuoteListTest, SpiritPickSelectsTheSecurityInItsMarket)
{
    CCommand pick("键盘精灵切换品种", CCmdVal(), "");
    // The list shows Shanghai securities and this one is in market 65, so the list has to change
    // its category before it can select it.
    pick.m_stock = CStock(65, "CU2602");
    CCommand::SendTo(list, &host, &pick);
    EXPECT_EQ(list->GetCategory(), "上海商品");
    ASSERT_GE(list->GetSelected(), 0);
    EXPECT_EQ(list->GetStocks()[size_t(list->GetSelected())].GetCode(), "CU2602");
}

TEST_F(QuoteListTest, RestingMouseShowsTheFullNameWithoutTakingTheFocus)
{
    // The focus is put on the host and noted first, so that the tip taking it would be seen below.
    host.SetFocus();
    CWnd* focus = CWnd::GetFocus();
    const int y = RowY(3);
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, y));
    // The timer messages are sent directly, so the test need not wait for real time to pass; the
    // tip must be up after three of them.
    for (int tick = 0; tick < 3; ++tick)
        list->SendMessage(WM_TIMER, CQuoteView::TIPS_TIMER_ID, 0);
    CTipsWnd* tips = CTipsWnd::GetInstance();
    ASSERT_TRUE(tips->IsShown());
    EXPECT_EQ(tips->GetText(), "600519 贵州茅台");
    EXPECT_TRUE(tips->IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), focus);

    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = VK_DOWN;
    // A key press handed to the tip hides it, even though the tip does not have the focus.
    tips->RelayEvent(&key);
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(tips->IsWindowVisible());
}


// A folder's first start: the list is made before the quote server has
// sent the markets. It follows every market initialisation, shows the
// category it was asked for once that arrives, and keeps the selected
// security when a new version of the market moves its row.
TEST_F(QuoteListTest, FollowsTheMarketsThatArriveAfterItWasMade)
{
    constexpr uint8_t kLateMarket = 66;
    peers::TestQuoteServer& peer = QuoteModsEnvironment::Get().Peer();
    auto futures = [](const char* code) {
        peers::PeerSecurity s;
        s.code = code;
        s.name = code;
        s.typeWord = 0x0600;
        s.lotSize = 1;
        s.quote.prevClose = s.quote.last = 3000.0f;
        s.quote.priceStep = 1.0f;
        return s;
    };
    peers::PeerMarket late;
    late.id = kLateMarket;
    late.name = "大连商品";
    late.tradeDate = QuoteModsEnvironment::kTradeDate;
    late.periods = {{late.tradeDate, 90000, late.tradeDate, 150000}};
    late.securities = {futures("A2605"), futures("M2605"), futures("Y2605")};

    CQuoteListView* waiting = Create("大连商品");
    ASSERT_NE(waiting, nullptr);
    waiting->MoveWindow(0, 0, 800, 400);
    waiting->ShowWindow(SW_SHOW);
    ASSERT_NE(waiting->GetCategory(), "大连商品");   // not there yet: a market that is

    peer.AddMarket(late);
    // Dropping the connections makes the program connect again and take the markets anew, this
    // time with the added one. Reconnecting takes a while, hence the longer limit on the wait.
    peer.DropAllConnections();
    EXPECT_TRUE(Pump([&] { return waiting->GetStocks().size() == 3; }, 10000));
    EXPECT_EQ(waiting->GetCategory(), "大连商品");
    ASSERT_EQ(waiting->GetStocks().size(), 3u);
    EXPECT_EQ(waiting->GetStocks().front().m_market, kLateMarket);
    // The quote area's set is the list it shows now.
    ASSERT_FALSE(host.received.empty());
    EXPECT_EQ(host.received.back().name, "设置品种集");
    EXPECT_EQ(Keys(host.received.back().stocks), Keys(waiting->GetStocks()));
    // The list that already showed its market is left as it was.
    EXPECT_EQ(list->GetCategory(), "上海证券交易所");
    EXPECT_EQ(list->GetStocks().size(), 5u);

    // A new version puts a security before the selected one.
    waiting->SelectStock(CStock(kLateMarket, "M2605"));
    ASSERT_EQ(waiting->GetSelected(), 1);
    // The new security comes before M2605, which therefore moves from row 1 to row 2. The raised
    // version marks the market as changed when it is sent again.
    late.securities.insert(late.securities.begin(), futures("C2605"));
    late.version = 2;
    peer.AddMarket(late);
    peer.DropAllConnections();
    EXPECT_TRUE(Pump([&] { return waiting->GetStocks().size() == 4; }, 10000));
    ASSERT_EQ(waiting->GetStocks().size(), 4u);
    // The selection follows the security and not the row number; had it stayed at 1, another
    // security would now be selected.
    EXPECT_EQ(waiting->GetSelected(), 2);
    EXPECT_EQ(waiting->GetStocks()[2].GetCode(), "M2605");
    waiting->DestroyWindow();
}

}
