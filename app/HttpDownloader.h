#pragma once

#include <string>

// The update site chosen for this start: its host (at most 31 characters)
// and port; port 0 means none was chosen, and every download then fails.
struct CHttpDownloader {
    static constexpr size_t kMaxHost = 31;

    std::string host;
    int port = 0;
};
