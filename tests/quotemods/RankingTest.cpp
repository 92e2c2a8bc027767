#include "engine/AlterRequest.h"
#include "engine/BlockStore.h"
#include "engine/Command.h"
#include "engine/NowFieldRequest.h"
#include "engine/StockImpl.h"
#include "engine/StockRecords.h"
#include "engine/Style.h"
#include "engine/ViewFactory.h"
#include "outside/lumeth/QuoteColumns.h"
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
#include <cmath>
#include <cstdlib>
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

    // The change rate takes five answers: the last price, the two
    // references, the previous close and (for contracts) the previous
    // settlement, and the first depth level's prices for a security still
    // in its opening auction.
    const auto requests = server.RequestsOf(peers::quote::kNowFieldList);
    ASSERT_EQ(requests.size(), asked + 5);
    std::vector<int> fields;
    for (size_t i = asked; i < requests.size(); ++i) {
        EXPECT_EQ(ByteReader(requests[i].body).U16(4), 4) << "four securities";
        fields.push_back(ByteReader(requests[i].body).U8(3));
    }
    EXPECT_EQ(fields, (std::vector<int>{5, 1, 50, 8, 18}));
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

// The number a cell shows: its text with 万 and 亿 counted and the percent
// sign dropped, and how far the figure behind it may be (half its last
// digit); "-" (no figure) shows as 0.
struct TShown {
    double value = 0, rounding = 0;
};

TShown Shown(const std::string& text)
{
    if (text == "-")
        return {};
    char* end = nullptr;
    TShown shown{std::strtod(text.c_str(), &end), 0.5};
    const size_t point = text.find('.');
    if (point != std::string::npos)
        shown.rounding = 0.5 * std::pow(10.0, -double(size_t(end - text.c_str()) - point - 1));
    const std::string unit(end);
    const double scale = unit.rfind("万", 0) == 0 ? 1e4 : (unit.rfind("亿", 0) == 0 ? 1e8 : 1.0);
    shown.value *= scale;
    shown.rounding *= scale;
    return shown;
}

// The hour between two looks at a list: every row trades on (its price
// moves its own way, its volume grows by its own share, the depth, the
// outer volume and the minute rises change, an index's breadth too), but
// one that has not traded yet and whose opening auction matched (bid 1 =
// ask 1, above its reference).
void HourOn(peers::PeerQuote& q, size_t row, bool index, bool contract)
{
    if (row == 1) {
        const float reference = contract ? q.prevSettle : q.prevClose;
        q.last = q.open = q.high = q.low = 0;
        q.volume = q.amount = q.activeBuy = q.lastVolume = 0;
        q.rise1 = q.rise3 = q.rise5 = 0;
        if (!index)
            q.bidPrice[0] = q.askPrice[0] = reference * 1.02f;
        return;
    }
    const float move = 0.013f * float(int(row * 7 % 11) - 5);
    q.last = (q.last > 0 ? q.last : q.prevClose) * (1 + move);
    q.high = std::max(q.high, q.last);
    q.low = q.low > 0 ? std::min(q.low, q.last) : q.last;
    q.volume = q.volume * (1.2f + 0.35f * float(row % 4)) + 5000.0f * float(row + 1);
    q.amount = q.volume * q.last;
    q.activeBuy = q.volume * (0.25f + 0.1f * float(row % 5));
    q.lastVolume = 100.0f * float(1 + row * 3 % 5);
    q.rise1 = 0.3f * float(int(row * 5 % 7) - 3) + 0.05f;
    q.rise3 = 0.4f * float(int(row * 3 % 7) - 3) + 0.05f;
    q.rise5 = 0.5f * float(int(row * 2 % 7) - 3) + 0.05f;
    if (index) {
        q.rising += uint32_t(40 * row);
        q.falling += uint32_t(25 * (row % 3));
        return;
    }
    for (size_t level = 0; level < q.bidVolume.size(); ++level) {
        q.bidVolume[level] = 100.0f * float(level + 1 + row);
        q.askVolume[level] = 100.0f * float(level + 1 + row * 5 % 4);
    }
}

// The rows' live reports as they stand, and put back.
using TReports = std::map<CStock, TLiveReport>;

TReports Reports(const std::vector<CStock>& stocks)
{
    TReports reports;
    for (const CStock& stock : stocks)
        if (const CStockImpl* entry = stock.GetImpl(); entry && entry->m_report)
            reports[stock] = *entry->m_report;
    return reports;
}

void PutReport(const CStock& stock, const TLiveReport& report)
{
    if (CStockImpl* entry = stock.GetImpl(); entry && entry->m_report)
        *entry->m_report = report;
}

// How the rows were seen before the list was ranked: all in view and live;
// or only the top row in view, and the others never (their reports all
// zero, as after a market initialisation) or last an hour earlier.
enum class ESeen { Live, Never, HourEarlier };

// Every column that ranks orders the list as the figures it shows once its
// rows are live, in either direction, however long ago a row was last in
// view: a contract's change measured against its previous settlement, an
// auction's change by its match, volumes in lots (a lot is one contract,
// 100 shares, or a Hong Kong stock's own), the volume ratio by the minutes
// each market has traded up to the answer, the figures shown only once
// traded by the answered last price.
TEST_F(RankingTest, EveryRankingOrdersAsTheColumnShows)
{
    peers::TestQuoteServer& server = QuoteModsEnvironment::Get().Peer();
    constexpr int32_t kHourEarlier = 100000, kNow = 110000;
    struct Quote {
        uint8_t market;
        const char* code;
        float prevClose, prevSettle, last, volume, lastVolume;
    };
    const Quote quotes[] = {
        {65, "AU2606", 480, 475, 480, 30000, 20},
        {65, "CU2602", 72000, 72700, 72600, 1.0e6f, 5},
        {65, "RB2605", 3300, 3290, 3300, 80000, 40},
        {0, "600000", 7.52f, 7.52f, 7.60f, 1.0e6f, 10000},
        {0, "600036", 35.20f, 35.20f, 35.10f, 1.1e6f, 300},
        {72, "02628", 12.50f, 12.50f, 12.60f, 4.0e6f, 2000},
        {72, "00388", 310.20f, 310.20f, 309.80f, 1.5e6f, 1500},
        {72, "00700", 380.40f, 380.40f, 382.00f, 1.2e6f, 1000},
    };
    // The rows show what the server has, as of the time it reports.
    auto shows = [](const CStock& stock, const peers::PeerQuote& q, int32_t time) {
        return stock.NewPrice() == q.last && stock.Total() == q.volume && stock.Current() == q.lastVolume
            && stock.PrevClose() == q.prevClose && (stock.IsIndex() || stock.BuyPrice(0) == q.bidPrice[0])
            && stock.GetTime() == ULONG(time);
    };
    const WatchListScope watch({CStock(0, "600000"), CStock(65, "CU2602"), CStock(0, "600036"), CStock(72, "00700"),
                                CStock(72, "02628")});
    // Every quote field a ranking category can name: the list's columns
    // and the others (量比, 振幅, 内盘, 委比, an index's breadth ...).
    std::vector<STKFIELD_TYPE> fields;
    for (STKFIELD_TYPE field = 0; !CStock::GetFieldName(field).empty(); ++field)
        if (CQuoteRanking::CanRank(field))
            fields.push_back(field);
    for (const char* name : {"涨幅", "涨跌", "总手", "现手", "量比", "振幅", "内盘", "内外比", "涨速", "上涨家数"})
        ASSERT_NE(std::find(fields.begin(), fields.end(), CStock::GetFieldType(name)), fields.end()) << name;

    for (const char* category : {"上海商品", "上海证券交易所", "港股", "自选"}) {
        ASSERT_NE(Create(category), nullptr) << category;
        ASSERT_EQ(list->GetCategory(), category);
        const std::vector<CStock> rows = list->GetStocks();
        auto serverQuote = [&](const CStock& stock) {
            peers::PeerQuote q;
            server.ReadQuote(uint8_t(stock.m_market), stock.GetCode(), q);
            return q;
        };
        auto live = [&](int32_t time) {
            return Pump([&] {
                server.PushChanged();
                return std::all_of(rows.begin(), rows.end(),
                                   [&](const CStock& s) { return shows(s, serverQuote(s), time); });
            });
        };
        // An hour earlier: the table's quotes, every row in view.
        server.SetReportTime(0, kHourEarlier);
        for (const Quote& q : quotes)
            server.UpdateQuote(q.market, q.code, [&](peers::PeerQuote& p) {
                p.prevClose = q.prevClose;
                p.prevSettle = q.prevSettle;
                p.last = q.last;
                p.volume = q.volume;
                p.lastVolume = q.lastVolume;
            });
        for (const CStock& stock : rows)   // each is pushed at this time
            server.UpdateQuote(uint8_t(stock.m_market), stock.GetCode(), [](peers::PeerQuote&) {});
        ASSERT_TRUE(live(kHourEarlier)) << category;
        const TReports earlier = Reports(rows);
        // And now.
        server.SetReportTime(0, kNow);
        for (size_t row = 0; row < rows.size(); ++row)
            server.UpdateQuote(uint8_t(rows[row].m_market), rows[row].GetCode(), [&](peers::PeerQuote& q) {
                HourOn(q, row, rows[row].IsIndex(), rows[row].IsFutures());
            });
        ASSERT_TRUE(live(kNow)) << category;
        const TReports now = Reports(rows);
        ASSERT_EQ(now.size(), rows.size());

        const int fullHeight = 400;
        for (ESeen seen : {ESeen::Live, ESeen::Never, ESeen::HourEarlier}) {
            // One row in view, or all.
            const int rowHeight = list->GetColumns().RowHeight();
            list->MoveWindow(0, 0, 1200, seen == ESeen::Live ? fullHeight : 2 * rowHeight + rowHeight / 2);
            ASSERT_EQ(list->GetVisibleRows() >= int(rows.size()), seen == ESeen::Live);
            ASSERT_GE(list->GetVisibleRows(), 1);
            for (STKFIELD_TYPE field : fields) {
                for (bool descending : {true, false}) {
                    SCOPED_TRACE(std::string(category) + " " + CStock::GetFieldName(field) + (descending ? " v" : " ^")
                                 + " seen " + std::to_string(int(seen)));
                    // The row in view is live; the others are as they were seen.
                    const std::vector<CStock>& shown = list->GetStocks();
                    for (size_t row = 0; row < shown.size(); ++row) {
                        const bool inView = int(row) >= list->GetTopRow()
                            && int(row) < list->GetTopRow() + list->GetVisibleRows();
                        if (seen == ESeen::Never && !inView)
                            PutReport(shown[row], TLiveReport{});
                        else if (seen == ESeen::HourEarlier && !inView)
                            PutReport(shown[row], earlier.at(shown[row]));
                    }
                    list->RankBy(field, descending);
                    ASSERT_TRUE(Pump([&] { return !list->IsRanking(); }));
                    const std::vector<CStock> ranked = list->GetStocks();
                    // What the rows show once they come into view.
                    for (const auto& [stock, report] : now)
                        PutReport(stock, report);
                    std::vector<std::string> texts;
                    std::vector<TShown> figures;
                    for (const CStock& stock : ranked) {
                        texts.push_back(stock.GetCode() + " " + CQuoteColumns::CellText(stock, field));
                        figures.push_back(Shown(CQuoteColumns::CellText(stock, field)));
                    }
                    // Each figure behind a row is at least (at most) the next
                    // one's, as far as their texts tell.
                    bool ordered = true;
                    for (size_t i = 1; i < figures.size(); ++i) {
                        const double slack = figures[i - 1].rounding + figures[i].rounding + 1e-9;
                        const double step = figures[i].value - figures[i - 1].value;
                        ordered = ordered && (descending ? step <= slack : -step <= slack);
                    }
                    EXPECT_TRUE(ordered) << ::testing::PrintToString(texts);
                }
            }
        }
        list->DestroyWindow();
        list = nullptr;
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
