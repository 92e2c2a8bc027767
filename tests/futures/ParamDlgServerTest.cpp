// The trade parameters dialog against the test trade server: what is set
// through it is there again when it is opened the next time.

#include "tests/futures/FuturesServerFixture.h"
#include "tests/futures/ParamFixture.h"

#include "engine/EmbeddedResources.h"
#include "platform/qt/ListCtrl.h"
#include "platform/qt/TabCtrl.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "trade/futures/ParamDlg.h"

#include <gtest/gtest.h>

using namespace futures;

namespace {

// The contracts and the quote markets are both generated for this one date, so the book and the
// quote server describe the same trading day.
constexpr int32_t kTradeDate = 20261217;

// Joins a futures book on the test server with local quote and block stores, so the real dialog
// can load and save settings over the connection. Configure fills the server side and SetUp fills
// the client side. Run then opens a fresh CParamDlg each time, so a later run cannot read values
// left in an earlier dialog object.
class ParamDlgServerTest : public FuturesServerFixture {
protected:
    // The sample account F80002 in the server's futures book, which keeps its settings.
    void Configure() override
    {
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        // The book gets its prices through this callback, which looks them up in `quotes` by
        // market and code. It captures `this`, so the fixture has to be alive whenever the book
        // asks for a price.
        auto book = std::make_unique<peers::FuturesBook>(
            contracts, [this](const peers::FuturesContract& c, peers::PeerQuote& q) {
                return quotes.ReadQuote(c.market, c.Code(), q);
            });
        // The accounts have to be added before the move below, because `book` is null afterwards
        // and the server owns it.
        AddSampleAccounts(*book, "F80002");
        server.AddBook(std::move(book));
    }
    void SetUp() override
    {
        FuturesServerFixture::SetUp();
        CTestHooks::Reset();
        const std::string data = home.File("data") + "/";
        const std::string config = home.File("config") + "/";
        const EmbeddedResource* pinyin = FindEmbeddedResource("py.dat");
        ASSERT_NE(pinyin, nullptr);
        // The stream is a temporary, so py.dat is flushed and closed at the end of this statement,
        // before the stores are pointed at the config folder. Binary mode keeps the bytes free of
        // newline translation.
        std::ofstream(config + "py.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(pinyin->data), std::streamsize(pinyin->size));
        // The stores are singletons that outlive a single test, so their old contents are dropped
        // before they get this test's folders.
        CQuoteStore::GetInstance().Release();
        CQuoteStore::GetInstance().SetFolders(data, config);
        CBlockStore::GetInstance().Reset();
        CBlockStore::GetInstance().SetFolders(data, config);
        BuildFuturesMarket(data);
    }
    void TearDown() override
    {
        // The stores are emptied before the base fixture is torn down, the reverse of the order in
        // SetUp.
        CBlockStore::GetInstance().Reset();
        CQuoteStore::GetInstance().Release();
        CTestHooks::Reset();
        FuturesServerFixture::TearDown();
    }

    // DoModal does not return until the dialog ends, so `act` has to be queued beforehand.
    // IDCANCEL is the result when `act` has not closed the dialog itself, so a test expecting IDOK
    // proves that "确定" closed it. A failed ASSERT inside `act` leaves only the lambda.
    INT_PTR Run(const std::function<void(CParamDlg&)>& act)
    {
        CParamDlg dialog(nullptr, TFlavour::Futures());
        dialog.m_account = futuresAccount;
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog&) { act(dialog); });
        return dialog.DoModal();
    }
    static void Select(CParamDlg& d, int index)
    {
        // SetCurSel changes the selection without sending TCN_SELCHANGE, so the notification a
        // user's click would cause is built and sent by hand.
        auto* tab = static_cast<CTabCtrl*>(CTestHooks::FindControl(&d, IDC_PARAM_TAB));
        tab->SetCurSel(index);
        NMHDR header;
        header.hwndFrom = tab->GetSafeHwnd();
        header.idFrom = IDC_PARAM_TAB;
        header.code = TCN_SELCHANGE;
        d.SendMessage(WM_NOTIFY, IDC_PARAM_TAB, reinterpret_cast<LPARAM>(&header));
    }
    static CWnd* Item(CWnd* w, UINT id) { return CTestHooks::FindControl(w, id); }
    static std::string Text(CWnd* w, UINT id) { return CTestHooks::GetText(Item(w, id)); }
    static CListCtrl* List(CWnd* w, UINT id) { return static_cast<CListCtrl*>(Item(w, id)); }
    static std::string Row(CListCtrl* list, int row)
    {
        // Joins the cells with "|" and puts none before the first, so four columns read like
        // "HSI|恒指|3|-1".
        std::string text;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            text += (c ? "|" : "") + list->GetItemText(row, c);
        return text;
    }
    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;

    // Presses "确定" and waits until the dialog's timer saw the answer.
    void Confirm(CParamDlg& d, CParamTab* page)
    {
        CTestHooks::Click(Item(&d, IDC_PARAM_OK));
        ASSERT_TRUE(RunUntil([&] { return page->IsCommitAnswered(); }));
        EXPECT_TRUE(page->IsCommitSucceeded());
        // The page knowing its answer is not enough: the button comes back only when the dialog's
        // timer next looks at the page, hence this second wait.
        ASSERT_TRUE(RunUntil([&] { return Item(&d, IDC_PARAM_OK)->IsWindowEnabled() != FALSE; }));
    }
};

} // namespace

// Three runs each change one tab and confirm it; the fourth changes nothing and only reads back.
TEST_F(ParamDlgServerTest, SettingsMadeInTheDialogShowAgainWhenItIsReopened)
{
    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 1);
                  CParamTab* page = d.GetPage(1);
                  // The field stays empty until the server's settings arrive. Typing earlier would
                  // risk having the values overwritten by the load.
                  ASSERT_TRUE(RunUntil([&] { return !Text(page, IDC_LOSS_COUNT).empty(); }));
                  CTestHooks::SetText(Item(page, IDC_LOSS_COUNT), "4");
                  CTestHooks::SetText(Item(page, IDC_PROFIT_COUNT), "6");
                  CTestHooks::ChooseItem(Item(page, IDC_LOSS_BASIS), 1);
                  CTestHooks::ChooseItem(Item(page, IDC_LOSS_ORDER), 4);
                  Confirm(d, page);
                  EXPECT_NE(LastReceived().find("SetLoss\n\n"), std::string::npos);
                  // The typed 4 and 6 become loss1 and loss2, and the chosen list indexes 1 and 4
                  // become price1 and order1. price2 and order2 were not touched and go out as 0
                  // and 3. The tabs are part of the expected text.
                  EXPECT_NE(LastReceived().find(",\"type\":1,\t\t\t\"loss1\":4,\"price1\":1,\"order1\":4,"
                                                "\"loss2\":6,\"price2\":0,\"order2\":3}"),
                            std::string::npos)
                      << LastReceived();
              }),
              IDOK);

    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 3);
                  CParamTab* page = d.GetPage(3);
                  CListCtrl* list = List(page, IDC_OVER_LIST);
                  ASSERT_TRUE(RunUntil([&] { return list->GetItemCount() > 0; }));
                  CTestHooks::PickCell(list, 0);
                  // A delta of -1 raises the value by one, so two notices take the buy side from 1
                  // to 3, the loss1 expected below.
                  for (int i = 0; i < 2; ++i) {
                      NMUPDOWN up;
                      up.hdr.idFrom = IDC_OVER_BUY_SPIN;
                      up.hdr.code = UDN_DELTAPOS;
                      up.iDelta = -1;
                      page->SendMessage(WM_NOTIFY, IDC_OVER_BUY_SPIN, reinterpret_cast<LPARAM>(&up));
                  }
                  Confirm(d, page);
                  EXPECT_NE(LastReceived().find("\"price\":[{\"commodity\":\"HSI\",\"loss1\":3,\"loss2\":-1}]"),
                            std::string::npos)
                      << LastReceived();
              }),
              IDOK);

    EXPECT_EQ(Run([&](CParamDlg& d) {
                  Select(d, 2);
                  CParamTab* page = d.GetPage(2);
                  CListCtrl* list = List(page, IDC_AUTO_LIST);
                  ASSERT_TRUE(RunUntil([&] { return list->GetItemCount() > 0; }));
                  // The row has to be picked before typing, since the three fields apply to the
                  // picked row. Row 1 is the sell side of HSI.
                  CTestHooks::PickCell(list, 1);
                  CTestHooks::SetText(Item(page, IDC_AUTO_LOSS), "7");
                  CTestHooks::SetText(Item(page, IDC_AUTO_PROFIT), "9");
                  CTestHooks::SetText(Item(page, IDC_AUTO_FLOAT), "2");
                  Confirm(d, page);
              }),
              IDOK);

    // Opened again: every page shows what the server now keeps.
    Run([&](CParamDlg& d) {
        // No tab is selected here: the pages load when the dialog opens, so hidden ones can be
        // read too.
        CParamTab* stop = d.GetPage(1);
        CListCtrl* over = List(d.GetPage(3), IDC_OVER_LIST);
        CListCtrl* autoList = List(d.GetPage(2), IDC_AUTO_LIST);
        // Three separate requests fill these pages, so one condition waits for all of them,
        // whatever order the answers come in.
        ASSERT_TRUE(RunUntil([&] {
            return !Text(stop, IDC_LOSS_COUNT).empty() && over->GetItemCount() > 0 && autoList->GetItemCount() > 0;
        }));
        EXPECT_EQ(Text(stop, IDC_LOSS_COUNT), "4");
        EXPECT_EQ(Text(stop, IDC_PROFIT_COUNT), "6");
        EXPECT_EQ(Text(stop, IDC_LOSS_BASIS), "买卖价");
        EXPECT_EQ(Text(stop, IDC_LOSS_ORDER), "止损价");
        EXPECT_EQ(Row(over, 0), "HSI|恒指|3|-1");
        // MHI was never spun and still shows 1 and -1, so saving HSI left the other row alone.
        EXPECT_EQ(Row(over, 1), "MHI|小恒指|1|-1");
        EXPECT_EQ(Row(autoList, 1), "HSI|恒指|卖|7|9|2");
        // The buy side keeps its zeros, which shows that the values typed for the sell side were
        // stored per side.
        EXPECT_EQ(Row(autoList, 0), "HSI|恒指|买|0|0|0");
    });
}
