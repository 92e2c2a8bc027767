/*
 * Keeps one log object per account id in a map: adding creates it on first use, looking up never
 * does, and the returned pointers stay owned by the map.
 */
#include "outside/brennic/ManageLog.h"

CManageLog* CManageLog::GetInstance()
{
    static CManageLog instance;
    return &instance;
}

CLogFile* CManageLog::AddLogsFile(const std::string& account)
{
    std::unique_ptr<CLogFile>& file = m_files[account];
    if (!file)
        file = std::make_unique<CLogFile>(account);
    return file.get();
}

CLogFile* CManageLog::GetLogsFile(const std::string& account) const
{
    auto it = m_files.find(account);
    return it == m_files.end() ? nullptr : it->second.get();
}
