#pragma once

#include "engine/EmbeddedResources.h"

#include "platform/core/Types.h"

#include <string>

// Where the program's files live and which time zone the user chose. Every
// folder hangs off the program's own folder: config for settings, data for
// the market database, res for pictures. Folders are returned with '/' and,
// apart from the program folder, with a trailing separator.
class CSystem {
public:
    // One default file to write out from a module's resources.
    struct TOutRes {
        char type[32];       // resource type, such as "FILE" or "FONTCOLOR"
        WORD id;             // resource id
        char fileName[256];  // file name inside the folder
        std::string folder;  // target folder, ending with a separator
        int overwrite;       // non-zero: replace a file that is there
    };

    // Reads the time zone from system.xml; the one instance is built while
    // Engine loads, and building another reads the file again.
    CSystem();

    static CSystem* GetInstance();

    static std::string GetProgramDir();
    static std::string GetConfigDir();
    static std::string GetDataDir();
    static std::string GetResDir();

    // The user's offset from UTC in hours; 8 until the file says otherwise.
    static int GetTimeZone();
    // Stores the offset and writes it to system.xml at once.
    static void SetTimeZone(int hours);

    // Writes count resources of the module out as files (the main program's
    // own when module is null). A missing resource is skipped. A file that is
    // there is replaced only with overwrite, and then in one step, so a
    // failed write leaves the old file. FALSE when a file could not be
    // written.
    static BOOL ReleaseRes(TOutRes list[], int count, const EmbeddedModule* module);

private:
    static BOOL CreateDir(const std::string& path);
};
