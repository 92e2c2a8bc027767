// The settlement statement window against the test trade server's futures
// book: yesterday's settled statement, today's refused, the day's deals and
// the position they leave, and a monthly statement.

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

// The server's day (it keeps the system's clock), or a day before it:
// yyyymmdd.
std::string ServerDay(int daysBefore = 0)
{
    std::time_t now = std::time(nullptr) - std::time_t(daysBefore) * 24 * 60 * 60;
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

// The base currency's figure in the statement's funds row of that label:
// the row's first column after the label.
std::string BaseFigure(const std::string& statement, const std::string& label)
{
    const size_t at = statement.find("\n" + label);
    const size_t from = at == std::string::npos ? at : statement.find('|', at);
    if (from == std::string::npos)
        return std::string();
    std::string figure = statement.substr(from + 1, statement.find('|', from + 1) - from - 1);
    figure.erase(0, figure.find_first_not_of(' '));
    figure.erase(figure.find_last_not_of(' ') + 1);
    return figure;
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

    CWnd* text = CTestHooks::FindControl(&bill, form.text);
    auto statement = [&] { return CTestHooks::GetText(text); };
    CWnd* date = CTestHooks::FindControl(&bill, form.dateEdit);
    CWnd* query = CTestHooks::FindControl(&bill, form.query);

    // No date: yesterday's statement, settled, with the funds brought into
    // today (500000 US dollars at 7.8 and 2000000 Hong Kong dollars) and the
    // base currency's rate 1; no deal of today's in it.
    CTestHooks::Click(query);
    ASSERT_TRUE(RunUntil([&] { return statement().find("制表日期") != std::string::npos; }));
    const std::string yesterday = statement();
    EXPECT_NE(yesterday.find("日  期: " + ServerDay(1) + "(日结)"), std::string::npos);
    EXPECT_EQ(BaseFigure(yesterday, "汇率"), "1.000000000") << yesterday;
    EXPECT_EQ(BaseFigure(yesterday, "上日结存"), "5900000.00");
    EXPECT_EQ(BaseFigure(yesterday, "当日结存"), "5900000.00");
    EXPECT_EQ(BaseFigure(yesterday, "客户权益"), "5900000.00");
    EXPECT_EQ(yesterday.find(contracts.front().Listed()), std::string::npos);
    // Today's date is not settled yet: refused, nothing asked.
    const size_t asked = server.ReceivedOf(peers::TestTradeServer::Kind::Request).size();
    CTestHooks::SetText(date, ServerDay());
    CTestHooks::Click(query);
    ASSERT_FALSE(CTestHooks::MessageBoxes().empty());
    EXPECT_EQ(CTestHooks::MessageBoxes().back().text, CJyFuturesQueryBillWnd::kNotSettled);
    EXPECT_EQ(statement(), "");
    EXPECT_EQ(server.ReceivedOf(peers::TestTradeServer::Kind::Request).size(), asked);

    // The window's clock a day on: its default, yesterday, is the server's
    // day, whose book the server has as it stands.
    scope.Loop().SetWallClock(int64_t(std::time(nullptr)) + 24 * 60 * 60);
    CTestHooks::Click(query);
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
