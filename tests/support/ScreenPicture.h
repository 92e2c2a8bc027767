#pragma once

// Pictures for a person to look at, from the tests on a real X server
// (tests/on-x.sh) and the screens label.

#include <cstdlib>
#include <filesystem>
#include <string>

// Where the picture `name` goes: "<tag>-<name>.png" in ORVEL_SCREENS_DIR
// (made when missing), the tag the run's own (ORVEL_SCREENS_TAG) or else
// `untagged`. Empty when the run names no folder: no picture is wanted.
inline std::string ScreenPicturePath(const std::string& name, const char* untagged = "on_x")
{
    const char* folder = std::getenv("ORVEL_SCREENS_DIR");
    if (!folder || !*folder)
        return {};
    const char* tag = std::getenv("ORVEL_SCREENS_TAG");
    std::filesystem::create_directories(folder);
    return (std::filesystem::path(folder) / (std::string(tag && *tag ? tag : untagged) + "-" + name + ".png")).string();
}
