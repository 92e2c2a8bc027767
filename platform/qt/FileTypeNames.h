#pragma once

// The type column of the file dialogs in the program's language, as the
// desktop names them: "文件夹" for a folder, "XLS 文件" for a file by its
// extension, "文件" for one without. Qt's own names ("Folder", "Excel
// spreadsheet") have no Chinese translation.

#include <QFileIconProvider>

namespace qtbridge {

class FileTypeNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

} // namespace qtbridge
