// Pictures of the trade parameters dialog, one per tab, for a person to look
// at. Run by the "screens" label, which names the folder in
// ORVEL_SCREENS_DIR; skipped otherwise.

#include "tests/futures/ParamFixture.h"

#include "platform/qt/ListCtrl.h"
#include "platform/qt/TabCtrl.h"
#include "trade/futures/AutoStopLossSetRequest.h"
#include "trade/futures/OverpricedSetRequest.h"
#include "trade/futures/ParamDlg.h"
#include "trade/futures/StopLossSetRequest.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

using namespace futures;

namespace {

// A grab that is not one flat colour.
bool ShowsSomething(const std::string& path)
{
    // The image is read back from the saved file, so a picture that was never written or can't be
    // decoded gives a null image and fails here.
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return false;
    // Every third pixel in both directions is sampled, which is enough to judge a whole dialog. A
    // background with a single text colour gives two colours and still fails, because at least
    // three are needed.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return colours.size() > 2;
}

} // namespace

TEST_F(ParamFixture, ParamScreens)
{
    // An unset variable and an empty one both skip the test, so an ordinary run neither writes
    // files nor opens the dialog.
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "pictures only for the screens label";
    const std::string dir = std::string(folder) + "/";
    BuildMarket();
    // The list holds addresses, so both flavours go through the same steps without being copied.
    for (const TFlavour* flavour : {&TFlavour::Futures(), &TFlavour::Cfd()}) {
        CParamDlg dialog(nullptr, *flavour);
        dialog.m_account = account;
        // The answer is queued before DoModal because that call blocks. The callback works on the
        // open dialog, and IDCANCEL then closes it. Capturing by reference holds, since DoModal
        // runs in the same pass of the loop.
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) {
            server.Answer(server.Find<CStopLossSetRequest>("0"),
                          FakeFuturesServer::Ok("{\"loss1\":\"2\",\"price1\":\"1\",\"order1\":\"3\","
                                                "\"loss2\":\"3\",\"price2\":\"0\",\"order2\":\"4\"}"));
            server.Answer(server.Find<COverpricedSetRequest>("0"),
                          FakeFuturesServer::Ok("{\"price_type\":\"1\",\"list\":[{\"commodity\":\"CL\","
                                                "\"loss1\":\"2\",\"loss2\":\"-3\"}]}"));
            server.Answer(server.Find<CAutoStopLossSetRequest>("0"),
                          FakeFuturesServer::Ok("{\"list\":[{\"commodity\":\"CL\",\"side\":\"B\",\"loss1\":\"10\","
                                                "\"loss2\":\"20\",\"loss3\":\"5\"}]}"));
            auto* tab = static_cast<CTabCtrl*>(CTestHooks::FindControl(&dialog, IDC_PARAM_TAB));
            for (int i = 0; i < tab->GetItemCount(); ++i) {
                tab->SetCurSel(i);
                // Setting the selection of a tab control sends no notification, so TCN_SELCHANGE
                // is sent by hand to make the dialog turn the page.
                NMHDR header;
                header.hwndFrom = tab->GetSafeHwnd();
                header.idFrom = IDC_PARAM_TAB;
                header.code = TCN_SELCHANGE;
                dialog.SendMessage(WM_NOTIFY, IDC_PARAM_TAB, reinterpret_cast<LPARAM>(&header));
                CWnd* page = dialog.GetPage(i);
                // The stop-loss tab answers its new reading.
                if (auto* load = server.Find<CStopLossSetRequest>("0"))
                    server.Answer(load, FakeFuturesServer::Ok("{\"loss1\":\"2\",\"price1\":\"1\",\"order1\":\"3\","
                                                              "\"loss2\":\"3\",\"price2\":\"0\",\"order2\":\"4\"}"));
                // These lookups are conditional because not every page turn leaves a reading of
                // this kind open.
                if (auto* r = server.Find<COverpricedSetRequest>("0"))
                    server.Answer(r, FakeFuturesServer::Ok("{\"price_type\":\"1\",\"list\":[{\"commodity\":"
                                                               "\"CL\",\"loss1\":\"2\",\"loss2\":\"-3\"}]}"));
                if (auto* r = server.Find<CAutoStopLossSetRequest>("0"))
                    server.Answer(r, FakeFuturesServer::Ok("{\"list\":[{\"commodity\":\"CL\",\"side\":\"B\","
                                                           "\"loss1\":\"10\",\"loss2\":\"20\",\"loss3\":\"5\"}]}"));
                // The group of three commodities, one row chosen.
                if (i >= 2) {
                    // Page 2 is the automatic stop-loss tab and page 3 the overprice tab. Item 1
                    // is CME能源 with CL, NG and QM, and row 0 is a CL row, so the edit fields are
                    // filled in the picture.
                    CTestHooks::PickItem(CTestHooks::FindControl(page, i == 2 ? IDC_AUTO_GROUPS : IDC_OVER_GROUPS), 1);
                    CTestHooks::PickCell(CTestHooks::FindControl(page, i == 2 ? IDC_AUTO_LIST : IDC_OVER_LIST), 0);
                }
                const std::string path = dir + "param-" + flavour->moduleName + "-" + std::to_string(i) + ".png";
                // A failed ASSERT only leaves this callback: the remaining tabs of this flavour
                // are dropped, but the outer loop still goes on to the next flavour.
                ASSERT_TRUE(CTestHooks::Grab(&dialog, path));
                EXPECT_TRUE(ShowsSomething(path)) << path;
            }
        });
        dialog.DoModal();
    }
}
