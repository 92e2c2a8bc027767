#pragma once

#include <string>
#include <vector>

// A file that exists but cannot be read as what it should hold (a settings
// file that does not parse, a watch-list file of another form) is kept
// before anything may replace it: copied beside it as
// "<name>.<YYYYMMDD-HHMMSS>.bad" (local time; "-2", "-3" ... added when that
// name is taken), so an earlier copy is never overwritten, with the
// original's rights, so a private file stays private. The user is told of
// each copy once: the main program takes what was set aside (TakeUntold)
// when it starts and whenever the notice kTopic is published.
class CSetAsideFile {
public:
    // Published (data: null) after every copy made.
    static constexpr const char* kTopic = "文件另存";
    static constexpr const char* kSuffix = ".bad";

    struct TCopy {
        std::string original; // the file's path, GBK
        std::string copy;     // the copy's path, GBK
    };

    // Copies the bytes read from the file at path. The copy's path, or empty
    // when it could not be made whole (a full disk, a folder that may not be
    // written to); nothing is left of a failed copy. Exactly the bytes this
    // process last kept of that file are not copied again: the earlier
    // copy's path.
    static std::string Keep(const std::string& path, const std::string& bytes);
    // The copies made and not yet told of, oldest first; each is handed out
    // once.
    static std::vector<TCopy> TakeUntold();
};
