#include "app/MainFrame.h"
#include "app/QuoteMainView.h"
#include "app/TradeMainView.h"

#include "engine/Command.h"
#include "engine/EmbeddedResources.h"
#include "engine/System.h"
#include "outside/lumeth/QuoteListView.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/TestHooks.h"
#include "tests/app-screens/ScreenChecks.h"
#include "tests/quotemods/QuoteModsEnvironment.h"
#include "tests/support/ResourceRecord.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>

namespace {

// The pictures land in ORVEL_SCREENS (default: a "screens" folder in the
// working folder) for a person to look at.
std::string FrameScreenFile(const std::string& name)
{
    const char* folder = std::getenv("ORVEL_SCREENS");
    const std::string dir = folder && *folder ? folder : "screens";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

// Distinct colours in the picture: a frame that drew nothing has one or two.
int Colours(const QImage& image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The rows of the quote list that carry text in a picture of the frame:
// pixels other than the list's empty background below the rows, inside
// each row's lines and frame (and the frame's border, which the picture
// may hold).
int RowsWithText(const QImage& image, CQuoteListView* list, CWnd* frame)
{
    constexpr int kEdge = 3;
    const CRect at = screens::RectIn(list, frame);
    const int height = list->GetColumns().RowHeight();
    const QRgb empty = image.pixel(at.left + at.Width() / 2, at.bottom - kEdge);
    int rows = 0;
    for (int top = at.top + height; top + height <= at.bottom; top += height) {
        int marks = 0;
        for (int y = top + kEdge; y < top + height - kEdge; ++y)
            for (int x = at.left + kEdge; x < at.right - kEdge; ++x)
                marks += image.pixel(x, y) != empty;
        rows += marks > 0;
    }
    return rows;
}

TEST(MainFrameScreen, QuoteListOverTheTradeArea)
{
    ASSERT_TRUE(QuoteModsEnvironment::Get().Start());
    // The menu and the logo, as every start writes them.
    CSystem::TOutRes program[] = {
        ResourceRecord("FILE", 105, "MainMenu.xml", CSystem::GetConfigDir()),
        ResourceRecord("PNG", 108, "LOGO.png", CSystem::GetResDir()),
    };
    ASSERT_TRUE(CSystem::ReleaseRes(program, 2, FindEmbeddedModule("Orvel")));
    auto frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->CreateEx(WS_EX_WINDOWEDGE, nullptr, "Qelvar交易端",
                                WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                CRect(0, 0, 1024, 720), nullptr, 0));
    frame->ShowWindow(SW_SHOW);
    // A market in the list, and the trade area shown below it.
    CCommand choose("选择", CCmdVal("上海证券交易所"), "行情.行情报价");
    CCommand::SendTo(frame.get(), nullptr, &choose);
    auto* trade = dynamic_cast<CTradeMainView*>(frame->GetTradeView());
    ASSERT_NE(trade, nullptr);
    trade->SetVisible(true);
    QuoteModsEnvironment::Get().Peer().Tick(5);
    Pump([] { return false; }, 300);
    const std::string list = FrameScreenFile("main-frame.png");
    ASSERT_TRUE(CTestHooks::Grab(frame.get(), list));
    EXPECT_GT(Colours(QImage(QString::fromStdString(list))), 8);
    // The bars and both areas inside the frame, nothing on them cut.
    CRect client;
    frame->GetClientRect(&client);
    for (CWnd* part : std::initializer_list<CWnd*> {frame->GetTitleView(), frame->GetStatusView(),
                                                    frame->GetQuoteView(), frame->GetTradeView()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->IsWindowVisible()) << part->GetClassName();
        EXPECT_TRUE(screens::Inside(client, screens::RectIn(part, frame.get()))) << part->GetClassName();
    }
    EXPECT_EQ(ClippedLabels(frame.get()), std::vector<std::string>());

    // F6 after the market: the watch list's two rows, not the market's.
    const WatchListScope watch({CStock(0, "600036"), CStock(1, "000002")});
    frame->GetQuoteView()->OnKeyDown(VK_F6, 1, 0);
    Pump([] { return false; }, 300);
    auto* quotes = dynamic_cast<CQuoteListView*>(frame->GetQuoteView()->GetCurrentWindow());
    ASSERT_NE(quotes, nullptr);
    EXPECT_EQ(quotes->GetCategory(), "自选.默认自选");
    auto keys = [](const std::vector<CStock>& stocks) {
        std::vector<std::string> keys;
        for (const CStock& stock : stocks)
            keys.push_back(stock.ToString());
        return keys;
    };
    EXPECT_EQ(keys(quotes->GetStocks()), keys(watch.Stocks()));
    const std::string watchList = FrameScreenFile("main-frame-watch-list.png");
    ASSERT_TRUE(CTestHooks::Grab(frame.get(), watchList));
    EXPECT_EQ(RowsWithText(QImage(QString::fromStdString(watchList)), quotes, frame.get()), 2);

    // F3: the index chart in the quote area.
    frame->GetQuoteView()->OnKeyDown(VK_F3, 1, 0);
    Pump([] { return false; }, 300);
    const std::string chart = FrameScreenFile("main-frame-chart.png");
    ASSERT_TRUE(CTestHooks::Grab(frame.get(), chart));
    EXPECT_GT(Colours(QImage(QString::fromStdString(chart))), 8);
    frame.reset();
}

}
