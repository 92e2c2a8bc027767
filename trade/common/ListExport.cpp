/*
 * Takes a list from the screen into an .xls workbook. Run asks for the table once to turn an empty
 * list away, shows the save-as dialog, settles the path with ResolvePath, then asks for the table
 * again and hands it to WriteXls. A table from FromList holds copies of the headings and the row
 * count, while its cells are pulled row by row through a callback that refers to the list control,
 * so the control must outlive the table.
 */
#include "trade/common/ListExport.h"

#include "outside/brennic/ExcelCtrl.h"
#include "platform/core/Cursor.h"
#include "platform/core/Gbk.h"
#include "platform/core/WinApi.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/ListCtrl.h"
#include "platform/qt/MessageBox.h"

#include <cstdio>
#include <cstring>

namespace tradecommon {

namespace {

// The suffix a workbook's name must end with, in either of its two cases.
constexpr const char* kSuffixLower = ".xls";
constexpr const char* kSuffixUpper = ".XLS";
constexpr size_t kSuffixLength = 4;

// Room for a cell's text, as much as the list control hands out.
constexpr int kCellTextMax = 1024;

HWND OwnerOf(CWnd* owner) { return owner ? owner->GetSafeHwnd() : nullptr; }

// Shows the wait cursor while alive.
class CWaitCursorScope {
public:
    CWaitCursorScope() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~CWaitCursorScope() { SetCursor(m_previous); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    HCURSOR m_previous;
};

} // namespace

CListExport::TTable CListExport::FromList(const CListCtrl& list)
{
    TTable table;
    const int columns = list.GetColumnCount();
    for (int c = 0; c < columns; ++c)
        table.headings.push_back(list.GetColumnText(c));
    table.rows = list.GetItemCount();
    table.cellsOf = [&list, columns](int row, std::vector<std::string>& cells) {
        cells.resize(size_t(columns));
        char text[kCellTextMax];
        for (int c = 0; c < columns; ++c) {
            // Emptied for each column, so a call that writes nothing gives an empty cell and not
            // the text of the column before.
            text[0] = '\0';
            list.GetItemText(row, c, text, int(sizeof text));
            cells[size_t(c)].assign(text, ::strnlen(text, sizeof text));
        }
    };
    return table;
}

bool CListExport::ResolvePath(const std::string& path, const std::string& fileName, std::string& out)
{
    // Only the file name is searched: with the folder "a.b" and the name "list" the folder's dot
    // does not count, and the path gets ".xls" appended.
    if (core::gbk::Find(fileName, '.') == std::string::npos) {
        out = path + kSuffixLower;
        return true;
    }
    // Without this check a name such as "a.b" would make 3 - 4 wrap around as an unsigned number,
    // and substr would throw.
    if (fileName.size() >= kSuffixLength) {
        const std::string suffix = fileName.substr(fileName.size() - kSuffixLength);
        // The last four characters must match exactly: "a.xlsx" yields "xlsx" and "a.Xls" keeps
        // its mixed case, so both are refused.
        if (suffix == kSuffixLower || suffix == kSuffixUpper) {
            out = path;
            return true;
        }
    }
    return false;
}

bool CListExport::WriteXls(const std::string& path, const TTable& table)
{
    CExcelCtrl excel(path, kSheetName, true);
    excel.BeginTransaction();
    // AddHeaders and AddRow only report a text cut at a cell's limit; the
    // file exists exactly when Commit succeeds.
    excel.AddHeaders(table.headings, false);
    std::vector<std::string> cells;
    for (int row = 0; row < table.rows; ++row) {
        cells.clear();
        if (table.cellsOf)
            table.cellsOf(row, cells);
        excel.AddRow(cells, 0, false);
    }
    return excel.Commit();
}

CListExport::EResult CListExport::Run(CWnd* owner, const std::function<TTable()>& take, const char* defaultName,
                                      const char* failedText)
{
    if (take().rows <= 0) {
        AfxMessageBox(kEmptyText, MB_OK);
        return EResult::Empty;
    }
    CFileDialog dialog(FALSE, "xls", defaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, owner);
    dialog.m_ofn.lpstrTitle = kDialogTitle;
    // The table reads the owner's list: the owner's window going (its
    // object goes after it) ends the run.
    const HWND ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
    const INT_PTR answer = dialog.DoModal();
    if (ownerWindow && !::IsWindow(ownerWindow))
        return EResult::Gone;
    // Asked after the window check, so an owner that went gives Gone whichever way the dialog
    // closed.
    if (answer != IDOK)
        return EResult::Cancelled;
    std::string path;
    if (!ResolvePath(dialog.GetPathName(), dialog.GetFileName(), path)) {
        MessageBox(OwnerOf(owner), kSuffixText, kErrorCaption, MB_OK | MB_ICONERROR);
        return EResult::BadSuffix;
    }
    bool written = false;
    {
        CWaitCursorScope wait;
        written = WriteXls(path, take());
    }
    if (!written && failedText) {
        MessageBox(OwnerOf(owner), failedText, kErrorCaption, MB_OK | MB_ICONERROR);
        return EResult::Failed;
    }
    if (!written) {
        // The 256 extra bytes hold the fixed words around the path and the terminator; snprintf
        // cuts at the buffer's end.
        std::vector<char> text(path.size() + 256);
        std::snprintf(text.data(), text.size(), kWriteFailedFormat, path.c_str());
        MessageBox(OwnerOf(owner), text.data(), kErrorCaption, MB_OK | MB_ICONERROR);
        return EResult::Failed;
    }
    return EResult::Written;
}

} // namespace tradecommon
