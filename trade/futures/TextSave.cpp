/*
 * Asks for a file name and writes an edit's text there. An empty edit is reported before the
 * dialog is shown, and a failed write after it.
 */
#include "trade/futures/TextSave.h"

#include "platform/core/File.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"

namespace futures {

namespace {

const char* const kCaption = "提示";
const char* const kFilter = "Describe File(*.txt)|*.txt|All Files(*.*)|*.*||";
const char* const kTitle = "文件另存为";

} // namespace

bool CTextSave::Save(CWnd* owner, const CWnd& edit, const std::string& defaultName)
{
    CFileDialog dialog(FALSE, "txt", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, owner);
    dialog.m_ofn.lpstrTitle = kTitle;
    HWND ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;

    std::string text;
    edit.GetWindowText(text);
    if (text.empty()) {
        ::MessageBox(ownerWindow, kNothingToSave, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Cancelling is no error, so it returns false without a message.
    if (dialog.DoModal() != IDOK)
        return false;
    // Line ends as a text-mode file writes them, whatever the edit gave.
    const std::string data = core::file::ToCrlf(core::file::FromCrlf(text)) + "\r\n";
    // FromCrlf runs first so that existing CRLF pairs are not doubled: "a\r\nb" becomes "a\nb",
    // then "a\r\nb", and is written as "a\r\nb\r\n".
    if (!core::file::WriteFileAtomic(dialog.GetPathName(), data)) {
        ::MessageBox(ownerWindow, kOpenFailed, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

} // namespace futures
