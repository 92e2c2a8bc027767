// The buy, change-order and buy page again through Engine against the test
// trade and quote servers: a fill, a change and a cancel by double-click,
// each seen in the lists.

#include "tests/hkstock/HkViewFixture.h"

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/ConfigStore.h"
#include "engine/QuoteServer.h"
#include "engine/QuoteStore.h"
#include "engine/ServerSetting.h"
#include "engine/StockNowRequestEx.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/TestQuoteServer.h"
#include "trade/hkstock/EntrustRequest.h"
#include "trade/hkstock/JyStockBuyWnd.h"
#include "trade/hkstock/JyStockChgOrderWnd.h"

#include <memory>

using namespace sablon;
using W = CJyStockOrderWnd;
using L = CJyStockListPage;
using Lines = std::vector<std::string>;

namespace {

constexpr int32_t kTradeDate = 20261217;
const CStock kTencent('H', "00700");
const CStock kHsbc('H', "00005");

class HkOrderE2E : public HkViewFixture {
protected:
    void SetUp() override
    {
        HkViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        CAlterRequestProcessor::GetInstance();
        CConfigStore::GetInstance().CancelAllRequest();
        // Hong Kong: 00700 at 400, the book a step of 0.2 either side.
        peers::PeerMarket hk = peers::TestQuoteServer::SampleMarkets(kTradeDate)[0];
        peers::PeerSecurity tencent = hk.securities[1];
        tencent.code = "00700";
        tencent.name = "腾讯控股";
        tencent.precision = 3;
        tencent.lotSize = 100;
        peers::PeerQuote& q = tencent.quote;
        q.prevClose = q.open = q.high = q.low = q.last = 400.0f;
        for (size_t i = 0; i < q.bidPrice.size(); ++i) {
            q.bidPrice[i] = 399.8f - 0.2f * float(i);
            q.askPrice[i] = 400.2f + 0.2f * float(i);
        }
        // 00005 at 62.5, another security of the quote list.
        peers::PeerSecurity hsbc = tencent;
        hsbc.code = "00005";
        hsbc.name = "汇丰控股";
        hsbc.lotSize = 400;
        for (size_t i = 0; i < q.bidPrice.size(); ++i) {
            hsbc.quote.bidPrice[i] = 62.45f - 0.05f * float(i);
            hsbc.quote.askPrice[i] = 62.55f + 0.05f * float(i);
        }
        hsbc.quote.prevClose = hsbc.quote.open = hsbc.quote.high = hsbc.quote.low = hsbc.quote.last = 62.5f;
        hk.id = 'H';
        hk.name = "港股";
        hk.securities = {tencent, hsbc};
        peer.AddMarket(hk);
        ASSERT_TRUE(peer.Start());
        quotes["hk/00700"] = {399.8f, 400.2f, 400.0f};
        quotes["hk/00005"] = {62.45f, 62.55f, 62.5f};
        quote = std::make_unique<CQuoteServer>();
        quote->Connect(CServerSite("site", "127.0.0.1", peer.Port(), false));
        ASSERT_TRUE(Pump([&] {
            return quote->m_state == CServerState::eConnected && kTencent.IsAvailable() && kHsbc.IsAvailable();
        }));
    }
    void TearDown() override
    {
        if (view) {
            view->DestroyWindow();
            delete view;
            view = nullptr;
        }
        quote.reset();
        HkViewFixture::TearDown();
        for (const std::string& error : peer.Errors())
            ADD_FAILURE() << error;
    }
    // Runs the loops and the quote tick until the condition holds.
    bool Pump(const std::function<bool()>& done)
    {
        return RunUntil([&] {
            if (quote)
                quote->OnTimer();
            return done();
        });
    }
    // A list's rows once its query is answered: the columns given, "|"-joined.
    std::vector<std::string> Rows(L& list, const std::vector<int>& columns)
    {
        EXPECT_TRUE(Pump([&] { return list.StatusText() != L::kQuerying; }));
        std::vector<std::string> rows;
        for (int r = 0; r < list.List().GetItemCount(); ++r) {
            std::string row;
            for (int c : columns)
                row += (row.empty() ? "" : "|") + list.List().GetItemText(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    // The quote list's subscription to the securities: the market database
    // keeps their prices from then on.
    void ListQuotes()
    {
        auto* request = new QuoteRequest::CStockNowRequestEx;
        request->m_stocks = {kTencent, kHsbc};
        quoteList.CommitRequest(request);
        ASSERT_TRUE(Pump([&] { return kTencent.SellPrice(0) > 0 && kHsbc.SellPrice(0) > 0; }));
    }
    // Books a resting buy of 00700 at 390 for 300 before the view starts; its id.
    std::string RestingBuy() { return PlaceLimitBuy(kTencent, 390, 300); }
    // Waits for a re-read of the list after `before` and its answer.
    bool Reread(L& list, int before)
    {
        return Pump([&] { return list.LastQueryId() != before && list.StatusText() != L::kQuerying; });
    }

    peers::TestQuoteServer peer;
    std::unique_ptr<CQuoteServer> quote;
    CRequestDelegate quoteList;
};

} // namespace

TEST_F(HkOrderE2E, BuyChangeAndCancelThroughThePages)
{
    // A resting buy booked before the view starts.
    const std::string restingId = RestingBuy();
    ASSERT_FALSE(restingId.empty());

    // The buy page: its lists fill.
    MakeView(cash);
    auto* buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    const std::vector<int> orderColumns = {L::eColCode, L::eColPrice, L::eColQty, L::eColFilled, L::eColOutstanding,
                                           L::eColOrderId};
    EXPECT_EQ(Rows(buy->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|390.000|300|0|300|" + restingId}));
    EXPECT_TRUE(Rows(buy->DealsList(), orderColumns).empty());

    // 00700 picked while the quote list shows its prices: the quote panel
    // follows it and its first answer, inside the subscription, fills the
    // buy price from the ask and the unit from the lot at once; the maximum
    // comes from MaxQty.
    ListQuotes();
    W& entry = buy->Entry();
    entry.Picker().SetCurSelStock(kTencent);
    EXPECT_EQ(entry.Text(W::IDC_PRICE), "400.200");
    EXPECT_EQ(entry.Text(W::IDC_UNIT), "100");
    ASSERT_TRUE(Pump([&] { return entry.Text(W::IDC_MAX) != ""; }));

    // A crossing buy: confirmed, filled at the ask, "委托结果"; both lists
    // show it after their re-read.
    CTestHooks::SetText(CTestHooks::FindControl(&entry, W::IDC_QTY), "200");
    CTestHooks::Reset();
    CTestHooks::QueueModalAnswer(IDOK);
    int orders = buy->OrdersList().LastQueryId(), deals = buy->DealsList().LastQueryId();
    CTestHooks::Click(CTestHooks::FindControl(&entry, W::IDC_SEND));
    ASSERT_TRUE(Pump([&] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes().back().caption, "委托结果");
    ASSERT_TRUE(Reread(buy->OrdersList(), orders));
    ASSERT_TRUE(Reread(buy->DealsList(), deals));
    const std::string filled = "00700|400.200|200|200|0|H10002";
    EXPECT_EQ(Rows(buy->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|390.000|300|0|300|" + restingId, filled}));
    EXPECT_EQ(Rows(buy->DealsList(), orderColumns), std::vector<std::string>{filled});

    // The change-order page lists the resting order alone; a double-click
    // loads it, the quote fills its price and quantity, and the change goes
    // out as OrderModify and shows in the list.
    FromParent("x", "改单", cash);
    auto* change = dynamic_cast<CJyStockChgOrderWnd*>(view->GetCurrentPage());
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(Rows(change->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|390.000|300|0|300|" + restingId}));
    CTestHooks::DoubleClickCell(&change->OrdersList().List(), 0);
    W& changer = change->Entry();
    EXPECT_EQ(changer.Loaded().id, restingId);
    ASSERT_TRUE(Pump([&] {
        peer.UpdateQuote('H', "00700", [](peers::PeerQuote& q) { q.volume += 1; });
        peer.PushChanged();
        return changer.Text(W::IDC_QTY) != "" && changer.Text(W::IDC_MAX) != "";
    }));
    EXPECT_EQ(changer.Text(W::IDC_PRICE), "390.000");
    EXPECT_EQ(changer.Text(W::IDC_QTY), "300");
    CTestHooks::SetText(CTestHooks::FindControl(&changer, W::IDC_PRICE), "391.000");
    CTestHooks::SetText(CTestHooks::FindControl(&changer, W::IDC_QTY), "400");
    CTestHooks::Reset();
    CTestHooks::QueueModalAnswer(IDOK);
    orders = change->OrdersList().LastQueryId();
    const size_t before = ReceivedCount();
    CTestHooks::Click(CTestHooks::FindControl(&changer, W::IDC_SEND));
    ASSERT_TRUE(Reread(change->OrdersList(), orders));
    EXPECT_NE(server.ReceivedOf(peers::TestTradeServer::Kind::Request)[before].raw.find("DXR/OrderModify"),
              std::string::npos);
    EXPECT_EQ(Rows(change->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|391.000|400|0|400|" + restingId}));
    EXPECT_EQ(changer.m_mode, W::eChange);

    // Back on the buy page, a double-click on the changed order cancels it
    // after OK; the list reads again and shows nothing outstanding.
    FromParent("x", "买入", cash);
    buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(Rows(buy->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|391.000|400|0|400|" + restingId, filled}));
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    orders = buy->OrdersList().LastQueryId();
    CTestHooks::DoubleClickCell(&buy->OrdersList().List(), 0);
    ASSERT_TRUE(Reread(buy->OrdersList(), orders));
    EXPECT_EQ(Rows(buy->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|391.000|400|0|0|" + restingId, filled}));
    EXPECT_EQ(Rows(buy->DealsList(), orderColumns), std::vector<std::string>{filled});
}

TEST_F(HkOrderE2E, AChangeAfterAClickOnAnotherSecurityInTheQuoteListKeepsItsSecurity)
{
    const std::string restingId = RestingBuy();
    ASSERT_FALSE(restingId.empty());
    ListQuotes();
    MakeView(cash);
    FromParent("x", "改单", cash);
    auto* change = dynamic_cast<CJyStockChgOrderWnd*>(view->GetCurrentPage());
    ASSERT_NE(change, nullptr);
    const std::vector<int> orderColumns = {L::eColCode, L::eColPrice, L::eColQty, L::eColOutstanding, L::eColOrderId};
    ASSERT_EQ(Rows(change->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|390.000|300|300|" + restingId}));
    CTestHooks::DoubleClickCell(&change->OrdersList().List(), 0);
    W& changer = change->Entry();
    ASSERT_EQ(changer.Loaded().id, restingId);
    ASSERT_TRUE(Pump([&] { return changer.Text(W::IDC_QTY) == "300" && changer.Text(W::IDC_MAX) != ""; }));

    // The user clicks 00005 in the quote list, and its quotes keep coming.
    CStock clicked = kHsbc;
    CAlterRequest::Notify("单击品种", &clicked);
    peer.UpdateQuote('H', "00005", [](peers::PeerQuote& q) { q.last = 62.6f; });
    peer.PushChanged();
    ASSERT_TRUE(Pump([&] { return kHsbc.NewPrice() > 62.55f; }));
    EXPECT_EQ(changer.GetCurrentStock().GetCode(), "00700");
    EXPECT_EQ(change->Panel().GetStock().GetCode(), "00700");

    // The change goes out for 00700 and the list shows it changed.
    CTestHooks::SetText(CTestHooks::FindControl(&changer, W::IDC_PRICE), "391.000");
    CTestHooks::SetText(CTestHooks::FindControl(&changer, W::IDC_QTY), "400");
    CTestHooks::Reset();
    CTestHooks::QueueMessageBoxAnswer(IDYES);
    CTestHooks::QueueModalAnswer(IDOK);
    const int orders = change->OrdersList().LastQueryId();
    const size_t before = ReceivedCount();
    CTestHooks::Click(CTestHooks::FindControl(&changer, W::IDC_SEND));
    ASSERT_TRUE(Reread(change->OrdersList(), orders));
    std::string modify;
    for (const auto& r : server.ReceivedOf(peers::TestTradeServer::Kind::Request))
        if (r.raw.find("DXR/OrderModify") != std::string::npos)
            modify = r.raw;
    ASSERT_FALSE(modify.empty());
    EXPECT_GT(server.ReceivedOf(peers::TestTradeServer::Kind::Request).size(), before);
    EXPECT_NE(modify.find("\"stock_code\":\"00700\""), std::string::npos) << modify;
    EXPECT_NE(modify.find("\"order_id\":\"" + restingId + "\""), std::string::npos) << modify;
    EXPECT_EQ(Rows(change->OrdersList(), orderColumns),
              (std::vector<std::string>{"00700|391.000|400|400|" + restingId}));
}

// 00700 typed into the code box is a pick that fills the entry from the
// quote panel. The box offers it again ("00700 腾讯控股": Return on the
// name the box completes the code to picks it once more), and that pick
// empties the entry for a new quote: with no quote pushed meanwhile, the
// panel's own quote fills the price, its step, the lot and the maximum
// again at once.
TEST_F(HkOrderE2E, ATypedCodePickedAgainFillsTheEntryFromThePanelsQuote)
{
    MakeView(cash);
    auto* buy = dynamic_cast<CJyStockBuyWnd*>(view->GetCurrentPage());
    ASSERT_NE(buy, nullptr);
    W& entry = buy->Entry();
    CWnd* code = CTestHooks::FindControl(&entry, W::IDC_CODE);
    code->SetFocus();
    CTestHooks::TypeText("00700");
    ASSERT_TRUE(Pump([&] { return entry.Text(W::IDC_MAX) != ""; }));
    const Lines filled = {entry.Text(W::IDC_PRICE), entry.Text(W::IDC_STEP), entry.Text(W::IDC_UNIT),
                          entry.Text(W::IDC_MAX)};
    EXPECT_EQ(filled, (Lines{"400.200", "0.200", "100", "2400"}));
    EXPECT_EQ(buy->Panel().GetStock().GetCode(), "00700");

    ASSERT_EQ(code->SendMessage(CB_GETCOUNT), 1);
    CTestHooks::ChooseItem(code, 0);
    EXPECT_EQ(entry.GetCurrentStock().GetCode(), "00700");
    EXPECT_EQ((Lines{entry.Text(W::IDC_PRICE), entry.Text(W::IDC_STEP), entry.Text(W::IDC_UNIT)}),
              (Lines{"400.200", "0.200", "100"}));
    ASSERT_TRUE(Pump([&] { return entry.Text(W::IDC_MAX) != ""; }));
    EXPECT_EQ(entry.Text(W::IDC_MAX), "2400");
}
