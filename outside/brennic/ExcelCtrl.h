#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Writes a list as an Excel 97-2003 workbook (.xls: BIFF8 in an OLE compound
// file). Cells come as the list shows them (GBK). A text that is a plain
// number, written exactly as that number shows with its places ("16010",
// "-0.50", "1234.500"), is a number cell in a format of those places, so a
// spreadsheet sums it and still shows the same text; every other text
// (codes with leading zeros, separators, signs, percentages, more digits
// than a number keeps) is stored as Unicode text in the shared-string
// table. Rows beyond what a sheet holds go on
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

    // Number cells show at most this many places.
    static constexpr int kMaxPlaces = 10;

private:
    // One cell: a shared-string index, or a number with the places it shows.
    struct Cell {
        uint32_t text;
        double number = 0;
        uint8_t places = 0;
        bool isNumber = false;
    };
    using Row = std::vector<Cell>; // one per column
    uint32_t Intern(const std::string& gbk);
    Cell MakeCell(const std::string& gbk);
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
