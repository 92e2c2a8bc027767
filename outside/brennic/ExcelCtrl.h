#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Writes a list as an Excel 97-2003 workbook (.xls: BIFF8 in an OLE compound
// file). Every cell is text, taken as the list shows it (GBK) and stored as
// Unicode in the shared-string table. Rows beyond what a sheet holds go on
// to further sheets of the same name with " (2)", " (3)" appended, each
// starting with the headings again, and a text longer than a cell holds is
// cut there.
//
//   CExcelCtrl excel(path, "导出查询表格信息", true);
//   excel.BeginTransaction();
//   excel.AddHeaders(headings, false);
//   for (...) excel.AddRow(cells, 0, false);
//   bool written = excel.Commit();
class CExcelCtrl {
public:
    // `replace`: an existing file at `path` is replaced; false keeps it and
    // Commit fails.
    CExcelCtrl(std::string path, std::string sheetName, bool replace);

    // Starts a new workbook, dropping anything added before.
    bool BeginTransaction();
    // The heading row. `autoWidth`: widen the columns to their texts.
    bool AddHeaders(const std::vector<std::string>& headings, bool autoWidth = false);
    // One row, appended in call order, its first text in column
    // `firstColumn`.
    bool AddRow(const std::vector<std::string>& cells, int firstColumn = 0, bool autoWidth = false);
    // Writes the file: a temporary file beside the target, renamed over it.
    // False, with neither file left, when the folder is missing or
    // read-only or the write fails.
    bool Commit();

    // The format's limits.
    static constexpr uint32_t kMaxRowsPerSheet = 65536;
    static constexpr uint32_t kMaxColumns = 256;
    static constexpr size_t kMaxCellChars = 32767;
    static constexpr size_t kMaxSheetNameChars = 31;

    // The workbook stream alone (what Commit wraps in the compound file).
    std::string BuildWorkbookStream() const;

private:
    using Row = std::vector<uint32_t>; // shared-string indexes, one per column
    uint32_t Intern(const std::string& gbk);
    Row ToRow(const std::vector<std::string>& texts, int firstColumn, bool autoWidth);

    std::string m_path;
    std::string m_sheetName;
    bool m_replace;

    std::vector<std::u16string> m_strings;
    std::unordered_map<std::u16string, uint32_t> m_index;
    uint32_t m_totalCells = 0;
    bool m_hasHeadings = false;
    Row m_headings;
    std::vector<Row> m_rows;
    std::vector<uint16_t> m_widths; // in characters; 0 leaves the default
};
