#pragma once

// A fuzz target's own program and data folders, made once per run and
// removed at its end, so that nothing it writes lands in the user's folders.
#include "platform/core/Process.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

inline const std::string& FuzzHome()
{
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string& home = *new std::string([] {
        std::string folder = (std::filesystem::temp_directory_path() / "orvel-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        std::filesystem::create_directories(folder + "/config");
        std::filesystem::create_directories(folder + "/data");
        setenv(core::process::kHomeVariable, folder.c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/userdata").c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzHome(), ignored);
        });
        return folder;
    }());
    return home;
}
