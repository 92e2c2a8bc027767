// The .xls export, read back by an independent reader (python3-xlrd).

#include "outside/brennic/CompoundFile.h"
#include "outside/brennic/ExcelCtrl.h"

#include "platform/core/File.h"
#include "platform/core/Gbk.h"

#include "tests/support/TempFolder.h"
#include "tests/support/XlsReadBack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

const char kSheet[] = "导出查询表格信息";

std::vector<std::string> Utf8(const std::vector<std::string>& gbk)
{
    std::vector<std::string> out;
    for (const std::string& s : gbk)
        out.push_back(core::gbk::ToUtf8(s));
    return out;
}

TEST(ExcelCtrl, EveryHeadingAndCellReadsBackAsTheListShowsIt)
{
    TempFolder folder;
    const std::string path = folder.File("export.xls");
    // "\x95\x5C" is a character whose trail byte is '\'; "\x80" the euro sign.
    const std::vector<std::string> headings = {"合约", "买卖", "价格", "备注"};
    const std::vector<std::vector<std::string>> rows = {
        {"CL1906", "买", "1,234.50", "\x95\x5C\x80 a|b"},
        {"HSI", "卖", "-12%", "-"},
        {"表", "", "0.001", std::string(300, 'x')},
        {"表", "买", "1e5", "ASCII only"}, // a repeated text is shared
    };
    CExcelCtrl excel(path, kSheet, true);
    excel.BeginTransaction();
    excel.AddHeaders(headings, false);
    for (const auto& r : rows)
        excel.AddRow(r, 0, false);
    ASSERT_TRUE(excel.Commit());

    const auto sheets = ReadXlsBack(folder, path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, core::gbk::ToUtf8(kSheet));
    ASSERT_EQ(sheets[0].rows.size(), rows.size() + 1);
    EXPECT_EQ(sheets[0].rows[0], Utf8(headings));
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(sheets[0].rows[r + 1], Utf8(rows[r])) << "row " << r;
    // Checked against Unicode itself too: U+661E, not a backslash.
    EXPECT_EQ(sheets[0].rows[1][3], std::string(reinterpret_cast<const char*>(u8"\u661e\u20ac a|b")));
}

// A spreadsheet sums the number columns: a cell whose text is a plain number,
// shown exactly as the number is in its places, is a number cell that still
// shows that text; anything else stays text (codes with leading zeros,
// separators, signs, percentages, more digits than a number keeps).
TEST(ExcelCtrl, NumbersAsShownAreNumberCells)
{
    TempFolder folder;
    const std::string path = folder.File("numbers.xls");
    const struct {
        const char* text;
        bool number;
    } cells[] = {
        {"16010", true}, {"-0.50", true}, {"1234.500", true}, {"0", true}, {"0.001", true},
        {"20240229", true}, {"123456789012345", true}, {"00700", false}, {"1,234.50", false},
        {"5.00%", false}, {"+3", false}, {".5", false}, {"7.", false}, {"1e5", false}, {" 12", false},
        {"12345678901234567", false}, {"-0", false}, {"CL1906", false}, {"0.12345678901", false},
    };
    std::vector<std::string> row;
    for (const auto& c : cells)
        row.push_back(c.text);
    CExcelCtrl excel(path, kSheet, true);
    excel.BeginTransaction();
    excel.AddHeaders(std::vector<std::string>(row.size(), "列"), false);
    excel.AddRow(row, 0, false);
    excel.AddRow(row, 0, false); // numbers and texts repeat in a column
    ASSERT_TRUE(excel.Commit());

    const auto sheets = ReadXlsBack(folder, path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 3u);
    for (size_t r = 1; r < 3; ++r)
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(sheets[0].rows[r][i], row[i]) << "shown as in the list";
            EXPECT_EQ(sheets[0].numbers[r][i], cells[i].number) << row[i];
        }
    EXPECT_FALSE(sheets[0].numbers[0][0]) << "headings are text";
}

TEST(ExcelCtrl, HeadingOnlyFileLivesInTheMiniStreamAndReads)
{
    TempFolder folder;
    const std::string path = folder.File("heads.xls");
    CExcelCtrl excel(path, kSheet, true);
    excel.BeginTransaction();
    excel.AddHeaders({"代码", "名称"}, true);
    ASSERT_LT(excel.BuildWorkbookStream().size(), CCompoundFile::kMiniStreamCutoff);
    ASSERT_TRUE(excel.Commit());
    const auto sheets = ReadXlsBack(folder, path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 1u);
    EXPECT_EQ(sheets[0].rows[0], Utf8({"代码", "名称"}));
}

TEST(ExcelCtrl, LargeFileNeedingDifatSectorsReads)
{
    TempFolder folder;
    const std::string path = folder.File("big.xls");
    CExcelCtrl excel(path, kSheet, true);
    excel.BeginTransaction();
    excel.AddHeaders({"序号", "内容"});
    // Distinct long texts, so the shared strings make the file large.
    const int rows = 14000;
    for (int i = 0; i < rows; ++i)
        excel.AddRow({std::to_string(i), std::to_string(i) + std::string(500, char('a' + i % 26))});
    ASSERT_TRUE(excel.Commit());
    std::string bytes;
    ASSERT_TRUE(core::file::ReadFile(path, bytes));
    ASSERT_GT(bytes.size(), 7u * 1024 * 1024);
    // More than 109 allocation-table sectors: the header names a DIFAT sector.
    EXPECT_GT(uint32_t(uint8_t(bytes[72])), 0u);
    const auto sheets = ReadXlsBack(folder, path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), size_t(rows + 1));
    EXPECT_EQ(sheets[0].rows[rows][0], std::to_string(rows - 1));
    EXPECT_EQ(sheets[0].rows[7777][1], "7776" + std::string(500, char('a' + 7776 % 26)));
}

TEST(ExcelCtrl, RowsBeyondASheetGoOnToNumberedSheetsAndLongCellsAreCut)
{
    TempFolder folder;
    const std::string path = folder.File("many.xls");
    CExcelCtrl excel(path, kSheet, true);
    excel.BeginTransaction();
    excel.AddHeaders({"行"});
    const int rows = 2 * 65535 + 10;
    for (int i = 0; i < rows; ++i)
        excel.AddRow({std::to_string(i)});
    // Wide characters across the cut: 40,000 of them, cut at 32,767.
    std::string longCell;
    for (int i = 0; i < 40000; ++i)
        longCell += "长";
    excel.AddRow({longCell});
    ASSERT_TRUE(excel.Commit());

    const auto sheets = ReadXlsBack(folder, path);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[1].name, core::gbk::ToUtf8(kSheet) + " (2)");
    EXPECT_EQ(sheets[2].name, core::gbk::ToUtf8(kSheet) + " (3)");
    ASSERT_EQ(sheets[0].rows.size(), 65536u);
    ASSERT_EQ(sheets[1].rows.size(), 65536u);
    ASSERT_EQ(sheets[2].rows.size(), 12u);
    for (const XlsSheet& s : sheets)
        EXPECT_EQ(s.rows[0][0], core::gbk::ToUtf8("行"));
    EXPECT_EQ(sheets[0].rows[65535][0], "65534");
    EXPECT_EQ(sheets[1].rows[1][0], "65535");
    EXPECT_EQ(sheets[2].rows[10][0], std::to_string(rows - 1));
    std::string expected;
    for (int i = 0; i < 32767; ++i)
        expected += core::gbk::ToUtf8("长");
    EXPECT_EQ(sheets[2].rows[11][0], expected);
}

TEST(ExcelCtrl, UnwritableTargetsFailAndLeaveNoFile)
{
    TempFolder folder;
    auto write = [](const std::string& path, bool replace) {
        CExcelCtrl excel(path, kSheet, replace);
        excel.BeginTransaction();
        excel.AddHeaders({"a"});
        excel.AddRow({"1"});
        return excel.Commit();
    };
    // A missing folder.
    EXPECT_FALSE(write(folder.File("missing/out.xls"), true));
    EXPECT_FALSE(core::file::Exists(folder.File("missing")));

    // A read-only folder: nothing, not even the temporary file, is left.
    const std::string locked = folder.File("locked");
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    ASSERT_TRUE(core::file::SetReadOnly(locked, TRUE));
    EXPECT_FALSE(write(locked + "/out.xls", true));
    EXPECT_TRUE(core::file::ListFolder(locked).empty());
    core::file::SetReadOnly(locked, FALSE);

    // An existing file is kept unless the export replaces it.
    const std::string existing = folder.File("old.xls");
    ASSERT_TRUE(core::file::WriteFile(existing, "old"));
    EXPECT_FALSE(write(existing, false));
    std::string bytes;
    core::file::ReadFile(existing, bytes);
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(write(existing, true));
    EXPECT_EQ(ReadXlsBack(folder, existing).size(), 1u);
    // Backslashes name folders too.
    EXPECT_TRUE(write(folder.Path() + "\\back.xls", true));
    EXPECT_TRUE(core::file::Exists(folder.File("back.xls")));
}

} // namespace
