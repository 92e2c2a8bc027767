// A list page's export: the checks before and after the save-as dialog, and
// the workbook read back by an independent reader.

#include "trade/common/ListCells.h"
#include "trade/common/ListExport.h"
#include "trade/common/ListModel.h"

#include "outside/brennic/SortListCtrl.h"
#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/qt/TestHooks.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using tradecommon::CListExport;
using EResult = tradecommon::CListExport::EResult;

namespace {

constexpr UINT kList = 2012;
constexpr const char* kDefaultName = "当日委托记录";

// A virtual list page over a list model, as the deals page is: a summary
// row reads "汇总", a price not yet known "-".
class VirtualPage : public CWnd {
public:
    // Each record is one row as a vector of GBK cell texts, indexed by column, so a row needs as
    // many cells as the list has headings.
    tradecommon::CListModel<std::vector<std::string>> model;
    CSortListCtrl list;

    // The page is created before the list because the list is its child and sends it the
    // notifications that OnNotify answers. LVS_OWNERDATA makes the list hold only a row count and
    // no texts of its own.
    VirtualPage()
    {
        CreateEx(0, nullptr, "page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 400}, nullptr, 0);
        list.Create(LVS_REPORT | LVS_OWNERDATA | WS_VISIBLE, RECT{0, 0, 580, 380}, this, kList);
        const char* headings[] = {"证券代码", "证券名称", "成交数量", "成交价格"};
        list.SetHeadings(headings, 4, LVCFMT_LEFT);
        list.SetDefaultSort(0);
    }
    // The model is filled before the count is set, so that when the list asks for a row under the
    // new count, the record is already there.
    void Show(std::vector<std::vector<std::string>> rows)
    {
        model.Fill(std::move(rows));
        list.SetItemCount(model.RowCount());
    }

protected:
    // Answers the list's request for a cell text by looking the row up in the model at that
    // moment, so what is read always follows the latest Show.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            const auto* row = model.Record(info->item.iItem);
            // A row index the model has no record for gives null; the request is then answered
            // with -1 and the text buffer is left untouched.
            if (!row) {
                *result = -1;
                return TRUE;
            }
            // The text is copied only when the list asks for it, within the buffer size the list
            // gives. A column past the record's cells makes at() throw instead of reading beyond
            // the row.
            if (info->item.mask & LVIF_TEXT)
                tradecommon::CopyCellText(row->at(size_t(info->item.iSubItem)), info->item.pszText,
                                          info->item.cchTextMax);
        }
        *result = 0;
        return TRUE;
    }
};

// The summary here is an ordinary third record, with 600 + 200 = 800 as its quantity, so Record
// finds it like the others. Its blank cells and the "-" must come through the export unchanged.
const std::vector<std::vector<std::string>> kRows = {
    {"600000", "浦发银行", "600", "10.13"},
    {"00700", "腾讯控股", "200", "-"},
    {tradecommon::kTotalRowText, "", "800", ""},
};

// The cells are held in GBK while the workbook is read back as UTF-8, so expected rows are
// converted before they are compared.
std::vector<std::string> Utf8(const std::vector<std::string>& gbk)
{
    std::vector<std::string> out;
    for (const std::string& text : gbk)
        out.push_back(core::gbk::ToUtf8(text));
    return out;
}

// The hooks are shared by all tests, so they are reset on both sides of each one: a queued answer
// or a recorded message box must not reach the next test.
struct ListExportTest : ::testing::Test {
    TempFolder folder;
    VirtualPage page;
    void SetUp() override { CTestHooks::Reset(); }
    void TearDown() override { CTestHooks::Reset(); }
};

} // namespace

// A name without a dot gets ".xls" added; one with a dot must already end in ".xls" or ".XLS", so
// "a.b" is refused and does not become "a.b.xls".
TEST(ListExportPath, SuffixRule)
{
    struct Case {
        const char* name;
        bool accepted;
        const char* path;
    };
    const Case cases[] = {
        {"x", true, "/d/x.xls"},       {"x.XLS", true, "/d/x.XLS"},  {"x.xls", true, "/d/x.xls"},
        {"x.Xls", false, ""},          {"x.txt", false, ""},         {"a.b", false, ""},
        {"报表", true, "/d/报表.xls"}, {".xls", true, "/d/.xls"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(CListExport::ResolvePath(std::string("/d/") + c.name, c.name, out), c.accepted) << c.name;
        // The resulting path is compared only for accepted names; for a refused one just the
        // verdict counts.
        if (c.accepted) {
            EXPECT_EQ(out, c.path);
        }
    }
}

// The list may fill again while the save-as dialog is open (the account
// cache's tick runs in its loop): the file holds the rows shown when it is
// written, none blank and none missing.
TEST_F(ListExportTest, RowsShownWhenTheFileIsWrittenGoInIt)
{
    // One row is enough to pass the empty-list check, so the dialog opens and the queued callback
    // can swap the rows.
    page.Show({kRows[0]});
    CTestHooks::QueueSaveFileAnswer(folder.File("grown"), [&] { page.Show(kRows); });
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Written);
    auto sheets = ReadXlsBack(folder, folder.File("grown.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    // Three records and the heading row make four; the size is asserted first so that the loop
    // cannot index past the rows read.
    ASSERT_EQ(sheets[0].rows.size(), kRows.size() + 1);
    for (size_t r = 0; r < kRows.size(); ++r)
        EXPECT_EQ(sheets[0].rows[r + 1], Utf8(kRows[r]));

    // Now the list shrinks from three rows to one. The row kept is the second, so writing the old
    // first row would be noticed as well as a wrong count.
    CTestHooks::QueueSaveFileAnswer(folder.File("shrunk"), [&] { page.Show({kRows[1]}); });
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Written);
    sheets = ReadXlsBack(folder, folder.File("shrunk.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 2u);
    EXPECT_EQ(sheets[0].rows[1], Utf8(kRows[1]));
}

TEST_F(ListExportTest, TheFileReadBackIsTheListAsShown)
{
    page.Show(kRows);
    CTestHooks::QueueSaveFileAnswer(folder.File("x"));
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Written);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());

    const auto sheets = ReadXlsBack(folder, folder.File("x.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, core::gbk::ToUtf8(CListExport::kSheetName));
    ASSERT_EQ(sheets[0].rows.size(), 4u);
    EXPECT_EQ(sheets[0].rows[0], Utf8({"证券代码", "证券名称", "成交数量", "成交价格"}));
    for (size_t r = 0; r < kRows.size(); ++r)
        EXPECT_EQ(sheets[0].rows[r + 1], Utf8(kRows[r]));
    // The bytes are spelled out because the loop above passes its expected texts through ToUtf8,
    // and an error in that conversion could otherwise hide on both sides.
    EXPECT_EQ(sheets[0].rows[3][0], "\xE6\xB1\x87\xE6\x80\xBB"); // 汇总 in UTF-8: U+6C47 U+603B

    // ".XLS" is kept as it is.
    CTestHooks::QueueSaveFileAnswer(folder.File("y.XLS"));
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Written);
    EXPECT_TRUE(core::file::Exists(folder.File("y.XLS")));
    EXPECT_FALSE(core::file::Exists(folder.File("y.XLS.xls")));
}

TEST_F(ListExportTest, RefusalsWriteNothing)
{
    // An empty list: the box before any dialog (the queued answer is left).
    page.Show({});
    CTestHooks::QueueSaveFileAnswer(folder.File("empty"));
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Empty);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, CListExport::kEmptyText);
    // The low four bits of a message box type hold its buttons, the next four its icon.
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].type & 0xF, MB_OK);
    // Drops the answer that was never used, which the next export would otherwise take as its own.
    CTestHooks::Reset();

    // A wrong suffix, in either spelling.
    page.Show(kRows);
    for (const char* name : {"x.Xls", "x.txt"}) {
        CTestHooks::Reset();
        CTestHooks::QueueSaveFileAnswer(folder.File(name));
        EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::BadSuffix) << name;
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, CListExport::kSuffixText);
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, CListExport::kErrorCaption);
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].type & 0xF0, MB_ICONERROR);
    }

    // The dialog cancelled.
    CTestHooks::Reset();
    CTestHooks::QueueSaveFileAnswer("");
    EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Cancelled);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    // All the refusals above share this folder, so one look at the end shows that none of them
    // left a file.
    EXPECT_TRUE(core::file::ListFolder(folder.Path()).empty());
}

TEST_F(ListExportTest, AFailedWriteSaysSoNamingTheFileAndLeavesNone)
{
    page.Show(kRows);
    const std::string locked = folder.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ASSERT_TRUE(core::file::SetReadOnly(locked, TRUE));
    // Two ways to fail: a folder that exists but is read-only, and one that does not exist. Both
    // names already end in ".xls", so the message must hold the path exactly as queued.
    for (const std::string& path : {locked + "/out.xls", folder.File("missing/out.xls")}) {
        CTestHooks::Reset();
        CTestHooks::QueueSaveFileAnswer(path);
        EXPECT_EQ(CListExport::Run(&page, page.list, kDefaultName), EResult::Failed) << path;
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, CListExport::kErrorCaption);
        EXPECT_NE(CTestHooks::MessageBoxes()[0].text.find(path), std::string::npos)
            << CTestHooks::MessageBoxes()[0].text;
        EXPECT_EQ(CTestHooks::MessageBoxes()[0].type & 0xF0, MB_ICONERROR);
    }
    EXPECT_TRUE(core::file::ListFolder(locked).empty());
    // A failed export does not create the folder it lacked.
    EXPECT_FALSE(core::file::Exists(folder.File("missing")));
    core::file::SetReadOnly(locked, FALSE);
}
