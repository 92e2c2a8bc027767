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

    std::map<CStock, SStockReport*> pushOfB{{other, &record}, {b, &record}};
    request.OnReport(nullptr, pushOfB);
    EXPECT_EQ(owner.replies, 2);
    EXPECT_EQ(request.m_changed, (std::set<CStock>{b}));
}
