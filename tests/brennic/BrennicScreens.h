#pragma once

// Where the screen grabs of the library's windows go: the folder in
// ORVEL_SCREENS_DIR, which the CTest entry labelled "screens" sets (made
// when missing). Without it the grab tests skip, so the ordinary run writes
// no pictures.

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string ScreensFolder()
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        return "";
    std::filesystem::create_directories(folder);
    return folder;
}
