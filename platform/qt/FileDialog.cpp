#include "platform/qt/FileDialog.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/FileTypeNames.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Gbk.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

using qtbridge::GbkText;

namespace {

// "Excel 文件(*.xls)|*.xls|所有文件(*.*)|*.*||" as Qt's "name (*.xls);;...".
QString QtFilter(const std::string& filter)
{
    QStringList parts = GbkText::ToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString name = parts[i];
        QString pattern = parts[i + 1];
        out << (name.contains(pattern) ? name : name + QStringLiteral(" (") + pattern.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

// The part of a GBK path after its last separator.
std::string NameOf(const std::string& path)
{
    size_t slash = core::gbk::FindLast(path, '/');
    size_t backslash = core::gbk::FindLast(path, '\\');
    size_t cut = std::string::npos;
    if (slash != std::string::npos)
        cut = slash;
    if (backslash != std::string::npos && (cut == std::string::npos || backslash > cut))
        cut = backslash;
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// QFileSystemModel's columns: name, then size, type and date.
constexpr int kNameColumn = 0;
constexpr int kFittedColumns[] = {1, 2, 3};
// The name column keeps at least this much when the others take the view.
constexpr int kFewestNamePixels = 120;

// The detail view's size, type and date columns as wide as what they show
// once a folder is read (Qt's fixed widths cut a date to "17 Dec…:03:06"),
// and the name column the rest of the view, down to its fewest pixels;
// the trader may still size them.
void FitColumns(QFileDialog& dialog)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* tree = dialog.findChild<QTreeView*>();
    if (!model || !tree)
        return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, [tree] {
        int fitted = 0;
        for (int column : kFittedColumns) {
            tree->resizeColumnToContents(column);
            fitted += tree->columnWidth(column);
        }
        tree->setColumnWidth(kNameColumn, std::max(kFewestNamePixels, tree->viewport()->width() - fitted));
    });
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExt(defaultExt ? defaultExt : ""), m_fileName(fileName ? fileName : ""),
      m_filter(filter ? filter : ""), m_parent(parent)
{
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    std::string answer;
    bool accepted = false;
    const core::WindowManager::ModalScope loop(m_parent ? m_parent->GetSafeHwnd() : nullptr);
    if (!CTestHooks::AnswerSaveFile(answer, accepted, m_fileName)) {
        qtbridge::WidgetBackend* backend =
            m_parent ? qtbridge::WidgetBackend::Of(m_parent->GetSafeHwnd()) : nullptr;
        QWidget* parent = backend && backend->Widget() ? backend->Widget()->window() : nullptr;
        QString title = m_ofn.lpstrTitle ? GbkText::ToQString(m_ofn.lpstrTitle) : QString();
        QString chosen;
        // The dialog takes the mouse, as every modal loop does.
        ::ReleaseCapture();
        // The dialog keeps a pointer to its type names: they outlive it.
        qtbridge::FileTypeNames types;
        QFileDialog dialog(parent, title, GbkText::ToQString(m_fileName), QtFilter(m_filter));
        dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setIconProvider(&types);
        FitColumns(dialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
        accepted = !chosen.isEmpty();
        answer = GbkText::FromQString(chosen);
    }
    if (!accepted)
        return IDCANCEL;
    // A name typed without an extension gets the default one.
    if (!m_defaultExt.empty() && NameOf(answer).find('.') == std::string::npos)
        answer += "." + m_defaultExt;
    m_path = answer;
    return IDOK;
}

std::string CFileDialog::GetFileName() const
{
    return NameOf(m_path);
}

std::string CFileDialog::GetFileExt() const
{
    std::string name = GetFileName();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
