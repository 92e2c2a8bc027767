// The default market file's "期货" block lists the securities of the test
// quote server's futures markets, so that the terminal run against the local
// servers shows the contracts the sample accounts trade.

#include <gtest/gtest.h>

#include "engine/EmbeddedResources.h"
#include "tests/engine/BlockFixture.h"
#include "tests/peers/FuturesContracts.h"

TEST_F(BlockFixture, FuturesBlockListsTheTestServersFuturesContracts)
{
    const EmbeddedResource* file = FindEmbeddedResource("market.xml");
    ASSERT_NE(file, nullptr);
    Spit(m_dataDir + "market.xml", std::string(reinterpret_cast<const char*>(file->data), file->size));
    Blocks().ReadMarketFile();

    constexpr int32_t kTradeDate = 20261217;
    std::vector<peers::FuturesContract> contracts = peers::FuturesContracts::Sample(kTradeDate);
    for (const peers::PeerMarket& market : peers::FuturesContracts::Markets(contracts, kTradeDate)) {
        MarketInitAnswer answer;
        answer.market = market.id;
        answer.name = market.name;
        answer.tradeDate = kTradeDate;
        for (const peers::PeerSecurity& s : market.securities)
            answer.stocks.push_back({s.code, s.name, s.typeWord, s.precision, 0, s.lotSize, 0, 0});
        Init(answer);
    }

    std::vector<CStock> stocks;
    ASSERT_TRUE(CBlock("期货").GetStockList(stocks, 1));
    EXPECT_EQ(Keys(stocks), "100,HSI01;100,MHI01;103,CL01;103,NG01;106,GC01;106,SI01;107,CN01;");
}
