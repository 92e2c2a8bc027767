#include "engine/System.h"

#include "engine/XMLFile.h"

#include "platform/core/File.h"
#include "platform/core/Process.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kDefaultTimeZone = 8; // the exchanges' own zone, UTC+8
const char kSystemFile[] = "system.xml";
const char kTimeZoneSection[] = "时区";
const char kTimeZoneKey[] = "时差";
const char kValueAttribute[] = "Default";
const char kMainProgramModule[] = "Orvel";

int g_timeZone = kDefaultTimeZone;

// Built while Engine loads, reading the time zone.
CSystem g_system;

}

CSystem::CSystem()
{
    CXMLFile file(GetConfigDir() + kSystemFile, 0);
    g_timeZone = file.GetKeyValue(kTimeZoneKey, kTimeZoneSection, kValueAttribute, kDefaultTimeZone);
}

CSystem* CSystem::GetInstance()
{
    return &g_system;
}

std::string CSystem::GetProgramDir()
{
    return core::process::ProgramDir();
}

std::string CSystem::GetConfigDir()
{
    return GetProgramDir() + "/config/";
}

std::string CSystem::GetDataDir()
{
    return GetProgramDir() + "/data/";
}

std::string CSystem::GetResDir()
{
    return GetProgramDir() + "/res/";
}

BOOL CSystem::CreateDir(const std::string& path)
{
    return core::file::CreateFolderChain(path + "/");
}

int CSystem::GetTimeZone()
{
    return g_timeZone;
}

void CSystem::SetTimeZone(int hours)
{
    g_timeZone = hours;
    CXMLFile file(GetConfigDir() + kSystemFile, 0);
    file.SetKey(hours, kTimeZoneKey, kTimeZoneSection, kValueAttribute);
}

BOOL CSystem::ReleaseRes(TOutRes list[], int count, const EmbeddedModule* module)
{
    if (!list || count <= 0)
        return TRUE;
    if (!module)
        module = FindEmbeddedModule(kMainProgramModule);
    BOOL allWritten = TRUE;
    for (int i = 0; i < count; ++i) {
        const TOutRes& record = list[i];
        if (!record.folder.empty())
            CreateDir(record.folder);
        std::string type(record.type, strnlen(record.type, sizeof(record.type)));
        const EmbeddedResource* resource = FindEmbeddedResource(module, type.c_str(), record.id);
        if (!resource)
            continue;
        std::string target = record.folder + std::string(record.fileName, strnlen(record.fileName, sizeof(record.fileName)));
        if (core::file::Exists(target)) {
            // Only a file that is not there at all counts as missing: one that
            // cannot be read is not written over.
            if (!record.overwrite)
                continue;
            if (core::file::IsReadOnly(target))
                core::file::SetReadOnly(target, FALSE);
        }
        std::string_view bytes(reinterpret_cast<const char*>(resource->data), resource->size);
        // A file written at every start is the program's own copy: should a
        // crash cut it short, the next start writes it again, so the start
        // need not wait for the disk. One written only when missing becomes
        // the user's to change, and reaches the disk first.
        const auto sync = record.overwrite ? core::file::WriteSync::Cache : core::file::WriteSync::Durable;
        if (!core::file::WriteFileAtomic(target, bytes, sync))
            allWritten = FALSE;
    }
    return allWritten;
}
