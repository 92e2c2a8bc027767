/*
 * Checks the list page through the currency page, and the export to a workbook. HkListPage logs in
 * the cash account and opens the page; Query presses the button and waits until the status text is
 * no longer the querying one. Answers come from the server's own data unless a test queues one for
 * MoneyEx. Shown and ReadBack turn the list and the saved workbook into rows joined by "|", which
 * the tests compare with the expected text.
 */
#include "tests/hkstock/HkViewFixture.h"

#include "outside/brennic/JyDict.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/qt/TestHooks.h"
#include "tests/support/TempFolder.h"
#include "trade/common/ListExport.h"
#include "trade/hkstock/JyStockQueryCashWnd.h"
#include "trade/hkstock/QueryMoneyExRequest.h"

#include <cstdio>

using namespace sablon;
using Lines = std::vector<std::string>;

namespace {

// Prints each row of each sheet as the hex of its UTF-8 cells joined by
// tabs, read by an independent reader.
const char kDumpScript[] = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
for sh in book.sheets():
    for r in range(sh.nrows):
        print('\t'.join(str(v) for v in sh.row_values(r)).encode('utf-8').hex())
)";

// The rows of the workbook in GBK, cells joined by "|".
Lines ReadBack(const TempFolder& folder, const std::string& path)
{
    const std::string script = folder.File("dump.py");
    EXPECT_TRUE(core::file::WriteFile(script, kDumpScript));
    // Error output is merged into the pipe, so a failing script's message appears in the assertion
    // on the exit code below.
    FILE* pipe = ::popen(("/usr/bin/python3 " + script + " '" + path + "' 2>&1").c_str(), "r");
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads to the end of the output before pclose, so the script is not cut off while it still
    // writes.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << text;
    Lines rows;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // Lets a last line without a newline count as a row.
        if (end == std::string::npos)
            end = text.size();
        std::string utf8;
        // Two hex digits make one byte, so "4142" becomes "AB". Hex keeps the text independent of
        // the encoding Python chooses for its output.
        for (size_t i = pos; i + 1 < end; i += 2)
            utf8.push_back(char(std::stoi(text.substr(i, 2), nullptr, 16)));
        // Replacing tabs after the conversion is harmless, because the second byte of a GBK
        // character is never as low as a tab.
        std::string row = core::gbk::FromUtf8(utf8);
        for (char& c : row)
            if (c == '\t')
                c = '|';
        rows.push_back(row);
        pos = end + 1;
    }
    return rows;
}

class HkListPage : public HkViewFixture {
protected:
    void SetUp() override
    {
        HkViewFixture::SetUp();
        // MakeView needs the parent window, which does not exist if the base SetUp stopped early.
        if (HasFatalFailure())
            return;
        MakeView(cash);
    }
    // Opens the currency page and waits for its first answer.
    CJyStockQueryCashWnd* OpenCurrencies()
    {
        // The page sends a first query by itself when it opens, so no press of the button is
        // needed here.
        FromPage("跳转菜单", std::to_string(CSablonView::ePageCurrency));
        auto* page = dynamic_cast<CJyStockQueryCashWnd*>(view->GetCurrentPage());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(Answered(page));
        }
        return page;
    }
    bool Answered(CJyStockListPage* page)
    {
        // An error message ends the wait just as a record count does; the caller checks which of
        // them came.
        return RunUntil([&] { return page->StatusText() != CJyStockListPage::kQuerying; });
    }
    // Presses 查询 and waits for the answer.
    void Query(CJyStockListPage* page)
    {
        CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
        // The click clears the rows and sets the querying text before any answer is handled. The
        // wait therefore cannot mistake the previous result for the new one.
        EXPECT_EQ(page->StatusText(), CJyStockListPage::kQuerying);
        EXPECT_EQ(page->List().GetItemCount(), 0);
        EXPECT_TRUE(Answered(page));
    }
    static Lines Shown(CJyStockListPage* page)
    {
        Lines rows;
        CSortListCtrl& list = page->List();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            std::string row;
            for (int c = 0; c < list.GetColumnCount(); ++c)
                row += (c ? "|" : "") + list.GetItemText(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    static std::string Ok(const std::string& list)
    {
        return "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[" + list + "]}}";
    }
};

// Nearly every figure is different, so a value in the wrong column shows up. OpenBalance is sent
// but has no column.
const char kUsd[] = "{\"OpenBalance\":\"100\",\"AvailableBalance\":\"1000.5\",\"LedgerBalance\":\"1200\","
                    "\"CashOnHold\":\"200.25\",\"CashMov\":\"-5\",\"T1Settle\":\"1\",\"T1Balance\":\"2\","
                    "\"TodayBuy\":\"3\",\"TodaySell\":\"4\",\"ExRate\":\"7.8\",\"Currency\":\"USD\"}";

} // namespace

TEST_F(HkListPage, TheCurrencyPageShowsEveryCurrencyOfTheAccount)
{
    CJyStockQueryCashWnd* page = OpenCurrencies();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StatusText(), "查询结果：共 3 条记录");
    EXPECT_EQ(page->List().GetColumnCount(), 11);
    EXPECT_EQ(page->List().GetColumnText(6), "现金转账额");
    const Lines shown = Shown(page);
    ASSERT_EQ(shown.size(), 3u);
    // The server's own HKD row: the total in the third cell is available plus frozen, 1000000.00 +
    // 0.00.
    EXPECT_EQ(shown[0], CJyDict::GetCcyName("HKD") + "|1.0000|1000000.00|1000000.00|0.00|1000000.00|0.00|0.00|"
                                                     "1000000.00|0.00|0.00");
    // A second query replaces the rows, never adds to them.
    Query(page);
    EXPECT_EQ(Shown(page), shown);
    EXPECT_EQ(page->Rows().size(), 3u);
}

TEST_F(HkListPage, AnswersShowTheirRowsOrTheirMessage)
{
    CJyStockQueryCashWnd* page = OpenCurrencies();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* what;
        std::string answer;
        const char* status;
        size_t rows;
    };
    // A row count appears only for a readable answer whose errno is "0". A refusal shows its own
    // message, while cut-off JSON and a missing errno both end in the same general text.
    const Case cases[] = {
        {"one currency", Ok(kUsd), "查询结果：共 1 条记录", 1},
        {"refused", "{\"errno\":\"7\",\"message\":\"系统繁忙，请稍后再试\"}", "系统繁忙，请稍后再试", 0},
        {"empty", Ok(""), "查询结果：共 0 条记录", 0},
        {"unreadable", "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{\"list\":[", "未知错误", 0},
        {"no errno", "{\"message\":\"成功\",\"body\":{\"list\":[]}}", "未知错误", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the press, since the next MoneyEx request takes it.
        server.QueueAnswer("MoneyEx", c.answer);
        Query(page);
        EXPECT_EQ(page->StatusText(), c.status);
        EXPECT_EQ(size_t(page->List().GetItemCount()), c.rows);
    }
    server.QueueAnswer("MoneyEx", Ok(kUsd));
    Query(page);
    // The total is computed, 1000.5 + 200.25 = 1200.75; the other figures appear with the digits
    // they were sent with.
    EXPECT_EQ(Shown(page), Lines{"美元|7.8|1200.75|1000.5|200.25|1200|-5|1|2|3|4"});
}

// Covers an old answer handed directly to the page and one delivered late by the server. The
// server's own answer has three rows, so a count of 3 means nothing was added.
TEST_F(HkListPage, OnlyTheAnswerToTheLastQueryIsApplied)
{
    CJyStockQueryCashWnd* page = OpenCurrencies();
    ASSERT_NE(page, nullptr);
    // An answer to a request older than the last query, however it
    // arrives, adds nothing.
    auto* older = new CQueryMoneyExRequest;
    std::string text = Ok(std::string(kUsd) + "," + kUsd);
    // Parsed by hand without the server. Its two rows would make five if the page accepted them.
    older->_OnResponse(text.data(), int(text.size()));
    Query(page);
    EXPECT_EQ(older->m_rows.size(), 2u);
    // Ids grow with each request, so this one, created before the query, has the lower id.
    EXPECT_LT(older->GetID(), page->LastQueryId());
    page->OnResponse(older);
    older->Release();
    EXPECT_EQ(page->List().GetItemCount(), 3);
    EXPECT_EQ(page->StatusText(), "查询结果：共 3 条记录");

    // Two quick presses while the server holds its answers: one set of rows.
    server.SetHoldAnswers(true);
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
    // The first request must have reached the server before the second press; otherwise there
    // might be no old answer to arrive late.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_QUERY));
    server.SetHoldAnswers(false);
    // Releases held answers one at a time until none is left.
    while (server.ReleaseAnswer()) {
    }
    ASSERT_TRUE(Answered(page));
    // The condition never holds, so this runs to its time limit and gives a late answer the chance
    // to do damage before the rows are counted.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(page->List().GetItemCount(), 3);
    EXPECT_EQ(page->Rows().size(), 3u);
    EXPECT_EQ(page->StatusText(), "查询结果：共 3 条记录");
}

// A name without a dot gets ".xls" appended, and one ending in exactly ".xls" or ".XLS" is kept.
// The other endings tried here are refused, including mixed case and a bare dot.
TEST(HkExport, TheSuffixRule)
{
    struct Case {
        const char* path;
        const char* name;
        const char* written; // null: refused
    };
    const Case cases[] = {
        {"/t/a", "a", "/t/a.xls"},
        {"/t/a.xls", "a.xls", "/t/a.xls"},
        {"/t/a.XLS", "a.XLS", "/t/a.XLS"},
        {"/t/a.b", "a.b", nullptr},
        {"/t/a.Xls", "a.Xls", nullptr},
        {"/t/a.xlsx", "a.xlsx", nullptr},
        {"/t/.xls", ".xls", "/t/.xls"},
        {"/t/x.", "x.", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        EXPECT_EQ(tradecommon::CListExport::ResolvePath(c.path, c.name, out), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(out, c.written);
        }
    }
}

TEST_F(HkListPage, ExportWritesTheListAsShownOrSaysWhyNot)
{
    CJyStockQueryCashWnd* page = OpenCurrencies();
    ASSERT_NE(page, nullptr);
    TempFolder folder;
    // Drops message boxes recorded earlier, so the check after the export sees only its own.
    CTestHooks::Reset();

    // The list as shown, with a row the way a code list shows it.
    page->List().AddItem("00700", "腾讯控股", "1,000.00");
    // Given without a suffix, so the export has to add ".xls"; the file is read back under that
    // name.
    CTestHooks::QueueSaveFileAnswer(folder.File("cash"));
    CTestHooks::Click(CTestHooks::FindControl(page, CJyStockListPage::IDC_EXPORT));
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    const Lines rows = ReadBack(folder, folder.File("cash.xls"));
    // One heading row, the three currencies and the row added above.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "货币|汇价|总金额|可用金额|冻结金额|账户结余|现金转账额|T1交收|T1结余|今日买入|今日卖出");
    EXPECT_EQ(rows[1].substr(0, CJyDict::GetCcyName("HKD").size()), CJyDict::GetCcyName("HKD"));
    // The row fills 3 of 11 columns, and the other 8 come back empty. The leading zeros and the
    // comma survive, which shows that the cells are stored as text and not as numbers.
    EXPECT_EQ(rows[4], "00700|腾讯控股|1,000.00||||||||");

    // A wrong suffix and an unwritable folder: told in an error box, no file.
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {folder.File("a.b"), "保存文件格式错误，后缀名应该为“.xls”！"},
        {folder.File("missing/out.xls"),
         "文件“" + folder.File("missing/out.xls") + "”保存失败，请检查文件夹是否存在、是否可写。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CTestHooks::Reset();
        CTestHooks::QueueSaveFileAnswer(c.path);
        page->OnBnClickedExport();
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "错误信息");
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, c.text);
        EXPECT_FALSE(core::file::Exists(c.path));
    }
    // The export must not create the missing folder on its way to failing.
    EXPECT_FALSE(core::file::Exists(folder.File("missing")));

    // An empty list: told, and no dialog is opened.
    CTestHooks::Reset();
    page->List().DeleteAllItems();
    // The answer is queued although no dialog should open: if one did, the file would be written
    // and the check below would notice.
    CTestHooks::QueueSaveFileAnswer(folder.File("empty.xls"));
    page->OnBnClickedExport();
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, "列表中没有记录需要保存！");
    EXPECT_FALSE(core::file::Exists(folder.File("empty.xls")));
    // A cancelled dialog writes nothing and says nothing.
    CTestHooks::Reset();
    // The list needs a row again, or the export would stop at the empty-list message before
    // reaching the dialog.
    page->List().AddItem("x");
    // An empty path is how the hook reports a cancelled dialog.
    CTestHooks::QueueSaveFileAnswer("");
    page->OnBnClickedExport();
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}
