// The settlement statement window against the test trade server's futures
// book: the day's deals and the position they leave, and a monthly statement.

#include "platform/core/Rect.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/TestHooks.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/peers/FuturesBook.h"
#include "tests/peers/FuturesContracts.h"
#include "tests/peers/TestQuoteServer.h"
#include "trade/futures/EntrustRequest.h"
#include "trade/futures/JyFuturesQueryBillWnd.h"
#include "trade/futures/QueryTemplates.h"

#include <ctime>

using namespace futures;

namespace {

constexpr int32_t kTradeDate = 20261217;

// The server's day (it keeps the system's clock): yyyymmdd.
std::string ServerDay()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

class QueryServerTest : public FuturesServerFixture {
protected:
    void Configure() override
    {
        contracts = peers::FuturesContracts::Sample(kTradeDate);
        for (const peers::PeerMarket& m : peers::FuturesContracts::Markets(contracts, kTradeDate))
            quotes.AddMarket(m);
        auto book = std::make_unique<peers::FuturesBook>(contracts, [this](const peers::FuturesContract& c,
                                                                           peers::PeerQuote& q) {
            return quotes.ReadQuote(c.market, c.Code(), q);
        });
        AddSampleAccounts(*book, "F80001");
        server.AddBook(std::move(book));
    }

    // A market order of the first contract; its errno.
    int Order(const char* side, const char* offset, int qty)
    {
        auto* order = new CEntrustRequest(TFlavour::Futures());
        order->m_account = futuresAccount;
        order->action = 0;
        order->contract_no = contracts.front().Code();
        order->order_mode = "0";
        order->order_type = "1";
        order->order_side = side;
        order->order_offset = offset;
        order->order_price = "0";
        order->order_qty = qty;
        return Commit(order) ? window.answers.back().errNo : -100;
    }

    std::vector<peers::FuturesContract> contracts;
    peers::TestQuoteServer quotes;
};

} // namespace

TEST_F(QueryServerTest, DailyStatementListsTheDaysDealsAndThePosition)
{
    ASSERT_EQ(Order("B", "O", 2), 0);
    ASSERT_EQ(Order("S", "C", 1), 0);

    CQueryTemplates::Register(TFlavour::Futures());
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 900, 600), nullptr, 0));
    const TFlavour::TQueryForm& form = TFlavour::Futures().query;
    CJyFuturesQueryBillWnd bill(TFlavour::Futures());
    bill.m_account = futuresAccount;
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(CDialogTemplates::FindModule("Halvane.dll"));
    ASSERT_TRUE(bill.Create(form.bill, &host));
    AfxSetResourceHandle(previous);

    // The window's clock a day on: its default, yesterday, is the server's day.
    scope.Loop().SetWallClock(int64_t(std::time(nullptr)) + 24 * 60 * 60);
    CWnd* text = CTestHooks::FindControl(&bill, form.text);
    auto statement = [&] { return CTestHooks::GetText(text); };
    CTestHooks::Click(CTestHooks::FindControl(&bill, form.query));
    ASSERT_TRUE(RunUntil([&] { return statement().find("制表日期") != std::string::npos; }));
    const std::string daily = statement();
    EXPECT_NE(daily.find("日  期: " + ServerDay() + "(日结)"), std::string::npos);
    const std::string listed = contracts.front().Listed();
    // Both deals, one of them a close; the one lot left.
    size_t deals = 0;
    for (size_t at = daily.find(listed); at != std::string::npos; at = daily.find(listed, at + 1))
        ++deals;
    EXPECT_EQ(deals, 2u + 1u + 2u) << daily; // deals, the close, the position and its summary
    EXPECT_NE(daily.find("|      买|      开|"), std::string::npos);
    EXPECT_NE(daily.find("|      卖|      平|"), std::string::npos);
    EXPECT_NE(daily.find("共    2 条|"), std::string::npos);
    EXPECT_NE(daily.find("|       1|"), std::string::npos); // one lot held in the summary

    // The month's statement, typed.
    CTestHooks::Click(CTestHooks::FindControl(&bill, form.monthly));
    CTestHooks::SetText(CTestHooks::FindControl(&bill, form.dateEdit), ServerDay().substr(0, 6));
    CTestHooks::Click(CTestHooks::FindControl(&bill, form.query));
    ASSERT_TRUE(RunUntil([&] { return statement().find("制表日期") != std::string::npos; }));
    EXPECT_NE(statement().find("(月结)"), std::string::npos);
    EXPECT_NE(statement().find("期初结存"), std::string::npos);
    bill.DestroyWindow();
    host.DestroyWindow();
}
