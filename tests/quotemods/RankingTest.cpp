#include "engine/AlterRequest.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/NowFieldRequest.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteListView.h"
#include "outside/lumeth/QuoteRanking.h"
#include "platform/core/VirtualKeys.h"
#include "platform/qt/DC.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/QuotePackets.h"
#include "tests/quotemods/QuoteModsEnvironment.h"
#include "tests/support/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <map>

namespace {

class RankingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoteModsEnvironment::Get().Start()); }
    void TearDown() override
    {
        if (list)
            list->DestroyWindow();
    }

    CQuoteListView* Create(const std::string& category, int width = 1200)
    {
        CCommand contents("设置列表内容", CCmdVal(), "行情报价");
        contents.m_params = {"Config.xml", "TabPropEx", category};
        list = dynamic_cast<CQuoteListView*>(CViewFactory::CreateSubView("行情报价", &host, &contents));
        if (list) {
            list->MoveWindow(0, 0, width, 400);
            list->ShowWindow(SW_SHOW);
        }
        return list;
    }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> codes;
        for (const CStock& s : list->GetStocks())
            codes.push_back(s.GetCode());
        return codes;
    }
    // The market's codes ordered by a value of the server's quotes.
    std::vector<std::string> Expected(uint8_t market, bool descending, double (*value)(const peers::PeerQuote&))
    {
        std::vector<std::pair<double, std::string>> keyed;
        for (const peers::PeerMarket& m : QuoteModsEnvironment::Get().Peer().Markets())
            if (m.id == market)
                for (const peers::PeerSecurity& s : m.securities)
                    keyed.emplace_back(value(s.quote), s.code);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&](const auto& a, const auto& b) { return descending ? a.first > b.first : a.first < b.first; });
        std::vector<std::string> codes;
        for (const auto& k : keyed)
            codes.push_back(k.second);
        return codes;
    }
    void ClickHeading(STKFIELD_TYPE field)
    {
        const auto& fields = list->GetColumns().Fields();
        const size_t column = size_t(std::find(fields.begin(), fields.end(), field) - fields.begin());
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(list->GetColumns().Left(column) + 3, 3));
    }

    HostFrame host;
    CQuoteListView* list = nullptr;
};

double RiseRate(const peers::PeerQuote& q)
{
    return q.last / q.prevClose - 1.0;
}

double Last(const peers::PeerQuote& q)
{
    return q.last;
}

TEST_F(RankingTest, RankingCategoryOrdersAMarketByTheServersNowFields)
{
    peers::TestQuoteServer& server = QuoteModsEnvironment::Get().Peer();
    const size_t asked = server.RequestsOf(peers::quote::kNowFieldList).size();
    ASSERT_NE(Create("排名.涨幅.深圳证券交易所"), nullptr);
    EXPECT_EQ(list->GetCategory(), "深圳证券交易所");
    EXPECT_EQ(list->GetRanking().GetField(), 3);
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    EXPECT_EQ(Codes(), Expected(1, true, RiseRate));

    // The change rate takes two answers: the last price and the previous close.
    const auto requests = server.RequestsOf(peers::quote::kNowFieldList);
    ASSERT_EQ(requests.size(), asked + 2);
    std::vector<int> fields;
    for (size_t i = asked; i < requests.size(); ++i) {
        EXPECT_EQ(ByteReader(requests[i].body).U16(4), 4) << "four securities";
        fields.push_back(ByteReader(requests[i].body).U8(3));
    }
    EXPECT_EQ(fields, (std::vector<int>{5, 1}));
    // The set the quote area gets is the ranked one.
    EXPECT_EQ(host.set, list->GetStocks());
}

// A market initialised again fills the list again: a ranked list stays in
// its ranked order from the first moment, and the quote area is not handed
// the market's order in between.
TEST_F(RankingTest, ARankedListFilledAgainKeepsItsOrder)
{
    ASSERT_NE(Create("排名.涨幅.深圳证券交易所"), nullptr);
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    const std::vector<std::string> ranked = Codes();
    ASSERT_EQ(ranked, Expected(1, true, RiseRate));
    const size_t published = host.received.size();
    CAlterRequest notice("市场初始化");
    list->OnReply(&notice);
    EXPECT_EQ(Codes(), ranked);
    EXPECT_EQ(host.set, list->GetStocks());
    EXPECT_EQ(host.received.size(), published);
}

// The quote server's answer to a block of market classes would be kept in
// the contracts' previous settlement, the reference of their change: the
// ranking asks for the block's securities instead.
TEST_F(RankingTest, ABlockOfMarketClassesRanksWithoutChangingItsContractsFigures)
{
    // A block of the futures market's contracts, as the market file lists one.
    const std::string path = QuoteModsEnvironment::Get().Home().File("data/Market.xml");
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Market>\n"
                                             "    <上期 MarketClass=\"65-0X0600\" ClassType=\"0X0600\"/>\n</Market>\n";
    CBlockStore::GetInstance().ReadMarketFile();
    peers::TestQuoteServer& server = QuoteModsEnvironment::Get().Peer();
    peers::PeerQuote quote;
    ASSERT_TRUE(server.ReadQuote(65, "CU2602", quote));
    const CStock copper(65, "CU2602");
    ASSERT_NE(Create("上期"), nullptr);
    ASSERT_EQ(list->GetStocks().size(), 3u);
    ASSERT_TRUE(Pump([&] { return copper.PreSettlePrice() == quote.prevSettle; }));
    const float rise = copper.RiseMargin();

    const size_t byBlock = server.RequestsOf(peers::quote::kNowFieldBlock).size();
    const size_t byList = server.RequestsOf(peers::quote::kNowFieldList).size();
    list->RankBy(CStock::GetFieldType("总金额"), true);
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    EXPECT_EQ(Codes(), Expected(65, true, [](const peers::PeerQuote& q) { return double(q.amount); }));
    EXPECT_EQ(copper.PreSettlePrice(), quote.prevSettle);
    EXPECT_EQ(copper.RiseMargin(), rise);
    EXPECT_EQ(server.RequestsOf(peers::quote::kNowFieldBlock).size(), byBlock);
    // The newest question (an earlier list's may still have been on its way).
    const auto requests = server.RequestsOf(peers::quote::kNowFieldList);
    ASSERT_GT(requests.size(), byList);
    const ByteReader packet(requests.back().body);
    EXPECT_EQ(packet.U8(3), 7);       // the amount
    EXPECT_EQ(packet.U16(4), 3);      // of the block's three contracts
}

// Values pair with the securities asked by their position: an answer of
// another count leaves the ranking as the last whole answer made it.
TEST_F(RankingTest, AnAnswerOfAnotherCountIsIgnored)
{
    const std::vector<CStock> stocks = {CStock(0, "600000"), CStock(0, "600036"), CStock(0, "600519")};
    auto answer = [&](std::vector<uint32_t> values) {
        QuoteRequest::CNowFieldRequest request(NOWFIELD_AMOUNT);
        request.m_stocks = stocks;
        for (uint32_t value : values)
            request.m_values.push_back({1, std::bit_cast<uint32_t>(float(value))});
        return request;
    };
    CQuoteRanking ranking;
    ranking.Set(CStock::GetFieldType("总金额"), true);
    auto ask = [&] {
        for (QuoteRequest::CNowFieldRequest* request : ranking.NewRequests(stocks))
            request->Release();
    };
    ask();
    auto order = [&] {
        std::vector<std::string> codes;
        for (const CStock& stock : ranking.Order(stocks))
            codes.push_back(stock.GetCode());
        return codes;
    };
    ASSERT_TRUE(ranking.Take(answer({1, 3, 2})));
    const std::vector<std::string> ranked = {"600036", "600519", "600000"};
    EXPECT_EQ(order(), ranked);
    for (const std::vector<uint32_t>& other : {std::vector<uint32_t>{9, 8}, std::vector<uint32_t>{9, 8, 7, 6}}) {
        ask();
        ranking.Take(answer(other));
        EXPECT_EQ(order(), ranked) << other.size();
    }
}

TEST_F(RankingTest, HeadingClicksRankHighestFirstThenLowestFirstThenTheMarketsOrder)
{
    ASSERT_NE(Create("上海证券交易所"), nullptr);
    const std::vector<std::string> own = Codes();
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, list->GetColumns().RowHeight() + 3));
    const CStock selected = list->GetStocks()[size_t(list->GetSelected())];

    ClickHeading(4);   // 最新
    EXPECT_TRUE(list->GetRanking().IsDescending());
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    EXPECT_EQ(Codes(), Expected(0, true, Last));
    EXPECT_EQ(list->GetStocks()[size_t(list->GetSelected())], selected);   // the selection moves with its row

    ClickHeading(4);
    EXPECT_FALSE(list->GetRanking().IsDescending());
    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
    EXPECT_EQ(Codes(), Expected(0, false, Last));

    ClickHeading(4);
    EXPECT_FALSE(list->GetRanking().IsOn());
    EXPECT_EQ(Codes(), own);

    // A column with no now-field (the name) ranks nothing.
    ClickHeading(2);
    EXPECT_FALSE(list->GetRanking().IsOn());
}

TEST_F(RankingTest, ColumnsFollowTheFontSoLargeTextIsNeverCut)
{
    const std::string style = CStyle::GetCurStyleName();
    const int step = CStyle::GetFontSize();
    struct Case {
        int size;   // 0 小, 2 大
        const char* market;
    };
    for (const Case& c : {Case{0, "深圳证券交易所"}, Case{2, "深圳证券交易所"}, Case{2, "上海商品"}}) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.market);
        ASSERT_TRUE(CStyle::SetStyle(style, unsigned(c.size), 0) || CStyle::GetFontSize() == c.size);
        ASSERT_NE(Create(c.market, 1600), nullptr);
        ASSERT_TRUE(CTestHooks::Grab(list, QuoteModsEnvironment::Get().Home().File("list.png")));

        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(CStyle::GetFont("默认", "文本"));
        const CQuoteColumns& columns = list->GetColumns();
        const int padding = CQuoteColumns::Padding();
        EXPECT_GE(columns.RowHeight(), int(dc.GetTextExtent("字").cy));
        EXPECT_EQ(columns.Count(), 14u);
        for (size_t column = 0; column < columns.Count(); ++column) {
            const STKFIELD_TYPE field = columns.Fields()[column];
            const std::string name = CStock::GetFieldName(field);
            // Wider than the text's whole-pixel extent: its own width may
            // be a fraction more.
            EXPECT_LT(int(dc.GetTextExtent(name).cx) + 2 * padding, columns.Width(column)) << name;
            for (const CStock& stock : list->GetStocks()) {
                const std::string text = CQuoteColumns::CellText(stock, field);
                EXPECT_LT(int(dc.GetTextExtent(text).cx) + 2 * padding, columns.Width(column)) << name << " " << text;
            }
        }
        EXPECT_LE(columns.TotalWidth(), 1600);
        list->DestroyWindow();
        list = nullptr;
    }
    CStyle::SetStyle(style, unsigned(step), 0);
}

}
