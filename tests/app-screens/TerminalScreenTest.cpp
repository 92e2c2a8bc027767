#include "app/ConnectBar.h"
#include "app/MainFrame.h"
#include "app/NoticeBar.h"
#include "app/QuoteMainView.h"
#include "app/StatusView.h"
#include "app/TamselApp.h"
#include "app/TitleView.h"
#include "app/TradeMainView.h"
#include "engine/Command.h"
#include "engine/Market.h"
#include "engine/QuoteComm.h"
#include "engine/ServerSetting.h"
#include "engine/Stock.h"
#include "engine/System.h"
#include "engine/XMLFile.h"
#include "outside/brennic/TradeLoginDlg.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/TradeToolbar.h"
#include "outside/pelliq/AnalysisView.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/VirtualKeys.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/app-screens/ScreenChecks.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/HkBook.h"
#include "tests/peers/SecuritiesBook.h"
#include "tests/peers/TestQuoteServer.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "trade/futures/HalvaneView.h"

#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <filesystem>
#include <memory>

using namespace screens;

namespace {

// The pictures land in the build folder's screenshots/ for a person to look
// at.
// A run on a real X server (tests/on-x.sh) names its pictures after itself.
std::string ScreenFile(const std::string& name)
{
    std::filesystem::create_directories(ORVEL_SCREENSHOTS_DIR);
    const char* tag = std::getenv("ORVEL_SCREENS_TAG");
    const std::string prefix = tag && *tag ? std::string(tag) + "-" : std::string();
    return std::string(ORVEL_SCREENSHOTS_DIR) + "/" + prefix + name;
}

// Where the desktop really has a top-level window.
CRect NativeRect(CWnd* window)
{
    const QWidget* widget = qtbridge::WidgetBackend::Of(window->GetSafeHwnd())->Widget();
    const QRect g = widget->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// Pixels of the area that differ from the colour of its first pixel.
int Inked(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return 0;
    const QRgb background = image.pixel(r.topLeft()) & 0xFFFFFF;
    int inked = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            inked += (image.pixel(x, y) & 0xFFFFFF) != background;
    return inked;
}

QImage Grab(CWnd* wnd, const std::string& name)
{
    const std::string path = ScreenFile(name);
    EXPECT_TRUE(CTestHooks::Grab(wnd, path)) << name;
    QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return image;
}

void LocalNow(int32_t& date, int32_t& time)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
}

// The terminal as scripts/run.sh shows it: the test servers on 127.0.0.1,
// a program folder pointed at them, the real start-up.
class TerminalScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        int32_t date, time;
        LocalNow(date, time);
        for (const peers::PeerMarket& m : peers::TestQuoteServer::SampleMarkets(date))
            quotes.AddMarket(m);
        const auto contracts = peers::FuturesContracts::Sample(date);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, date))
            quotes.AddMarket(m);
        quotes.SetExpectedLoginWord({});
        auto futures = std::make_unique<peers::FuturesBook>(
            contracts, [this](const peers::FuturesContract& c, peers::PeerQuote& q) {
                return quotes.ReadQuote(c.market, c.Code(), q);
            });
        for (const peers::FuturesBook::AccountSetup& account : peers::FuturesBook::SampleAccounts())
            futures->AddAccount(account);
        trade.AddBook(std::move(futures));
        // The Hong Kong securities accounts over the sample securities, as
        // the test servers program serves them.
        const auto securities = peers::SecuritiesBook::SampleSecurities();
        for (const peers::PeerMarket& m : peers::SecuritiesBook::QuoteMarkets(securities, date))
            quotes.AddMarket(m);
        auto hongKong = std::make_unique<peers::HkBook>(peers::SecuritiesBook::QuotesOf(securities, quotes));
        for (const peers::HkBook::AccountSetup& account : peers::HkBook::SampleAccounts())
            hongKong->AddAccount(account);
        trade.AddBook(std::move(hongKong));
        ASSERT_TRUE(quotes.Start());
        ASSERT_TRUE(trade.Start());

        CXMLFile xml(CSystem::GetConfigDir() + "Server.xml", 1);
        xml.SetKey("127.0.0.1", "本地站点", CServerSetting::kQuoteSection, "IP");
        xml.SetKey(int(quotes.Port()), "本地站点", CServerSetting::kQuoteSection, "PORT");
        xml.SetKey("127.0.0.1", "本地站点", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(trade.Port()), "本地站点", CServerSetting::kFuturesSection, "PORT");
        xml.SetKey("127.0.0.1", "本地站点", CServerSetting::kStockSection, "IP");
        xml.SetKey(int(trade.Port()), "本地站点", CServerSetting::kStockSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
        // The watch list scripts/run.sh gives a fresh folder.
        std::filesystem::copy_file(ORVEL_SAMPLE_WATCH_LIST, CSystem::GetConfigDir() + "UserDef.ini");
    }
    void TearDown() override
    {
        trade.Stop();
        quotes.Stop();
        CTestHooks::Reset();
    }

    // Pumps with the quotes ticking, a little faster than the test servers'
    // program ticks them.
    bool Run(const std::function<bool()>& done, int ms = 10000)
    {
        return PumpUntil([&] {
            const auto now = std::chrono::steady_clock::now();
            if (now - lastTick >= kTickPeriod) {
                lastTick = now;
                quotes.Tick(++tick);
            }
            return done();
        }, ms);
    }
    static constexpr std::chrono::milliseconds kTickPeriod {200};

    ProgramHome home;
    peers::TestQuoteServer quotes;
    peers::TestTradeServer trade;
    unsigned tick = 0;
    std::chrono::steady_clock::time_point lastTick {};
};

} // namespace

TEST_F(TerminalScreenTest, RealStartUpShowsQuotesAndLogsAFuturesAccountIn)
{
    TamselApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd());
    ASSERT_NE(frame, nullptr);
    const HWND frameWindow = frame->GetSafeHwnd();
    EXPECT_TRUE(frame->IsWindowVisible());

    // Prices in the quote list.
    CQuoteMainView* quoteArea = frame->GetQuoteView();
    ASSERT_NE(quoteArea, nullptr);
    auto priced = [&] {
        auto* list = dynamic_cast<CQuoteListView*>(quoteArea->GetCurrentWindow());
        int rows = 0;
        if (list)
            for (const CStock& stock : list->GetStocks())
                rows += stock.NewPrice() > 0;
        return rows;
    };
    auto listState = [&] {
        auto* list = dynamic_cast<CQuoteListView*>(quoteArea->GetCurrentWindow());
        return std::string(list ? "list of " + std::to_string(list->GetStocks().size()) + " in " + list->GetCategory()
                                : "no list")
            + ", quotes " + CQuoteComm::GetInstance()->GetConnectedStateMsg();
    };
    // The markets arrive from the quote server; then the 自选 menu (F6) shows
    // the default watch list, which the first start filled from UserDef.ini.
    ASSERT_TRUE(Run([] { return CStock(0, "600000").IsAvailable() && CStock(1, "399001").IsAvailable(); }));
    auto* title = dynamic_cast<CTitleView*>(frame->GetTitleView());
    ASSERT_NE(title, nullptr);
    // The menu-bar entries: the main menu's children.
    auto entries = [&] {
        std::vector<const TitleMenuItem*> found;
        for (const auto& item : title->GetItems())
            for (const auto& child : item->m_children)
                found.push_back(child.get());
        return found;
    };
    auto press = [&](const std::string& text) {
        for (const TitleMenuItem* item : entries()) {
            if (item->m_text != text)
                continue;
            const RECT& r = item->m_rect;
            const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            // The mouse comes over the entry (the bar takes it) and presses.
            title->SendMessage(WM_MOUSEMOVE, 0, at);
            title->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            title->SendMessage(WM_LBUTTONUP, 0, at);
            return true;
        }
        return false;
    };
    ASSERT_TRUE(press("自选"));
    ASSERT_TRUE(Run([&] { return priced() >= 3; }, 20000)) << listState();

    // The 交易 menu (F12): with no account yet it asks for a login first,
    // and a sample futures account logs in through the dialog.
    auto* tradeArea = dynamic_cast<CTradeMainView*>(frame->GetTradeView());
    ASSERT_NE(tradeArea, nullptr);
    EXPECT_FALSE(tradeArea->IsWindowVisible());
    bool loggedIn = false;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) {
        // The dialog has the mouse: nothing holds it from the title bar.
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(ClippedLabels(&dialog), std::vector<std::string>()) << "the login dialog";
        // Type row 0 is the futures account.
        CTestHooks::ChooseItem(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_TYPE), 0);
        CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_ACCOUNT), "F80001");
        CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_PASSWORD), "futures1");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        CWnd* state = CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_STATE);
        loggedIn = Run([&] { return CTestHooks::GetText(state) == "登入成功"; });
    });
    ASSERT_TRUE(press("交易"));
    // The menu's command runs once the click has been handled.
    ASSERT_TRUE(Run([&] { return loggedIn; }));
    ASSERT_TRUE(Run([&] { return tradeArea->GetAccountViews().size() == 1 && tradeArea->IsWindowVisible(); }));
    auto* toolbar = dynamic_cast<CTradeToolbar*>(tradeArea->GetToolbar());
    ASSERT_NE(toolbar, nullptr);
    CWnd* accountView = tradeArea->GetCurrentView();
    ASSERT_NE(dynamic_cast<halvane::CHalvaneView*>(accountView), nullptr);
    // The futures view shows its menu.
    CWnd* menu = accountView->GetDlgItem(int(futures::CFuturesView::IDC_MENU_TREE));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->SendMessage(TVM_GETCOUNT), 9);
    // The toolbar shows the futures view's banner, which names the holder.
    EXPECT_EQ(toolbar->GetTitle().rfind("期货测试甲,您好!", 0), 0u) << toolbar->GetTitle();

    // A few more ticks drawn, then the pictures and what a person looks for
    // in them.
    const unsigned until = tick + 5;
    Run([&] { return tick >= until; });

    // The order tickets and the "<" toggle beside the lists from the first
    // login on, and again after the trade area floated and docked.
    auto ticketsShown = [&](const char* when) {
        CWnd* area = tradeArea->IsFloating() ? static_cast<CWnd*>(tradeArea->GetParent()) : tradeArea;
        ExpectTicketsShown(tradeArea->GetCurrentView(), area, when);
    };
    ticketsShown("after the first login");


    // The frame is laid out for the window it really is: the bars inside
    // it, the caption buttons on the title bar.
    const QImage whole = Grab(frame, "terminal.png");
    EXPECT_GT(Inked(whole, whole.rect()), whole.width() * whole.height() / 20);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect, NativeRect(frame)) << "where the desktop has the frame";
    // Maximised, with a window manager and without one.
    const QRect work = qtbridge::WidgetBackend::Of(frameWindow)->Widget()->screen()->availableGeometry();
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_TRUE(Inside(frameRect, CRect(work.left(), work.top(), work.left() + work.width(), work.top() + work.height())))
        << "the frame covers its screen's work area";
    EXPECT_EQ(whole.width(), frameRect.Width());
    EXPECT_EQ(whole.height(), frameRect.Height());
    CRect client;
    frame->GetClientRect(&client);
    auto* status = dynamic_cast<CStatusView*>(frame->GetStatusView());
    ASSERT_NE(status, nullptr);
    for (CWnd* part : {static_cast<CWnd*>(title), static_cast<CWnd*>(status), static_cast<CWnd*>(tradeArea)}) {
        EXPECT_TRUE(Inside(client, RectIn(part, frame))) << part->GetClassName();
        // And on the picture: where the window really ends.
        CRect onPicture;
        part->GetWindowRect(&onPicture);
        onPicture.OffsetRect(-frameRect.left, -frameRect.top);
        EXPECT_TRUE(Inside(CRect(0, 0, whole.width(), whole.height()), onPicture)) << part->GetClassName();
    }
    CRect titleClient;
    title->GetClientRect(&titleClient);
    for (int id : {CTitleView::ID_MINIMIZE, CTitleView::ID_RESTORE, CTitleView::ID_CLOSE})
        EXPECT_TRUE(Inside(titleClient, CRect(title->FindItem(id)->m_rect))) << "caption button " << id;
    // The banner ends before the account box instead of under it.
    EXPECT_LE(toolbar->TitleRect().right, RectIn(toolbar->GetDlgItem(CTradeToolbar::kAccounts), toolbar).left);
    // It shows whole, or as many of its parts as fit from the first figure
    // on, none cut mid-word.
    const std::string banner = toolbar->GetTitle();
    const std::string shownBanner = toolbar->ShownTitle();
    const size_t shownAt = banner.find(shownBanner);
    ASSERT_NE(shownAt, std::string::npos) << shownBanner;
    const size_t shownEnd = shownAt + shownBanner.size();
    EXPECT_TRUE(shownEnd == banner.size() || banner[shownEnd] == ' ') << shownBanner;
    EXPECT_NE(shownBanner.find("可用资金"), std::string::npos) << shownBanner;

    // Floating and docking the trade area.
    for (const char* move : {"浮动", "停靠"}) {
        CCommand command(move, CCmdVal(), "");
        CCommand::SendTo(tradeArea, toolbar, &command);
        ASSERT_TRUE(Run([&] { return tradeArea->IsFloating() == (std::string(move) == "浮动"); })) << move;
        Run([] { return false; }, 100);
        ticketsShown(move);
        if (CWnd* floating = tradeArea->IsFloating() ? tradeArea->GetParent() : nullptr)
            Grab(floating, "terminal-floating.png");
    }

    // Function keys no trade view takes, pressed in the trade area after it
    // floated and docked, are the main program's: a keyboard-spirit pick
    // shows 600000's minute chart, F5 in the quick ticket turns it to the
    // K-line, F12 there hides the trade area (F12 in the quote area shows
    // it again).
    quoteArea->GetCurrentWindow()->SetFocus();
    CTestHooks::TypeText("600000");
    CTestHooks::TypeKey(VK_RETURN);
    auto* chart = dynamic_cast<CAnalysisView*>(quoteArea->GetCurrentWindow());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(Run([&] { return chart->GetStock().GetCode() == "600000"; }));
    EXPECT_FALSE(chart->IsKLineShown());
    CWnd* quickPicker = Descendant(tradeArea->GetCurrentView(), [](CWnd* w) {
        return w->GetDlgCtrlID() == kTicketPicker && ::IsWindowVisible(w->GetSafeHwnd());
    });
    ASSERT_NE(quickPicker, nullptr);
    quickPicker->SetFocus();
    CTestHooks::TypeKey(VK_F5);
    EXPECT_TRUE(chart->IsKLineShown());
    EXPECT_EQ(tradeArea->GetCurrentView(), accountView) << "F5 is no page of the futures view";
    quickPicker->SetFocus();
    CTestHooks::TypeKey(VK_F12);
    ASSERT_TRUE(Run([&] { return !tradeArea->IsWindowVisible(); }));
    chart->SetFocus();
    CTestHooks::TypeKey(VK_F12);
    ASSERT_TRUE(Run([&] { return tradeArea->IsWindowVisible(); }));
    CTestHooks::TypeKey(VK_ESCAPE);
    ASSERT_NE(dynamic_cast<CQuoteListView*>(quoteArea->GetCurrentWindow()), nullptr);

    // The other pages (their function keys), then the trade page again:
    // nothing on them is cut.
    auto page = [&](UINT key) {
        MSG msg {};
        msg.hwnd = accountView->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        accountView->PreTranslateMessage(&msg);
        Run([] { return false; }, 100);
    };
    for (UINT key : {VK_F2, VK_F3, VK_F4, VK_F6}) {
        page(key);
        EXPECT_EQ(ClippedLabels(tradeArea), std::vector<std::string>()) << "page of F" << key - VK_F1 + 1;
        Grab(tradeArea, "terminal-page-f" + std::to_string(key - VK_F1 + 1) + ".png");
    }
    page(VK_F1);
    ticketsShown("back on the trade page");

    std::vector<std::string> menus;
    for (const TitleMenuItem* item : entries())
        menus.push_back(item->m_text);
    for (const char* menu : {"自选", "行情", "交易", "系统"})
        EXPECT_NE(std::find(menus.begin(), menus.end(), menu), menus.end()) << menu;
    const QImage titleImage = Grab(title, "terminal-title-bar.png");
    EXPECT_GT(Inked(titleImage, titleImage.rect()), 200);

    const QImage quoteImage = Grab(quoteArea, "terminal-quote-area.png");
    EXPECT_GT(Inked(quoteImage, quoteImage.rect()), 2000);
    EXPECT_GE(priced(), 3);

    EXPECT_FALSE(status->GetConnectBar()->GetText().empty());
    const QImage statusImage = Grab(status, "terminal-status-bar.png");
    RECT clock;
    status->GetNoticeBar()->GetWindowRect(&clock);
    status->ScreenToClient(&clock);
    EXPECT_GT(Inked(statusImage, QRect(clock.left, clock.top, clock.right - clock.left, clock.bottom - clock.top)),
              20) << "the clock";
    RECT connect;
    status->GetConnectBar()->GetWindowRect(&connect);
    status->ScreenToClient(&connect);
    EXPECT_GT(Inked(statusImage,
                    QRect(connect.left, connect.top, connect.right - connect.left, connect.bottom - connect.top)),
              20) << "the connection";

    const QImage tradeImage = Grab(tradeArea, "terminal-trade-area.png");
    EXPECT_GT(Inked(tradeImage, QRect(0, 0, tradeImage.width(), CTradeToolbar::kHeight)), 50) << "the toolbar";
    EXPECT_GT(Inked(tradeImage, QRect(0, CTradeToolbar::kHeight, tradeImage.width(),
                                      tradeImage.height() - CTradeToolbar::kHeight)), 500) << "the account view";

    // The quick ticket keeps its contract and prices while F12 hides and
    // shows the trade area, and whatever the trader clicks in the quote list
    // meanwhile: here the contract's own row among its market's.
    CWnd* picker = Descendant(tradeArea->GetCurrentView(), [](CWnd* w) {
        return w->GetDlgCtrlID() == kTicketPicker && ::IsWindowVisible(w->GetSafeHwnd());
    });
    ASSERT_NE(picker, nullptr);
    CWnd* ticket = picker->GetParent();
    ASSERT_TRUE(Run([&] { return picker->SendMessage(CB_GETCOUNT) > 0; }));
    int hsi = -1;
    for (int i = 0; hsi < 0 && i < int(picker->SendMessage(CB_GETCOUNT)); ++i) {
        std::string item(size_t(picker->SendMessage(CB_GETLBTEXTLEN, WPARAM(i))), '\0');
        picker->SendMessage(CB_GETLBTEXT, WPARAM(i), LPARAM(item.data()));
        if (item.rfind("HSI", 0) == 0)
            hsi = i;
    }
    ASSERT_GE(hsi, 0);
    CTestHooks::ChooseItem(picker, hsi);
    const std::string contract = CTestHooks::GetText(picker);
    ASSERT_EQ(contract.size(), 7u) << contract;
    // A button reads its side and, below, its price.
    auto price = [&](UINT id) {
        const std::string text = CTestHooks::GetText(ticket->GetDlgItem(int(id)));
        const size_t line = text.find('\n');
        return line == std::string::npos ? std::string() : text.substr(line + 1);
    };
    auto ticketPriced = [&] { return std::atof(price(kTicketBuy).c_str()) > 0 && std::atof(price(kTicketSell).c_str()) > 0; };
    ASSERT_TRUE(Run(ticketPriced)) << price(kTicketBuy);
    // F12 in the quote area, which shows the contract's chart: the trade
    // area goes; Esc back to the list, the contract's market, a click on
    // its row; F12 again.
    quoteArea->GetCurrentWindow()->SetFocus();
    CTestHooks::TypeKey(VK_F12);
    ASSERT_TRUE(Run([&] { return !tradeArea->IsWindowVisible(); }));
    CTestHooks::TypeKey(VK_ESCAPE);
    auto* list = dynamic_cast<CQuoteListView*>(quoteArea->GetCurrentWindow());
    ASSERT_NE(list, nullptr);
    CCommand market("选择", CCmdVal(std::string("港交所期货")), "");
    list->SendMessage(WM_VIEW_COMMAND, WPARAM(quoteArea), LPARAM(&market));
    const std::string quoteCode = contract.substr(0, 3) + contract.substr(5);
    const std::vector<CStock>& rows = list->GetStocks();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CStock& s) { return s.GetCode() == quoteCode; });
    ASSERT_NE(row, rows.end()) << quoteCode;
    CRect listRect;
    list->GetClientRect(&listRect);
    int y = 0;
    while (y < listRect.bottom && list->RowAt(CPoint(1, y)) != int(row - rows.begin()))
        ++y;
    ASSERT_LT(y, listRect.bottom);
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, y));
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, y));
    list->SetFocus();
    CTestHooks::TypeKey(VK_F12);
    ASSERT_TRUE(Run([&] { return tradeArea->IsWindowVisible(); }));
    Run([&] { return false; }, 300);
    Grab(tradeArea, "terminal-ticket-after-f12.png");
    EXPECT_EQ(CTestHooks::GetText(picker), contract);
    EXPECT_TRUE(ticketPriced()) << price(kTicketBuy) << " / " << price(kTicketSell);
    EXPECT_EQ(ClippedLabels(ticket), std::vector<std::string>());

    // 系统/退出 closes the frame; shut-down then runs to its end.
    CCommand quit("退出", CCmdVal(), "系统");
    frame->SendMessage(WM_VIEW_COMMAND, WPARAM(title), LPARAM(&quit));
    EXPECT_TRUE(Run([&] { return !::IsWindow(frameWindow); }));
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    EXPECT_TRUE(core::MessageQueue::Instance().QuitPending());
    core::MessageQueue::Instance().Clear();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A Hong Kong securities account logged in through the login dialog: 00700
// typed into the buy page's code box fills the entry from the quote panel.
// Typed again after 清空, with the chart showing it already, the box
// completes the code to its name ("00700 腾讯控股") and Return picks it once
// more: the entry takes the panel's quote again at once, with no quote
// pushed meanwhile. (Only an X server completes the code; offscreen the
// second round is one pick.)
TEST_F(TerminalScreenTest, HongKongEntryIsFilledAgainWhenReturnPicksItsCodeOnceMore)
{
    TamselApp app;
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.GetMainWnd());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Run([] { return CStock('H', "00700").IsAvailable(); }));
    auto* tradeArea = dynamic_cast<CTradeMainView*>(frame->GetTradeView());
    ASSERT_NE(tradeArea, nullptr);
    bool loggedIn = false;
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) {
        CWnd* types = CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_TYPE);
        CTestHooks::ChooseItem(types, 3);
        EXPECT_EQ(CTestHooks::GetText(types), "证券账户");
        CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_ACCOUNT), "H20001");
        CTestHooks::SetText(CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_PASSWORD), "hkcash1");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        CWnd* state = CTestHooks::FindControl(&dialog, CTradeLoginDlg::IDC_STATE);
        loggedIn = Run([&] { return CTestHooks::GetText(state) == "登入成功"; });
    });
    frame->GetQuoteView()->GetCurrentWindow()->SetFocus();
    CTestHooks::TypeKey(VK_F12);
    ASSERT_TRUE(Run([&] { return loggedIn; }));
    ASSERT_TRUE(Run([&] { return tradeArea->GetAccountViews().size() == 1 && tradeArea->IsWindowVisible(); }));
    CWnd* view = tradeArea->GetCurrentView();
    ASSERT_NE(view, nullptr);
    // The entry's fields by their ids (the buy page's, template 3015).
    enum : UINT { kCode = 3031, kPrice = 3032, kStep = 3034, kMax = 3037, kUnit = 3041, kClear = 3011 };
    auto field = [&](UINT id) {
        return Descendant(view, [id](CWnd* w) { return UINT(w->GetDlgCtrlID()) == id && ::IsWindowVisible(w->GetSafeHwnd()); });
    };
    for (UINT id : {kCode, kPrice, kStep, kMax, kUnit, kClear})
        ASSERT_NE(field(id), nullptr) << id;
    auto shown = [&] {
        return std::vector<std::string>{CTestHooks::GetText(field(kPrice)), CTestHooks::GetText(field(kStep)),
                                        CTestHooks::GetText(field(kUnit))};
    };
    auto filled = [&] {
        const std::vector<std::string> now = shown();
        return std::none_of(now.begin(), now.end(), [](const std::string& t) { return t.empty(); })
            && !CTestHooks::GetText(field(kMax)).empty();
    };

    field(kCode)->SetFocus();
    CTestHooks::TypeText("00700");
    ASSERT_TRUE(Run(filled));

    CTestHooks::Click(field(kClear));
    EXPECT_EQ(shown(), (std::vector<std::string>{"", "", ""}));
    field(kCode)->SetFocus();
    // A key at a time, as typed; the quotes stand still from here on.
    for (const char* key : {"0", "0", "7", "0", "0"}) {
        CTestHooks::TypeText(key);
        CTestHooks::Pump(50);
    }
    ASSERT_TRUE(PumpUntil(filled, 5000));
    const std::vector<std::string> before = shown();
    CTestHooks::TypeKey(VK_RETURN);
    CTestHooks::Pump(100);
    EXPECT_EQ(CTestHooks::GetText(field(kCode)), "00700");
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(PumpUntil(filled, 5000)) << CTestHooks::GetText(field(kMax));
    Grab(tradeArea, "terminal-hk-entry.png");
    EXPECT_EQ(ClippedLabels(field(kCode)->GetParent()), std::vector<std::string>()) << "the order entry";

    CCommand quit("退出", CCmdVal(), "系统");
    frame->SendMessage(WM_VIEW_COMMAND, WPARAM(frame->GetTitleView()), LPARAM(&quit));
    EXPECT_TRUE(Run([&] { return app.GetMainWnd() == nullptr; }));
    EXPECT_TRUE(core::MessageQueue::Instance().QuitPending());
    core::MessageQueue::Instance().Clear();
    EXPECT_EQ(app.ExitInstance(), 0);
}
