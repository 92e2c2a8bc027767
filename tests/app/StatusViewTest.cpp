#include "app/ConnectBar.h"
#include "app/IndexBar.h"
#include "app/NoticeBar.h"
#include "app/StatusView.h"

#include "tests/app/AppFixture.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/MarketInitAnswer.h"
#include "tests/support/PrintRect.h"
#include "tests/support/Pump.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteRequest.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/RequestProcessor.h"
#include "engine/ServerSetting.h"
#include "engine/XMLFile.h"
#include "engine/StockNowRequestEx.h"
#include "platform/qt/Bitmap.h"
#include "platform/qt/DC.h"
#include "platform/qt/Font.h"

#include <ctime>

namespace {

// Stands in for the quote server: keeps what it is given and counts what is
// cancelled.
class QuoteRecorder : public CRequestProcessor {
public:
    // Drops the references still held for requests that nobody cancelled.
    ~QuoteRecorder() override
    {
        for (CRequest* request : kept)
            request->Release();
    }
    int OnCommitRequest(CRequest* request) override
    {
        // Requests of other kinds are declined with 0 and do not disturb the counts.
        if (request->m_kind != QUOTE_REQUEST_KIND)
            return 0;
        // The recorder's own reference keeps the request alive until a cancel or the destructor
        // releases it.
        request->AddRef();
        kept.push_back(request);
        ++commits;
        // A request of another class leaves lastStocks as it was, so it holds the list of the
        // latest stock request, not of the latest commit.
        if (auto* now = dynamic_cast<QuoteRequest::CStockNowRequestEx*>(request))
            lastStocks = now->m_stocks;
        return 1;
    }
    void OnCancelRequest(CRequestDelegate* delegate) override
    {
        // One delegate may have several requests waiting, so the whole list is walked; erase hands
        // back the next valid position. Each dropped request adds one to cancels, and a call that
        // matches nothing adds none.
        for (auto it = kept.begin(); it != kept.end();) {
            if ((*it)->GetDelegate() == delegate) {
                (*it)->Release();
                it = kept.erase(it);
                ++cancels;
            } else {
                ++it;
            }
        }
    }
    void OnCancelRequest(int id) override
    {
        // Ends at the first match, since erase has made the loop's iterator invalid.
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if ((*it)->GetID() == id) {
                (*it)->Release();
                kept.erase(it);
                ++cancels;
                return;
            }
        }
    }
    int Create() override { return 1; }

    // Each pointer here stands for one reference taken in OnCommitRequest.
    std::vector<CRequest*> kept;
    std::vector<CStock> lastStocks;
    int commits = 0;
    int cancels = 0;
};

// The connection view's stand-in, registered under its name by the tests.
class RecordingConnectionView : public CQuoteView {
    DECLARE_DYNCREATE(RecordingConnectionView)
public:
    struct Made {
        std::string command;
        std::vector<std::string> params;
        CWnd* parent = nullptr;
    };
    // Static because the views are made from their runtime class and the test has no pointer to
    // them. The log outlives a test, so a test clears it before use.
    static std::vector<Made>& Log()
    {
        static std::vector<Made> log;
        return log;
    }
    int OnCommandEx(void*, CCommand* command) override
    {
        if (command)
            Log().push_back(Made {command->m_name, command->m_params, GetParent()});
        return 1;
    }
};
IMPLEMENT_DYNCREATE(RecordingConnectionView, CQuoteView)

class StatusViewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        const std::string config = CSystem::GetConfigDir();
        CSystem::TOutRes pinyin[] = {ResourceRecord("FILE", 102, "py.dat", config)};
        ASSERT_TRUE(CSystem::ReleaseRes(pinyin, 1, FindEmbeddedModule("Engine")));
        // The store is shared by the whole process; it is emptied before it is pointed at this
        // test's folders.
        Store().Release();
        Store().SetFolders(CSystem::GetDataDir(), config);
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        Store().Release();
        CQuoteComm::GetInstance()->Delete();
    }
    static CQuoteStore& Store() { return CQuoteStore::GetInstance(); }

    // Both indexes in the market database.
    static void AddIndexes()
    {
        // Market 0 gets 000001 and market 1 gets 399001, each passed to the store as the bytes of
        // a market answer.
        for (int market : {0, 1}) {
            MarketInitAnswer answer;
            answer.market = uint8_t(market);
            answer.name = market ? "深圳" : "上海";
            answer.AddStockExchangeDay();
            if (market)
                answer.stocks = {{"399001", "深证成指", 0x0100, 2, 0, 100, 0, 0}};
            else
                answer.stocks = {{"000001", "上证指数", 0x0100, 2, 0, 100, 0, 0}};
            const std::string bytes = answer.Build();
            Store().ApplyInitAnswer(bytes.data(), bytes.size());
        }
    }

    CStatusView* MakeStatus(int width = 900)
    {
        auto* status = new CStatusView;
        EXPECT_TRUE(status->Create(WS_CHILD, &frame));
        // The view itself says how tall it must be, so its height is asked for before it is
        // placed.
        MINMAXINFO info {};
        status->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        status->MoveWindow(0, 560, width, info.ptMinTrackSize.y, TRUE);
        // Shown last, at its final size; the index bar's first request is out by the time this
        // helper returns.
        status->ShowWindow(SW_SHOW);
        return status;
    }
    // The window's rectangle in its parent's client coordinates, so that siblings can be compared
    // directly.
    static CRect Place(CWnd* wnd)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        wnd->GetParent()->ScreenToClient(&rect);
        return rect;
    }
    // The size of one full-width character in the status bar's font; the width formulas count half
    // of its cx for each byte of text.
    static CSize TextUnit()
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(CStyle::GetFont("状态栏", "文本"));
        const SIZE size = dc.GetTextExtent(std::string("字"));
        return CSize(size.cx, size.cy);
    }
};

TEST_F(StatusViewTest, HeightAndWidthsFollowTheFontAndTheIndicatorText)
{
    CStatusView* status = MakeStatus();
    const CSize unit = TextUnit();
    MINMAXINFO info {};
    status->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The product is cut to a whole number: a character 16 high gives 16 * 1.2 + 4 = 23.2, so 23.
    EXPECT_EQ(info.ptMinTrackSize.y, int(unit.cy * 1.2 + 4));

    const CRect clock = Place(status->GetNoticeBar());
    CConnectBar* indicator = status->GetConnectBar();
    ASSERT_EQ(indicator->GetText(), "连接中...");
    // Length is counted in bytes, plus one spare. In UTF-8 this text has 12, so with cx = 16 the
    // width is 13 * 16 / 2 + 20 = 124.
    const int narrow = int(std::string("连接中...").size() + 1) * unit.cx / 2 + 20;
    EXPECT_EQ(Place(indicator), CRect(0, 0, narrow, info.ptMinTrackSize.y));
    EXPECT_EQ(Place(status->GetIndexBar()), CRect(narrow, 0, clock.left, info.ptMinTrackSize.y));
    EXPECT_EQ(clock.right, 900);

    // The first notice brings the connection's own text, and the bar lays
    // the three out again at once.
    CQuoteComm* comm = CQuoteComm::GetInstance();
    comm->Create();
    comm->Connect();
    const std::string state = comm->GetConnectedStateMsg();
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(indicator->GetText(), state);
    const int wide = int(state.size() + 1) * unit.cx / 2 + 20;
    EXPECT_EQ(Place(indicator).Width(), wide);
    EXPECT_EQ(Place(status->GetIndexBar()).left, wide);
    EXPECT_EQ(Place(status->GetNoticeBar()), clock) << "the clock keeps its width";
}

// Connected, the indicator names the site and its signal turns green.
TEST_F(StatusViewTest, IndicatorNamesTheConnectedSite)
{
    peers::TestQuoteServer quotes;
    ASSERT_TRUE(quotes.Start());
    {
        // The site list must be on disk before the connection is created below; the port is known
        // only once the server has started.
        CXMLFile xml(CSystem::GetConfigDir() + "Server.xml", 1);
        xml.SetKey("127.0.0.1", "本机行情", CServerSetting::kQuoteSection, "IP");
        xml.SetKey(int(quotes.Port()), "本机行情", CServerSetting::kQuoteSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    CStatusView* status = MakeStatus();
    CConnectBar* indicator = status->GetConnectBar();
    CQuoteComm* comm = CQuoteComm::GetInstance();
    comm->Create();
    comm->Connect();
    // The connection completes through the message loop, so the name is waited for, for up to five
    // seconds.
    ASSERT_TRUE(PumpUntil([&] { return indicator->GetText() == "本机行情"; }, 5000)) << indicator->GetText();
    const int wide = int(std::string("本机行情").size() + 1) * TextUnit().cx / 2 + 20;
    EXPECT_EQ(Place(indicator).Width(), wide);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    const CRect place = Place(indicator);
    bitmap.CreateCompatibleBitmap(&dc, place.Width(), place.Height());
    // The bitmap must be selected before drawing, or there would be no indicator-sized surface to
    // read the pixel from.
    dc.SelectObject(&bitmap);
    indicator->DrawBuffered(&dc, CRect(0, 0, place.Width(), place.Height()));
    EXPECT_EQ(dc.GetPixel(16, TextUnit().cy - 1), CStyle::GetColor("状态栏", "有信号"));
    // The client side ends while its server still runs. TearDown calls Delete again, so a repeated
    // Delete has to be harmless.
    comm->Delete();
    quotes.Stop();
}

TEST_F(StatusViewTest, IndexBarFollowsItsIndexesWhileShown)
{
    QuoteRecorder quotes;
    CStatusView* bare = MakeStatus();
    EXPECT_TRUE(bare->GetIndexBar()->GetEntries().empty()) << "none in the database";
    // Even with no index to show, the bar commits one request, with an empty stock list.
    EXPECT_EQ(quotes.commits, 1);
    EXPECT_TRUE(quotes.lastStocks.empty());
    bare->DestroyWindow();
    EXPECT_EQ(quotes.cancels, 1);

    AddIndexes();
    // Counting starts afresh, so the figures below belong to the second view alone.
    quotes.commits = quotes.cancels = 0;
    CStatusView* status = MakeStatus();
    CIndexBar* bar = status->GetIndexBar();
    ASSERT_EQ(bar->GetEntries().size(), 2u);
    EXPECT_EQ(bar->GetEntries()[0].name, "上证指数");
    EXPECT_EQ(bar->GetEntries()[1].name, "深证成指");
    EXPECT_EQ(quotes.commits, 1);
    ASSERT_EQ(quotes.lastStocks.size(), 2u);
    EXPECT_EQ(quotes.lastStocks[1].ToString(), CStock(1, "399001").ToString());

    // The entries share the width.
    const CRect place = Place(bar);
    // Whole-number halves: a bar 601 wide gives 300, the second entry spans 300 to 600 and the odd
    // pixel stays unused.
    const int half = place.Width() / 2;
    EXPECT_EQ(bar->GetEntries()[1].rect.left, half);
    EXPECT_EQ(bar->GetEntries()[1].rect.right, 2 * half);

    status->ShowWindow(SW_HIDE);
    // Hiding withdraws the request rather than leaving it to run, and showing commits a new one.
    EXPECT_EQ(quotes.cancels, 1);
    EXPECT_TRUE(quotes.kept.empty());
    status->ShowWindow(SW_SHOW);
    EXPECT_EQ(quotes.commits, 2);
    EXPECT_EQ(quotes.kept.size(), 1u) << "one request while shown";

    // A double-click on the second entry opens its chart through the frame.
    const RECT second = bar->GetEntries()[1].rect;
    Mouse(bar, WM_LBUTTONDBLCLK, Centre(second));
    ASSERT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].route, "行情.分析");
    EXPECT_EQ(frame.commands[0].name, "设置品种");
    EXPECT_EQ(frame.commands[0].value, "分时或K线");
    EXPECT_EQ(frame.commands[0].stock, CStock(1, "399001").ToString());
}

TEST_F(StatusViewTest, IndexBarTakesIndexesThatArriveAfterIt)
{
    // A folder's first start: the bar is shown before the markets arrive.
    QuoteRecorder quotes;
    CStatusView* status = MakeStatus();
    CIndexBar* bar = status->GetIndexBar();
    EXPECT_TRUE(bar->GetEntries().empty());

    AddIndexes();
    // The store already holds the indexes; this notice is what the test relies on to make the bar
    // read them.
    CAlterRequest::Notify("市场初始化", nullptr);
    ASSERT_EQ(bar->GetEntries().size(), 2u);
    EXPECT_EQ(quotes.lastStocks.size(), 2u);
    EXPECT_EQ(quotes.kept.size(), 1u) << "the old request goes, the notice stays";

    // Hidden, the bar only takes note; shown again it asks once.
    status->ShowWindow(SW_HIDE);
    // Taken as a baseline, because the number of commits so far is not what is checked here.
    const int commits = quotes.commits;
    CAlterRequest::Notify("市场初始化", nullptr);
    EXPECT_EQ(quotes.commits, commits);
    EXPECT_TRUE(quotes.kept.empty());
    status->ShowWindow(SW_SHOW);
    EXPECT_EQ(quotes.commits, commits + 1);
    EXPECT_EQ(quotes.kept.size(), 1u);
}

TEST_F(StatusViewTest, ClockReadsTheLocalTimeOfTheVirtualClock)
{
    struct tm local {};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 15;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // Lets mktime work out daylight saving, so the expected text is local time in whatever zone
    // the test runs.
    local.tm_isdst = -1;
    time.Loop().SetWallClock(int64_t(mktime(&local)));
    EXPECT_EQ(CNoticeBar::TimeText(), "09:05:07");
    // The argument is in milliseconds: 2000 moves the clock from :07 to :09, without any real
    // waiting.
    time.Advance(2000);
    EXPECT_EQ(CNoticeBar::TimeText(), "09:05:09");
}

TEST_F(StatusViewTest, ClickOnTheIndicatorMakesAConnectionViewEachTime)
{
    // The view is found by this name when the indicator is pressed, so it has to be registered
    // first.
    CViewFactory::RegisterView("通讯", RUNTIME_CLASS(RecordingConnectionView), 0);
    RecordingConnectionView::Log().clear();
    CStatusView* status = MakeStatus();
    CConnectBar* indicator = status->GetConnectBar();
    const POINT at {12, 5};
    // The command carries screen coordinates, not the client point: with the indicator's corner at
    // (0, 560) on screen, (12, 5) becomes "12" and "565".
    POINT screen = at;
    indicator->ClientToScreen(&screen);
    Mouse(indicator, WM_LBUTTONDOWN, at);
    // The second press must make another view instead of reusing the first, hence two log entries;
    // the checks below read the second.
    Mouse(indicator, WM_LBUTTONDOWN, at);
    ASSERT_EQ(RecordingConnectionView::Log().size(), 2u);
    const auto& made = RecordingConnectionView::Log()[1];
    EXPECT_EQ(made.command, "检测");
    EXPECT_EQ(made.params, (std::vector<std::string> {std::to_string(screen.x), std::to_string(screen.y)}));
    EXPECT_EQ(made.parent, indicator);
}

} // namespace
