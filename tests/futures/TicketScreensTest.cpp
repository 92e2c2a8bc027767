// Pictures of the order container with each ticket, for a person to look
// at. Run by the "screens" label, which names the folder in
// ORVEL_SCREENS_DIR; skipped otherwise.

#include "tests/futures/TicketFixture.h"

#include "engine/AlterRequestProcessor.h"
#include "trade/futures/JyFuturesOrderWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace futures;

namespace {

// Tells a drawn picture from a blank one by counting distinct colours on every third pixel each
// way; a 600 by 380 image gives 200 x 127 = 25400 samples. Two colours or fewer count as blank,
// and a file that can't be loaded fails too.
bool ShowsSomething(const std::string& path)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return false;
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 2;
}

// SetCurSel moves the selection without sending TCN_SELCHANGE, so the notification is sent by
// hand; without it the container would not learn of the change.
void SelectTab(CJyFuturesOrderWnd& wnd, int index)
{
    wnd.Tab().SetCurSel(index);
    NMHDR header;
    header.hwndFrom = wnd.Tab().GetSafeHwnd();
    header.idFrom = UINT_PTR(wnd.Tab().GetDlgCtrlID());
    header.code = TCN_SELCHANGE;
    wnd.SendMessage(WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

} // namespace

TEST_F(TicketFixture, TicketScreens)
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    // An unset and an empty variable both skip the test, before any window is made.
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    const std::string dir = std::string(folder) + "/";
    CAlterRequestProcessor::GetInstance();
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        // The flavour goes in through the constructor, so the selected one stays as it was.
        // Control tries the futures id first and then the CFD one, which lets the same lookups
        // serve both passes.
        CJyFuturesOrderWnd wnd(*flavour);
        wnd.m_account = account;
        ASSERT_TRUE(wnd.CreateView(&sink));
        wnd.ShowWindow(SW_SHOW);
        wnd.StartUp();
        // Asserts that a contract list request is already pending, so the container must be
        // created and started first.
        AnswerContracts();
        for (CJyFuturesOrderTicket* ticket :
             {static_cast<CJyFuturesOrderTicket*>(&wnd.Quick()), static_cast<CJyFuturesOrderTicket*>(&wnd.Standard())})
            static_cast<CFutureComboEx*>(Control(ticket, IDC_TICKET_PICKER))->SetFutureCode("CL2001");
        Quote(103, "CL01", 3515, 3510, 3520);
        // This command makes the container ask for the quantities; the answer below needs that
        // pending request, since Pending gives null when there is none.
        CCommand maxQty("查询最大可开", CCmdVal(std::string("CL2001")), "");
        CCommand::SendTo(&wnd, &sink, &maxQty);
        server.Answer(Pending<CQueryMaxQtyRequest>(),
                      FakeFuturesServer::Ok("{\"open_buy_qty\":12,\"open_sell_qty\":10,\"buy_qty\":2,\"sell_qty\":0}"));
        const int tabs = wnd.Tab().GetItemCount();
        for (int i = 0; i < tabs; ++i) {
            SelectTab(wnd, i);
            // The tab index in the name keeps one tab's picture from overwriting another's.
            const std::string path = dir + "tickets-" + flavour->moduleName + "-" + std::to_string(i) + ".png";
            ASSERT_TRUE(CTestHooks::Grab(&wnd, path));
            EXPECT_TRUE(ShowsSomething(path)) << path;
        }
        // The quick ticket on CL2006 (three decimals) after the index
        // contract (none), before CL2006's first last price: its buttons
        // show its bid and ask in its own digits.
        SelectTab(wnd, 0);
        Quote(100, "HSI06", 25000, 24999, 25001);
        // Both prices are exact in a float, so three decimals print as 3600.250 and 3599.750 with
        // no rounding noise.
        Quote(103, "CL06", 0, 3599.75f, 3600.25f);
        auto* picker = static_cast<CFutureComboEx*>(Control(&wnd.Quick(), IDC_TICKET_PICKER));
        // HSI1906 goes first so that its zero decimals are in use when CL2006 is picked; digits
        // left over from it would cut 3600.250 to a whole number. True asks for the ask price,
        // false for the bid.
        picker->SetFutureCode("HSI1906");
        EXPECT_EQ(wnd.Quick().GetButtonPrice(true), "25001");
        picker->SetFutureCode("CL2006");
        EXPECT_EQ(wnd.Quick().GetButtonPrice(true), "3600.250");
        EXPECT_EQ(wnd.Quick().GetButtonPrice(false), "3599.750");
        const std::string after = dir + "tickets-" + flavour->moduleName + "-digits-after-index.png";
        ASSERT_TRUE(CTestHooks::Grab(&wnd, after));
        EXPECT_TRUE(ShowsSomething(after)) << after;
        // The click-trade ticket as it would look if shown.
        wnd.Quick().ShowWindow(SW_HIDE);
        wnd.Standard().ShowWindow(SW_HIDE);
        wnd.Click().ShowWindow(SW_SHOW);
        const std::string path = dir + "tickets-" + flavour->moduleName + "-click.png";
        ASSERT_TRUE(CTestHooks::Grab(&wnd, path));
        EXPECT_TRUE(ShowsSomething(path)) << path;
        // Destroys the window while its object still exists and before the next flavour creates
        // its own under the same sink.
        wnd.DestroyWindow();
    }
}
