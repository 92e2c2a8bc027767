/*
 * Saves a list control to an Excel file chosen by the user. Run drives the steps: it turns away an
 * empty list, shows the dialog, has ResolvePath settle the suffix, then has Write put out the
 * headings and rows in one transaction. Each way of ending has its own result, and the user is
 * told of all but success and cancelling.
 */
#include "trade/hkstock/JyStockExport.h"

#include "outside/brennic/ExcelCtrl.h"
#include "platform/core/Cursor.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/ListCtrl.h"
#include "platform/qt/MessageBox.h"

#include <cstdio>
#include <vector>

namespace sablon {

const char* const CJyStockExport::kSheetName = "导出查询表格信息";

namespace {
const char* const kFilter = "Excel 文件(*.xls)|*.xls||";
const char* const kTitle = "文件列表另存为";
const char* const kEmptyList = "列表中没有记录需要保存！";
const char* const kBadSuffix = "保存文件格式错误，后缀名应该为“.xls”！";
const char* const kErrorCaption = "错误信息";
const char* const kWriteFailed = "文件“%s”写入失败，请检查路径和权限！";
const char* const kSuffix = ".xls";
const char* const kSuffixUpper = ".XLS";
constexpr size_t kSuffixLength = 4;
// Headings are read up to this many bytes, the room of the heading buffer.
constexpr int kCellRoom = 256;

} // namespace

bool CJyStockExport::ResolvePath(const std::string& path, const std::string& fileName, std::string& out)
{
    // The file name is searched, not the path, so a dot in a folder's name doesn't count. "orders"
    // gets the suffix added, while "orders.v2" is refused.
    if (fileName.find('.') == std::string::npos) {
        out = path + kSuffix;
        return true;
    }
    // A name shorter than the suffix, such as "a.b", gets an empty tail and so is refused instead
    // of making substr start out of range.
    const std::string tail = fileName.size() >= kSuffixLength ? fileName.substr(fileName.size() - kSuffixLength) : "";
    if (tail != kSuffix && tail != kSuffixUpper)
        return false;
    out = path;
    return true;
}

bool CJyStockExport::Write(CListCtrl& list, const std::string& path)
{
    CExcelCtrl excel(path, kSheetName, true);
    excel.BeginTransaction();
    const int columns = list.GetColumnCount();
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) {
        std::string heading = list.GetColumnText(c);
        // A heading of 256 bytes or more is cut to 255, leaving one byte of the room for a
        // terminator.
        if (heading.size() >= size_t(kCellRoom))
            heading.resize(kCellRoom - 1);
        cells.push_back(heading);
    }
    excel.AddHeaders(cells, false);
    for (int r = 0, rows = list.GetItemCount(); r < rows; ++r) {
        cells.clear();
        for (int c = 0; c < columns; ++c)
            cells.push_back(list.GetItemText(r, c));
        excel.AddRow(cells, 0, false);
    }
    // The outcome rests on the commit alone; the results of the single rows are not looked at.
    return excel.Commit();
}

CJyStockExport::EResult CJyStockExport::Run(CListCtrl& list, const std::string& defaultName)
{
    CFileDialog dialog(FALSE, "xls", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, nullptr);
    dialog.m_ofn.lpstrTitle = kTitle;
    // Checked before DoModal, so an empty list never brings up the dialog built above.
    if (list.GetItemCount() == 0) {
        AfxMessageBox(kEmptyList, MB_OK);
        return eEmpty;
    }
    if (dialog.DoModal() != IDOK)
        return eCancelled;
    std::string path;
    if (!ResolvePath(dialog.GetPathName(), dialog.GetFileName(), path)) {
        MessageBox(nullptr, kBadSuffix, kErrorCaption, MB_OK | MB_ICONERROR);
        return eBadSuffix;
    }
    HCURSOR before = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const bool written = Write(list, path);
    // The old cursor returns on both outcomes, before the failure box can open.
    SetCursor(before);
    if (!written) {
        // The first call only measures. For a length of 40 the string gets 40 characters, and the
        // second call may write 41 bytes, the last being the terminator the string already holds.
        const int length = std::snprintf(nullptr, 0, kWriteFailed, path.c_str());
        std::string text(size_t(length > 0 ? length : 0), '\0');
        std::snprintf(text.data(), text.size() + 1, kWriteFailed, path.c_str());
        MessageBox(nullptr, text.c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
        return eWriteFailed;
    }
    return eWritten;
}

} // namespace sablon
