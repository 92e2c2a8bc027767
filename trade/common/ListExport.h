#pragma once

// Export of a trade list to an Excel workbook, one flow for every list page:
// an empty list is refused before any dialog; the save-as dialog offers the
// page's default name; a name without '.' gets ".xls", any suffix other
// than ".xls" or ".XLS" is refused; the headings and the cells, exactly as
// shown, go to one sheet. A write that fails leaves no file and says so,
// naming the file.

#include <functional>
#include <string>
#include <vector>

class CListCtrl;
class CWnd;

namespace tradecommon {

class CListExport {
public:
    // What is written: the headings, and the cells of each row as shown.
    struct TTable {
        std::vector<std::string> headings;
        int rows = 0;
        // Fills `cells` with the texts of `row`, one per heading.
        std::function<void(int row, std::vector<std::string>& cells)> cellsOf;
    };

    // Gone: the owner went while the save-as dialog was open; nothing is
    // read of its list then, nor written.
    enum class EResult { Empty, Cancelled, BadSuffix, Failed, Written, Gone };

    // The table of a list control as it shows it (headings with room for
    // 255 characters, cells through the control, virtual lists included).
    static TTable FromList(const CListCtrl& list);

    // The whole flow, message boxes owned by `owner` (may be null). A page
    // may name its own text for a failed write (shown as it is); otherwise
    // the box names the file.
    // The table is taken twice: for the empty check before the dialog and
    // for the file after it, as the list may fill again while it is open.
    static EResult Run(CWnd* owner, const std::function<TTable()>& take, const char* defaultName,
                       const char* failedText = nullptr);
    static EResult Run(CWnd* owner, const CListCtrl& list, const char* defaultName, const char* failedText = nullptr)
    {
        return Run(owner, [&list] { return FromList(list); }, defaultName, failedText);
    }

    // The path to write for the chosen path and its file name: ".xls"
    // appended when the name holds no '.'; false for any other suffix than
    // ".xls" or ".XLS".
    static bool ResolvePath(const std::string& path, const std::string& fileName, std::string& out);
    // Writes the workbook; false (and no file) when it cannot be written.
    static bool WriteXls(const std::string& path, const TTable& table);

    static constexpr const char* kSheetName = "导出查询表格信息";
    static constexpr const char* kEmptyText = "列表中没有记录需要保存！";
    static constexpr const char* kSuffixText = "保存文件格式错误，后缀名应该为“.xls”！";
    static constexpr const char* kErrorCaption = "错误信息";
    static constexpr const char* kDialogTitle = "文件列表另存为";
    static constexpr const char* kFilter = "Excel 文件(*.xls)|*.xls||";
    // The error box of a failed write, %s the file's path.
    static constexpr const char* kWriteFailedFormat = "文件“%s”保存失败，请检查文件夹是否存在、是否可写。";
};

} // namespace tradecommon
