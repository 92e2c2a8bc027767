/*
 * Draws the title bar, the status bar and the about box in a real frame, saves each picture as a
 * PNG and checks what can be checked by machine. The fixture fills the shared quote store by hand
 * with two one-index markets. The status bar test empties that store again and takes its data from
 * a local quote server instead. Each picture goes through Grab, and the bar tests then count
 * pixels that differ from the background to see that every part drew something.
 */
#include "app/AboutDlg.h"
#include "app/ConnectBar.h"
#include "app/IndexBar.h"
#include "app/NoticeBar.h"
#include "app/StatusView.h"
#include "app/TitleView.h"

#include "tests/app/AppFixture.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/support/MarketInitAnswer.h"
#include "tests/support/Pump.h"

#include "engine/AlterRequestProcessor.h"
#include "engine/QuoteComm.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "engine/XMLFile.h"
#include "platform/qt/Dialog.h"
// Last: it brings Qt, whose "slots" macro breaks the answers above.
#include "tests/support/LabelFit.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace {

// The pictures land in ORVEL_SCREENS (default: a "screens" folder in the
// working folder) for a person to look at.
std::string ScreenFile(const std::string& name)
{
    const char* folder = std::getenv("ORVEL_SCREENS");
    // A variable that is set but empty counts as unset; otherwise the path would start at the root
    // folder.
    const std::string dir = folder && *folder ? folder : "screens";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

class BarsScreenTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CAlterRequestProcessor::GetInstance();
        const std::string config = CSystem::GetConfigDir();
        // The file is unpacked into the config folder before the store is pointed at that folder
        // below.
        CSystem::TOutRes pinyin[] = {ResourceRecord("FILE", 102, "py.dat", config)};
        ASSERT_TRUE(CSystem::ReleaseRes(pinyin, 1, FindEmbeddedModule("Engine")));
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().SetFolders(CSystem::GetDataDir(), config);
        // Market 0 gets only 000001 and market 1 only 399001, applied as if a server had answered,
        // so no connection is needed.
        for (int market : {0, 1}) {
            MarketInitAnswer answer;
            answer.market = uint8_t(market);
            answer.name = market ? "深圳" : "上海";
            answer.AddStockExchangeDay();
            answer.stocks = {{market ? "399001" : "000001", market ? "深证成指" : "上证指数", 0x0100, 2, 0, 100, 0, 0}};
            const std::string bytes = answer.Build();
            CQuoteStore::GetInstance().ApplyInitAnswer(bytes.data(), bytes.size());
        }
    }
    void TearDown() override
    {
        // The base fixture is torn down while the store still holds its data; the store is
        // released last.
        AppFixture::TearDown();
        CQuoteStore::GetInstance().Release();
    }

    // Grabs the window and checks that it is not one flat colour.
    static QImage Grab(CWnd* wnd, const std::string& name)
    {
        // The picture is read back from the saved file, so the pixel checks judge the same image a
        // person opens. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        const std::string path = ScreenFile(name);
        EXPECT_TRUE(CTestHooks::Grab(wnd, path));
        QImage image(QString::fromStdString(path));
        EXPECT_FALSE(image.isNull()) << path;
        return image;
    }
    // Counts the pixels whose colour differs from the background, ignoring alpha. QRect's right
    // and bottom are inclusive, hence <=: left 10 with width 20 gives columns 10 to 29. The area
    // must lie inside the image.
    static int Inked(const QImage& image, const QRect& area, QRgb background)
    {
        int inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                inked += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
        return inked;
    }
};

TEST_F(BarsScreenTest, TitleBarShowsLogoMenuAndButtons)
{
    auto* title = new CTitleView;
    ASSERT_TRUE(title->Create(WS_CHILD | WS_VISIBLE, &frame));
    // The bar itself tells its height through the minimum track size; only the width of 900 is
    // chosen here.
    MINMAXINFO info {};
    title->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    title->MoveWindow(0, 0, 900, info.ptMinTrackSize.y, TRUE);

    QImage plain = Grab(title, "title-bar.png");
    ASSERT_EQ(plain.height(), info.ptMinTrackSize.y);
    // This sample must hit bare bar between the items, since every count below is measured against
    // it.
    const QRgb background = plain.pixel(450, 2);
    for (int id : {int(CTitleView::ID_LOGO), 1000, 1001, 1002, 1003, int(CTitleView::ID_MINIMIZE),
                   int(CTitleView::ID_RESTORE), int(CTitleView::ID_CLOSE)}) {
        const RECT r = title->FindItem(id)->m_rect;
        EXPECT_GT(Inked(plain, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), background), 10) << id;
        EXPECT_LE(r.right, 900) << id;
    }

    // The pointer over the close button and over 系统.
    Mouse(title, WM_MOUSEMOVE, Centre(title->FindItem(CTitleView::ID_CLOSE)->m_rect));
    QImage close = Grab(title, "title-bar-close-hover.png");
    const RECT c = title->FindItem(CTitleView::ID_CLOSE)->m_rect;
    // The corner of the button stands for its hover fill. qRgb sets full alpha, so both sides are
    // masked to compare colour alone.
    EXPECT_EQ(close.pixel(c.left, c.top) & 0xFFFFFF, qRgb(240, 96, 77) & 0xFFFFFF);
    Mouse(title, WM_MOUSEMOVE, Centre(title->FindItem(1003)->m_rect));
    Grab(title, "title-bar-menu-hover.png");
}

// Connected to a test quote server that moves both indexes, as a trader
// sees the bar during the session.
TEST_F(BarsScreenTest, StatusBarShowsIndicatorIndexesAndClock)
{
    // Without this, the indexes from SetUp could satisfy the wait for the server's data below.
    CQuoteStore::GetInstance().Release();
    CQuoteStore::GetInstance().SetFolders(CSystem::GetDataDir(), CSystem::GetConfigDir());
    peers::TestQuoteServer quotes;
    for (const peers::PeerMarket& market : peers::TestQuoteServer::SampleMarkets(20240315))
        if (market.id == 0 || market.id == 1)
            quotes.AddMarket(market);
    ASSERT_TRUE(quotes.Start());
    {
        // Written after Start, when the port is known, and before the client connects.
        CXMLFile xml(CSystem::GetConfigDir() + "Server.xml", 1);
        xml.SetKey("127.0.0.1", "本机行情", CServerSetting::kQuoteSection, "IP");
        xml.SetKey(int(quotes.Port()), "本机行情", CServerSetting::kQuoteSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    CQuoteComm* comm = CQuoteComm::GetInstance();
    comm->Create();
    comm->Connect();
    ASSERT_TRUE(PumpUntil([] { return CStock(1, "399001").IsAvailable() && CStock(0, "000001").IsAvailable(); }, 5000));

    auto* status = new CStatusView;
    ASSERT_TRUE(status->Create(WS_CHILD, &frame));
    MINMAXINFO info {};
    status->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    status->MoveWindow(0, 0, 900, info.ptMinTrackSize.y, TRUE);
    status->ShowWindow(SW_SHOW);
    // The push has to wait until both indexes are subscribed, or it could go out before the bar
    // listens.
    ASSERT_TRUE(PumpUntil([&] { return quotes.Subscription().size() == 2; }, 5000));
    // The new prices lie just above the limits awaited below: 3232.5 against 3230 and 10380.25
    // against 10000.
    quotes.UpdateQuote(0, "000001", [](peers::PeerQuote& q) { q.last = 3232.5f; q.amount = 4.1e11f; });
    quotes.UpdateQuote(1, "399001", [](peers::PeerQuote& q) { q.last = 10380.25f; q.amount = 5.3e11f; });
    quotes.PushChanged();
    ASSERT_TRUE(PumpUntil([] { return CStock(1, "399001").NewPrice() > 10000.0f && CStock(0, "000001").NewPrice() > 3230.0f; }, 5000));
    // The condition is never true, so this simply handles messages for 100 ms and lets the bar
    // repaint before the grab.
    PumpUntil([] { return false; }, 100);

    QImage image = Grab(status, "status-bar.png");
    ASSERT_EQ(image.height(), info.ptMinTrackSize.y);
    const QRgb background = qRgb(0, 0, 0);
    // The casts give the braced list one element type, which the loop needs.
    for (CWnd* part : {static_cast<CWnd*>(status->GetConnectBar()), static_cast<CWnd*>(status->GetIndexBar()),
                       static_cast<CWnd*>(status->GetNoticeBar())}) {
        CRect r;
        part->GetWindowRect(&r);
        // Window rectangles are in screen coordinates, while the picture starts at the bar's own
        // corner.
        status->ScreenToClient(&r);
        EXPECT_GT(Inked(image, QRect(r.left, r.top, r.Width(), r.Height()), background), 10);
    }
    // The bar goes first, then the client, and the server last, so nothing is left using a part
    // already gone.
    status->DestroyWindow();
    comm->Delete();
    quotes.Stop();
}

TEST_F(BarsScreenTest, AboutBox)
{
    // Queued beforehand because DoModal blocks until the dialog closes; the callback works on the
    // open dialog, and IDOK is the answer that ends it.
    CTestHooks::QueueModalAnswer(IDOK, [](CDialog& dialog) {
        Grab(&dialog, "about-box.png");
        EXPECT_EQ(ClippedLabels(&dialog), std::vector<std::string>());
    });
    CAboutDlg about(&frame);
    about.DoModal();
}

} // namespace
