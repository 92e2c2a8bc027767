/*
 * Drives a request that sends no packet of its own but reports changes in live pushes to its
 * delegate. A commit marks all its stocks as changed and gives one notice. Later pushes are cut
 * down to the stocks it follows, and a notice is given when something remains.
 */
#include "engine/StockNowRequestEx.h"

#include "engine/StockRecords.h"
#include "tests/engine/QuoteAnswerHelpers.h"

#include <gtest/gtest.h>

using QuoteRequest::CStockNowRequestEx;

TEST(StockNowRequestExTest, TellsAllAtCommitThenOnlyThePushedStocks)
{
    CStockNowRequestEx request;
    ReplyCounter owner;
    request.m_delegate = &owner;
    CStock a(0, "600000"), b(1, "000001"), other(0, "600036");
    request.m_stocks = {a, b};

    // The request adds its two stocks to the caller's list and keeps the entry already there.
    std::vector<CStock> wanted{other};
    request.OnGetReportStock(wanted);
    EXPECT_EQ(wanted.size(), 3u);

    request.OnRequest(nullptr);
    EXPECT_EQ(owner.replies, 1);
    EXPECT_EQ(request.m_changed, (std::set<CStock>{a, b}));
    EXPECT_EQ(request.GetLastPacket(), nullptr);   // it sends nothing

    SStockReport record{};
    std::map<CStock, SStockReport*> pushOfOther{{other, &record}};
    request.OnReport(nullptr, pushOfOther);
    EXPECT_EQ(owner.replies, 1);

    // The changed set is replaced by each matching push: b alone remains, without a from the
    // commit and without the foreign stock.
    std::map<CStock, SStockReport*> pushOfB{{other, &record}, {b, &record}};
    request.OnReport(nullptr, pushOfB);
    EXPECT_EQ(owner.replies, 2);
    EXPECT_EQ(request.m_changed, (std::set<CStock>{b}));
}

TEST(StockNowRequestExTest, PushesAreMatchedAgainstTheStocksOfTheLastTick)
{
    CStockNowRequestEx request;
    ReplyCounter owner;
    request.m_delegate = &owner;
    std::vector<CStock> many;
    // Codes run from 600000 to 606993 in steps of 7; 600700 is the entry with i = 100, and 000001
    // is not among them.
    for (int i = 0; i < 1000; ++i)
        many.emplace_back(0, std::to_string(600000 + i * 7));
    request.m_stocks = many;
    request.OnRequest(nullptr);

    SStockReport record{};
    const CStock inList(0, "600700"), later(1, "000001");
    std::map<CStock, SStockReport*> push{{inList, &record}, {later, &record}};
    request.OnReport(nullptr, push);
    EXPECT_EQ(request.m_changed, (std::set<CStock>{inList}));

    // The owner follows one more security: the tick that subscribes it also
    // lets its pushes through.
    request.m_stocks.back() = later;
    std::vector<CStock> wanted;
    // Collecting the wanted stocks also renews the set that pushes are matched against, so no
    // second OnRequest is needed.
    request.OnGetReportStock(wanted);
    request.OnReport(nullptr, push);
    EXPECT_EQ(request.m_changed, (std::set<CStock>{inList, later}));
    // One notice for the commit and one for each of the two pushes.
    EXPECT_EQ(owner.replies, 3);
}
