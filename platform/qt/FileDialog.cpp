#include "platform/qt/FileDialog.h"

#include "platform/qt/ControlMessages.h"
#include "platform/qt/GbkText.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"

#include "platform/core/Gbk.h"
#include "platform/core/WinApi.h"
#include "platform/core/WindowManager.h"

#include <QFileDialog>
#include <QStringList>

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
        QFileDialog::Options options;
        if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT))
            options |= QFileDialog::DontConfirmOverwrite;
        if (m_open)
            chosen = QFileDialog::getOpenFileName(parent, title, GbkText::ToQString(m_fileName), QtFilter(m_filter),
                                                  nullptr, options);
        else
            chosen = QFileDialog::getSaveFileName(parent, title, GbkText::ToQString(m_fileName), QtFilter(m_filter),
                                                  nullptr, options);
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
