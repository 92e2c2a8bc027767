#pragma once

#include <string>

class CListCtrl;

namespace sablon {

// The export of a list page: a save-as dialog, then the list as shown
// (headings, then every row in the list's current order) written to an
// Excel file through the trade controls' CExcelCtrl. One step a page
// calls, so a shared export flow can take its place.
class CJyStockExport {
public:
    enum EResult {
        eEmpty,       // the list has no rows: told, no dialog
        eCancelled,   // the dialog was cancelled
        eBadSuffix,   // the name ends in another suffix: told
        eWriteFailed, // the file could not be written: told, no file left
        eWritten,
    };

    static const char* const kSheetName;

    // The whole flow; `defaultName` is the dialog's file name.
    static EResult Run(CListCtrl& list, const std::string& defaultName);
    // The path to write for the path and file name the dialog gave: a name
    // without a "." gets ".xls" added; else it must end in ".xls" or
    // ".XLS". False when the suffix is refused.
    static bool ResolvePath(const std::string& path, const std::string& fileName, std::string& out);
    // Writes the list; false when the file could not be written.
    static bool Write(CListCtrl& list, const std::string& path);
};

} // namespace sablon
