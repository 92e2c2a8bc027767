#pragma once

#include "outside/brennic/LogFile.h"

#include <map>
#include <memory>
#include <string>

// The process-wide list of account logs.
class CManageLog {
public:
    static CManageLog* GetInstance();

    // The account's log, made on first use.
    CLogFile* AddLogsFile(const std::string& account);
    // The account's log, or null when it was never added: then nothing is
    // written for that account.
    CLogFile* GetLogsFile(const std::string& account) const;

private:
    std::map<std::string, std::unique_ptr<CLogFile>> m_files;
};
