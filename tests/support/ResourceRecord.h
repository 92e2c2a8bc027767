#pragma once

#include "engine/System.h"

#include <cstring>
#include <string>

// One line of the table CSystem::ReleaseRes takes: resource `type`/`id`
// written into `folder` under `name`, over a file already there.
inline CSystem::TOutRes ResourceRecord(const char* type, WORD id, const char* name, const std::string& folder)
{
    CSystem::TOutRes record{};
    std::strncpy(record.type, type, sizeof(record.type) - 1);
    record.id = id;
    std::strncpy(record.fileName, name, sizeof(record.fileName) - 1);
    record.folder = folder;
    record.overwrite = 1;
    return record;
}
