#pragma once

#include <string>

// One line for an account's log: the day it belongs to ("%Y%m%d") picks the
// file, the text is appended as it stands (callers end it with "\r\n").
struct tagCache {
    std::string day;
    std::string text;
};

// The log of one account: "log/<account>_<day>.log" in the program folder.
class CLogFile {
public:
    explicit CLogFile(std::string account);

    // Appends the line's bytes; a failed write loses only that line.
    void AddLog(const tagCache& line);

    const std::string& Account() const { return m_account; }
    // The file a line of that day goes to.
    std::string PathFor(const std::string& day) const;

private:
    std::string m_account;
};
