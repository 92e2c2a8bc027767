#pragma once

#include <string>

class CWnd;

namespace futures {

// Saves the text of an edit (the funds table, a statement) as a text file the
// user names: the GBK text with CRLF line ends, then "\r\n". The file is
// written whole or not at all.
class CTextSave {
public:
    static constexpr const char* kNothingToSave = "没有内容需要保存！";
    static constexpr const char* kOpenFailed = "打开文件失败!";

    // The dialog proposes `defaultName` with the extension "txt". TRUE when
    // a file was written.
    static bool Save(CWnd* owner, const CWnd& edit, const std::string& defaultName);
};

} // namespace futures
