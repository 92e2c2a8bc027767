#pragma once

#include <string>

// One line for an account's log: the day it belongs to ("%Y%m%d") picks the
// file, the text is appended as it stands (callers end it with "\r\n").
struct tagCache {
    std::string day;
    std::string text;
};

// The log of one account: "log/<account>_<day>.log" in the program folder.
// The account id and the day become parts of a file name only in a safe
// form (see SafeName), so whatever they hold the file stays in the log
// folder and two accounts never share one.
class CLogFile {
public:
    explicit CLogFile(std::string account);

    // Appends the line's bytes; a failed write loses only that line.
    void AddLog(const tagCache& line);

    const std::string& Account() const { return m_account; }
    // The file a line of that day goes to.
    std::string PathFor(const std::string& day) const;
    // The folder every account's log lies in.
    static std::string LogFolder();
    // `text` as a file name part: [A-Za-z0-9_-] kept, every other character
    // (one GBK character at a time) becomes '_', and when anything was
    // replaced '.' and a short hash of the original text follow, so two
    // texts never give the same name.
    static std::string SafeName(const std::string& text);

private:
    std::string m_account;
};
