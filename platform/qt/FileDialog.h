#pragma once

// The save (or open) file dialog: a title, a default extension and name, a
// filter of "text|*.ext|...|" pairs; the chosen path in GBK. Under test the
// answer comes from CTestHooks.

#include "platform/core/Wnd.h"

#include <string>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    // IDOK with a path chosen, else IDCANCEL.
    INT_PTR DoModal();

    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;

    // The dialog's caption (null: the default).
    struct {
        const char* lpstrTitle = nullptr;
        DWORD Flags = 0;
    } m_ofn;

private:
    BOOL m_open;
    std::string m_defaultExt;
    std::string m_fileName;
    std::string m_filter;
    CWnd* m_parent;
    std::string m_path;
};
