#pragma once

// What tests of damaged files need: the copies kept of a file, and a disk
// with little room left.

#include "platform/core/File.h"

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

// The copies set aside of the file at path ("<name>.<stamp>.bad"), full
// paths in name order.
inline std::vector<std::string> SetAsideCopies(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> copies;
    for (const core::file::FindEntry& entry : core::file::ListFolder(folder, name + ".*.bad"))
        copies.push_back(folder + "/" + entry.name);
    return copies;
}

// Runs `run` while no file can grow past `bytes` (writes beyond fail as on
// a full disk), then lifts the limit again.
inline void WithDiskRoomFor(size_t bytes, const std::function<void()>& run)
{
    struct sigaction ignore = {}, saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    run();
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &saved, nullptr);
}
