#include "engine/MarketImpl.h"

#include <gtest/gtest.h>

#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/PinyinTable.h"
#include "engine/Stock.h"
#include "platform/core/FileLock.h"
#include "tests/engine/MarketFixture.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ByteReader.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <optional>

namespace {

// While a test watches, called after every rename and unlink of this test
// program: the folder is then as a crash right after that call leaves it.
std::function<void()>* g_afterFileChange = nullptr;

void AfterFileChange()
{
    if (!g_afterFileChange)
        return;
    const int saved = errno;
    std::function<void()>* watch = g_afterFileChange;
    g_afterFileChange = nullptr;   // the watcher's own file work is not watched
    (*watch)();
    g_afterFileChange = watch;
    errno = saved;
}

} // namespace

// Stand in for the C library's rename and unlink in this test program: each
// passes the call on, then tells the watching test.
extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    AfterFileChange();
    return result;
}

extern "C" int unlink(const char* path)
{
    using Unlink = int (*)(const char*);
    static const Unlink next = reinterpret_cast<Unlink>(dlsym(RTLD_NEXT, "unlink"));
    const int result = next(path);
    AfterFileChange();
    return result;
}

namespace {

constexpr size_t kHeader = 16;
constexpr size_t kStatic = 182;
constexpr size_t kReport = 254;
constexpr size_t kMarketRecord = 217;

// A Market.Dat written from the file layout, for files the client never wrote.
std::string MarketFile(uint8_t id, int16_t periods, uint16_t stocks, int32_t tradeDate = 20240102)
{
    ByteBuilder b;
    b.I32(1006).Zeros(12);
    b.I32(5).U8(id).Text("测试", 32).I32(tradeDate).I16(8).I16(periods);
    for (int i = 0; i < 10; ++i)
        b.I32(tradeDate).I32(90000 + i).I32(tradeDate).I32(100000 + i);
    b.Text("000300", 10).U16(stocks);
    return b.Take();
}

std::string StockFile(uint8_t market, size_t count)
{
    ByteBuilder b;
    b.I32(1006).Zeros(12);
    for (size_t i = 0; i < count; ++i) {
        char code[24];
        snprintf(code, sizeof code, "%06zu", i);
        b.U8(0).U8(market).Text(code, 10).Text("名称", 32).Zeros(96).Text("MC", 16).U16(0x0200).I32(2).U8(0).U16(100);
        b.F32(0).F32(0).Zeros(8).U8(0);
    }
    return b.Take();
}

// Records the notices of the market database as they arrive, with the market
// id byte of "市场初始化" read while it is handed over.
class NoticeLog : public CRequestDelegate {
public:
    NoticeLog()
    {
        CAlterRequestProcessor::GetInstance();
        CommitRequest(new CAlterRequest(kMarketInitTopic));
        CommitRequest(new CAlterRequest(kWatchListTopic));
    }
    void OnReply(CRequest* request) override
    {
        auto* notice = static_cast<CAlterRequest*>(request);
        std::string entry = notice->m_name;
        if (notice->m_data)
            entry += ":" + std::to_string(*static_cast<BYTE*>(notice->m_data));
        m_entries.push_back(entry);
    }
    std::vector<std::string> m_entries;
};

} // namespace

class MarketImplTest : public MarketFixture {
protected:
    // Market 0 initialised again: a new version, three other securities.
    static MarketInitAnswer NextInitialisation()
    {
        MarketInitAnswer answer = ThreeStocks(0);
        answer.version2 = 2;
        answer.stocks = {
            {"600519", "贵州茅台", 0x0200, 2, 0, 100, 0, 0},
            {"601318", "中国平安", 0x0200, 2, 0, 100, 0, 0},
            {"601398", "工商银行", 0x0200, 2, 0, 100, 0, 0},
        };
        return answer;
    }
};

TEST_F(MarketImplTest, InitialisingANewMarketBuildsItsFolderAndFiles)
{
    int generation = Store().GetGeneration();
    MarketInitAnswer answer = ThreeStocks(7);
    answer.version2 = 77;
    answer.timeZone = -5;
    Init(answer);
    EXPECT_EQ(Store().GetGeneration(), generation + 1);

    std::string dir = MarketDir(7);
    for (const char* sub : {"Kline", "Kline/Min1", "Kline/Min5", "Kline/Min15", "Kline/Min30", "Kline/Min60",
             "Kline/Min120", "Kline/Day", "Kline/Week", "Kline/Month", "Kline/Season", "Kline/Halfyear",
             "Kline/Year", "Minute", "Detail", "Power"})
        EXPECT_TRUE(IsFolder(dir + "/" + sub)) << sub;
    EXPECT_FALSE(IsFolder(dir + "/Kline/Min3"));

    std::string market = Slurp(dir + "/Market.Dat");
    ASSERT_EQ(market.size(), kHeader + kMarketRecord);
    ByteReader m(market);
    EXPECT_EQ(m.I32(0), 1006);
    EXPECT_EQ(m.I32(16), 77);
    EXPECT_EQ(m.U8(20), 7);
    EXPECT_EQ(m.Text(21, 32), "上海");
    EXPECT_EQ(m.I32(53), 20240102);
    EXPECT_EQ(m.I16(57), -5);
    EXPECT_EQ(m.I16(59), 2);
    EXPECT_EQ(m.I32(61 + 16 + 4), 130000);     // second period's begin time
    EXPECT_EQ(m.U16(16 + 215), 3);

    std::string stocks = Slurp(dir + "/Stock.Dat");
    ASSERT_EQ(stocks.size(), kHeader + 3 * kStatic);
    ByteReader s(stocks.data() + kHeader + kStatic, kStatic);  // 浦发银行
    EXPECT_EQ(s.U8(1), 7);
    EXPECT_EQ(s.Text(2, 10), "600000");
    EXPECT_EQ(s.Text(12, 32), "浦发银行");
    EXPECT_EQ(s.Text(140, 16), "PFYH");
    EXPECT_EQ(s.U16(156), 0x0200);
    EXPECT_EQ(s.I32(158), 2);
    EXPECT_EQ(s.U8(162), 7);
    EXPECT_EQ(s.U16(163), 100);
    EXPECT_FLOAT_EQ(s.F32(165), 1.5f);
    EXPECT_FLOAT_EQ(s.F32(169), 250000.0f);

    EXPECT_EQ(Slurp(dir + "/Report.dat"), std::string(3 * kReport, '\0'));
}

TEST_F(MarketImplTest, InitialisationIsAnnounced)
{
    NoticeLog log;
    Init(ThreeStocks(72));
    EXPECT_EQ(log.m_entries, (std::vector<std::string>{"市场初始化:72", "自选更改"}));

    // A too-short answer announces nothing.
    log.m_entries.clear();
    MarketInitAnswer liar = ThreeStocks(72);
    liar.stockCountOverride = 9;
    Init(liar);
    EXPECT_TRUE(log.m_entries.empty());
}

TEST_F(MarketImplTest, SavedMarketsLoadAtTheNextStart)
{
    Init(ThreeStocks(0));
    MarketInitAnswer other = ThreeStocks(1);
    other.name = "深圳";
    Init(other);
    CMarketImpl* market = Store().FindMarket(0);
    ASSERT_NE(market, nullptr);
    market->m_reports[1].last = 10.5f;      // as a push would leave it

    Restart();
    ASSERT_EQ(Store().GetMarkets().size(), 2u);
    EXPECT_EQ(Store().GetMarkets()[0]->m_id, 0);
    EXPECT_EQ(Store().GetMarkets()[1]->m_name, "深圳");
    market = Store().FindMarket(0);
    ASSERT_EQ(market->StockCount(), 3u);
    EXPECT_EQ(market->m_periods, (std::vector<TTradePeriod>{{20240102, 93000, 20240102, 113000},
                                     {20240102, 130000, 20240102, 150000}}));
    EXPECT_EQ(market->m_indexCode, "");
    EXPECT_FLOAT_EQ(market->m_reports[1].last, 10.5f);
    EXPECT_EQ(market->FindStock("600036")->m_report, &market->m_reports[2]);
    EXPECT_EQ(std::string(market->FindStock("600036")->m_static->pinyin, 4), "ZSYH");
}

TEST_F(MarketImplTest, FilesThatDisagreeAreRepairedOrLeftOut)
{
    Init(ThreeStocks(0));
    Init(ThreeStocks(1));
    Init(ThreeStocks(2));
    Store().Release();

    // Market 0: Stock.Dat one record short of what Market.Dat announces.
    std::string stocks = Slurp(MarketDir(0) + "/Stock.Dat");
    Spit(MarketDir(0) + "/Stock.Dat", stocks.substr(0, stocks.size() - kStatic));
    // Market 1: a Report.dat of the wrong length.
    Spit(MarketDir(1) + "/Report.dat", "short");
    // Market 2: a Market.Dat of another file kind.
    std::string foreign = Slurp(MarketDir(2) + "/Market.Dat");
    foreign[0] = 1;
    Spit(MarketDir(2) + "/Market.Dat", foreign);

    Store().LoadMarkets();
    EXPECT_EQ(Store().FindMarket(0), nullptr);
    EXPECT_EQ(Store().FindMarket(2), nullptr);
    ASSERT_NE(Store().FindMarket(1), nullptr);
    EXPECT_EQ(Slurp(MarketDir(1) + "/Report.dat"), std::string(3 * kReport, '\0'));
    EXPECT_EQ(Slurp(MarketDir(2) + "/Market.Dat"), "");

    // A market left out is not written back over its files at shut-down.
    Store().Release();
    EXPECT_EQ(Slurp(MarketDir(0) + "/Stock.Dat").size(), kHeader + 2 * kStatic);
}

// A market folder whose files name another market (one damaged id byte, a
// folder copied from another market's) holds no market of its own: it is
// left out and fetched again, and the market the files name keeps its own.
TEST_F(MarketImplTest, FilesOfAnotherMarketAreLeftOutAndFetchedAgain)
{
    const struct {
        const char* what;
        std::function<void(const std::string& from, const std::string& to)> damage;
    } cases[] = {
        {"a damaged id byte",
         [](const std::string&, const std::string& to) {
             std::string market = Slurp(to + "/Market.Dat");
             market[kHeader + 4] = 0;
             Spit(to + "/Market.Dat", market);
         }},
        {"a copied folder",
         [](const std::string& from, const std::string& to) {
             for (const char* name : {"/Market.Dat", "/Stock.Dat", "/Report.dat"})
                 Spit(to + name, Slurp(from + name));
         }},
        {"securities of the other market",
         [](const std::string& from, const std::string& to) { Spit(to + "/Stock.Dat", Slurp(from + "/Stock.Dat")); }},
    };
    MarketInitAnswer shenzhen = ThreeStocks(1);
    shenzhen.name = "深圳";
    shenzhen.stocks = {{"000001", "平安银行", 0x0200, 2, 0, 100, 0, 0},
                       {"000002", "万科A", 0x0200, 2, 0, 100, 0, 0},
                       {"300750", "宁德时代", 0x0200, 2, 0, 100, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Init(ThreeStocks(0));
        Init(shenzhen);
        Store().Release();
        c.damage(MarketDir(0), MarketDir(1));

        Store().LoadMarkets();
        EXPECT_EQ(Store().FindMarket(1), nullptr);
        ASSERT_EQ(Store().GetMarkets().size(), 1u);
        EXPECT_EQ(Store().FindMarket(0)->m_name, "上海");
        EXPECT_NE(CStock(0, "600000").GetImpl(), nullptr);

        // Its initialisation lands in its own market, and both load again.
        Init(shenzhen);
        Restart();
        ASSERT_NE(Store().FindMarket(1), nullptr);
        EXPECT_EQ(Store().FindMarket(1)->m_name, "深圳");
        EXPECT_EQ(CStock(1, "000002").GetName(), "万科A");
        EXPECT_EQ(Store().FindMarket(0)->m_name, "上海");
        EXPECT_EQ(CStock(0, "600036").GetName(), "招商银行");
        Store().Release();
    }
}

TEST_F(MarketImplTest, CountsInFilesAndAnswersStayWithinTheirSlots)
{
    // The answer announces more periods than its eight slots.
    MarketInitAnswer answer = ThreeStocks(3);
    answer.periodCountOverride = 200;
    Init(answer);
    EXPECT_EQ(Store().FindMarket(3)->m_periods.size(), 8u);

    const struct {
        int16_t announced;
        size_t kept;
    } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {10, 10}, {30, 10}, {-32768, 0}};
    for (const auto& c : cases) {
        Store().Release();
        std::string dir = MarketDir(4);
        mkdir(dir.c_str(), 0755);
        Spit(dir + "/Market.Dat", MarketFile(4, c.announced, 1));
        Spit(dir + "/Stock.Dat", StockFile(4, 1));
        Store().LoadMarkets();
        ASSERT_NE(Store().FindMarket(4), nullptr) << c.announced;
        EXPECT_EQ(Store().FindMarket(4)->m_periods.size(), c.kept) << c.announced;
    }
}

TEST_F(MarketImplTest, MarketsOfMoreThan32767SecuritiesReload)
{
    MarketInitAnswer answer;
    answer.market = 5;
    answer.name = "大市场";
    for (int i = 0; i < 40000; ++i) {
        char code[16];
        snprintf(code, sizeof code, "%06d", i);
        answer.stocks.push_back({code, "", 0x0200, 2, 0, 100, 0, 0});
    }
    Init(answer);
    Restart();
    ASSERT_NE(Store().FindMarket(5), nullptr);
    EXPECT_EQ(Store().FindMarket(5)->StockCount(), 40000u);
    EXPECT_NE(Store().FindMarket(5)->FindStock("039999"), nullptr);
}

TEST_F(MarketImplTest, ShortAnswersAreIgnoredButStillRaiseTheGeneration)
{
    Init(ThreeStocks(0));
    int generation = Store().GetGeneration();
    MarketInitAnswer liar = ThreeStocks(0);
    liar.stockCountOverride = 4;                // one record more than it carries
    liar.name = "错误";
    Init(liar);
    EXPECT_EQ(Store().GetGeneration(), generation + 1);
    EXPECT_EQ(Store().FindMarket(0)->m_name, "上海");
    EXPECT_EQ(Store().FindMarket(0)->StockCount(), 3u);

    std::string header = ThreeStocks(0).Build().substr(0, 100);
    Store().ApplyInitAnswer(header.data(), header.size());
    EXPECT_EQ(Store().FindMarket(0)->StockCount(), 3u);
    Store().ApplyInitAnswer("", 0);
    EXPECT_EQ(Store().GetGeneration(), generation + 2);
}

TEST_F(MarketImplTest, PaddedNamesAreTrimmedInTheirMarkets)
{
    const struct {
        uint8_t market;
        std::string name;
        std::string stored;
    } cases[] = {
        {72, "长江实业　　", "长江实业"},
        {0, "长江实业　　", "长江实业　　"},
        {6, "ABC   ", "ABC"},
        {7, "A　B", "A　B"},            // a blank at an odd offset is not padding
        {7, "AB　C", "AB"},
        {72, "CK  　", "CK"},            // blanks before the cut go too
    };
    for (const auto& c : cases) {
        MarketInitAnswer answer;
        answer.market = c.market;
        answer.stocks = {{"00001", c.name, 0x0200, 3, 0, 500, 0, 0}};
        Init(answer);
        EXPECT_EQ(CStock(char(c.market), "00001").GetName(), c.stored) << int(c.market) << " " << c.name;
    }
}

TEST_F(MarketImplTest, OnlyPlainCodesNameCacheFiles)
{
    const struct {
        const char* code;
        bool safe;
    } cases[] = {
        {"600000", true}, {"IF2406", true}, {"BRK.A", true}, {"GC-FUT_1", true}, {"0123456789", true},
        {"", false}, {"01234567890", false}, {"..", false}, {"a..b", false}, {"../x", false}, {"a/b", false},
        {"a\\b", false}, {"C:x", false}, {"a b", false}, {"中国", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMarketImpl::IsFileSafeCode(c.code), c.safe) << c.code;
        std::string file = CMarketImpl::GetStockFile("/data/00/Minute", c.code, ".dat");
        EXPECT_EQ(file.empty(), !c.safe) << c.code;
    }
    EXPECT_EQ(CMarketImpl::GetStockFile("/data/00/Minute", "600000", ".dat"), "/data/00/Minute/600000.dat");
    EXPECT_EQ(CMarketImpl::GetStockFile("", "600000", ".dat"), "");

    CMarketImpl market(3, "/d/");
    EXPECT_EQ(market.GetPeriodDir(20066), "/d/03/Kline/Season");
    EXPECT_EQ(market.GetPeriodDir(3), "");
}

TEST_F(MarketImplTest, ServerCodesFillingTheirFieldStayTerminated)
{
    MarketInitAnswer answer;
    answer.market = 9;
    answer.stocks = {{"ABCDEFGHIJKLMN", "长代码", 0x0600, 1, 0, 1, 0, 0}};
    Init(answer);
    CStockImpl* entry = Store().FindMarket(9)->FindStock("ABCDEFGHIJ");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->m_code, "ABCDEFGHIJ");
    EXPECT_EQ(CStock(char(9), "abcdefghij").GetName(), "长代码");
}

namespace {

std::vector<std::string> Codes(const CMarketImpl& market)
{
    std::vector<std::string> codes;
    for (const CStockImpl& entry : market.m_entries)
        codes.push_back(entry.m_code);
    return codes;
}

// Writes fail beyond this many bytes a file while it lives (a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &m_signal);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit limit = m_limit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_signal, nullptr);
    }

private:
    struct sigaction m_signal = {};
    rlimit m_limit = {};
};

} // namespace

TEST_F(MarketImplTest, AMarketWhoseFilesCouldNotAllBeWrittenIsFetchedAgain)
{
    Init(ThreeStocks(0));
    int32_t version = 0;
    {
        // Room for Market.Dat, none for Stock.Dat or Report.dat, from the
        // new initialisation through the shut-down (nothing is reported in
        // between: the test's output may go to a file).
        FileSizeLimit full(kHeader + kMarketRecord);
        Init(NextInitialisation());
        version = Store().FindMarket(0)->m_version2;
        Store().Release();
    }
    EXPECT_EQ(version, 2);
    // No market 0 at the next start: the market list asks for it again.
    Store().LoadMarkets();
    EXPECT_EQ(Store().FindMarket(0), nullptr);
}

TEST_F(MarketImplTest, ACrashWhileAMarketIsWrittenLeavesNoMixOfTwoInitialisations)
{
    Init(ThreeStocks(0));
    const std::string dir = MarketDir(0);
    const char* const files[] = {"Market.Dat", "Stock.Dat", "Report.dat"};
    using TState = std::map<std::string, std::optional<std::string>>;
    auto take = [&] {
        TState state;
        for (const char* file : files) {
            std::string bytes;
            state[file] = core::file::ReadFile(dir + "/" + file, bytes) ? std::optional(bytes) : std::nullopt;
        }
        return state;
    };
    std::vector<TState> states = {take()};
    std::function<void()> watch = [&] { states.push_back(take()); };
    g_afterFileChange = &watch;
    Init(NextInitialisation());
    g_afterFileChange = nullptr;
    ASSERT_GE(states.size(), 4u) << "the file calls were not watched";

    // Each state a crash may leave, at the next start: no market (fetched
    // again), or one whose record and securities come from one answer.
    const std::string after = m_folder.File("after") + "/";
    const std::vector<std::string> first = {"000001", "600000", "600036"};
    const std::vector<std::string> second = {"600519", "601318", "601398"};
    for (size_t i = 0; i < states.size(); ++i) {
        core::file::CreateFolderChain(after + "00");
        for (const auto& [file, bytes] : states[i]) {
            core::file::DeleteFile(after + "00/" + file);
            if (bytes)
                Spit(after + "00/" + file, *bytes);
        }
        CMarketImpl market(0, after);
        if (market.Load()) {
            EXPECT_EQ(Codes(market), market.m_version2 == 2 ? second : first) << "after call " << i;
        }
    }
    CMarketImpl last(0, after);
    ASSERT_TRUE(last.Load());
    EXPECT_EQ(last.m_version2, 2);
}

TEST_F(MarketImplTest, TwoCopiesWritingOneMarketAtOnceLeaveOneInitialisationOrNone)
{
    // A second copy of the program on the same program folder, with market 0
    // as it found it at its start, writes at each file step of this copy's
    // new initialisation: it saves at its shut-down, or takes an
    // initialisation of its own.
    MarketInitAnswer third = NextInitialisation();
    third.version2 = 3;
    third.stocks = {
        {"688001", "华兴源创", 0x0200, 2, 0, 100, 0, 0},
        {"688002", "睿创微纳", 0x0200, 2, 0, 100, 0, 0},
        {"688003", "天准科技", 0x0200, 2, 0, 100, 0, 0},
    };
    const std::string thirdBytes = third.Build();
    const CPinyinTable pinyin;
    const std::map<int32_t, std::vector<std::string>> codesOf = {
        {1, {"000001", "600000", "600036"}},
        {2, {"600519", "601318", "601398"}},
        {3, {"688001", "688002", "688003"}},
    };
    const struct {
        const char* what;
        std::function<void(CMarketImpl&)> write;
    } others[] = {
        {"saves", [](CMarketImpl& other) { other.Save(); }},
        {"initialises",
         [&](CMarketImpl& other) { other.Initialise(thirdBytes.data(), thirdBytes.size(), pinyin); }},
    };
    for (const auto& other : others) {
        size_t calls = 0;
        for (size_t step = 1; calls >= step || step == 1; ++step) {
            SCOPED_TRACE(std::string(other.what) + " after file call " + std::to_string(step));
            Store().Release();
            Init(ThreeStocks(0));
            CMarketImpl second(0, m_dataDir);
            ASSERT_TRUE(second.Load());

            calls = 0;
            std::function<void()> watch = [&] {
                if (++calls == step)
                    other.write(second);
            };
            g_afterFileChange = &watch;
            Init(NextInitialisation());
            g_afterFileChange = nullptr;
            ASSERT_GE(calls, 4u) << "the file calls were not watched";

            // The next start: no market (fetched again), or the record and
            // securities of one answer.
            CMarketImpl next(0, m_dataDir);
            if (next.Load()) {
                const auto codes = codesOf.find(next.m_version2);
                ASSERT_NE(codes, codesOf.end()) << next.m_version2;
                EXPECT_EQ(Codes(next), codes->second);
            }
        }
    }
}

TEST_F(MarketImplTest, AMarketAnotherCopyIsWritingIsNeitherReadNorWritten)
{
    Init(ThreeStocks(0));
    const std::string before = Slurp(MarketDir(0) + "/Stock.Dat");
    {
        // Another copy is in the middle of writing market 0.
        const core::file::FileLock writing(MarketDir(0) + "/Market.lock");
        ASSERT_TRUE(writing.Held());
        CMarketImpl reader(0, m_dataDir);
        EXPECT_FALSE(reader.Load()) << "a market read while it is written is fetched again";
        Init(NextInitialisation());
        EXPECT_EQ(Store().FindMarket(0)->m_version2, 2) << "the answer is still taken";
        EXPECT_EQ(Slurp(MarketDir(0) + "/Stock.Dat"), before) << "the other copy's files are left whole";
        Store().Release();
        EXPECT_EQ(Slurp(MarketDir(0) + "/Stock.Dat"), before);
    }
    // At the next start the market loads as the files hold it, with their
    // version, so the market list asks for the newer one again.
    Store().LoadMarkets();
    ASSERT_NE(Store().FindMarket(0), nullptr);
    EXPECT_EQ(Store().FindMarket(0)->m_version2, 1);
    EXPECT_EQ(Codes(*Store().FindMarket(0)), (std::vector<std::string>{"000001", "600000", "600036"}));
}
