#include "outside/brennic/LogFile.h"

#include "engine/System.h"

#include <cstdio>
#include <filesystem>

CLogFile::CLogFile(std::string account) : m_account(std::move(account)) {}

std::string CLogFile::PathFor(const std::string& day) const
{
    return CSystem::GetProgramDir() + "/log/" + m_account + "_" + day + ".log";
}

void CLogFile::AddLog(const tagCache& line)
{
    const std::string path = PathFor(line.day);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fwrite(line.text.data(), 1, line.text.size(), f);
        std::fclose(f);
    }
}
