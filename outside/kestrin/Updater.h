#pragma once

// Kestrin, the updater. The program starts it from its update folder with
// its own process id and then closes; Kestrin waits for that process to end,
// puts every file of the update folder (except itself) in place in the
// program folder, the update folder's parent, empties the update folder and
// starts the program again. Every step goes to update.log in the current
// folder.
//
// New files are first copied beside their targets under a staging name and
// only then renamed over them, so a failure before the renames leaves the old
// program whole. A replaced file keeps the mode of the file it replaces.
// Links are never followed, neither in the update folder nor in the program
// folder.

#include <string>
#include <vector>

class CUpdater {
public:
    // Exit codes.
    enum : int {
        kDone = 0,
        kBadArguments = 2,
        kNotInUpdateFolder = 3,
        kStillRunning = 4,
        kStagingFailed = 5,
        kRenameFailed = 6,
    };

    // The longest wait for the program to end.
    static constexpr int kWaitLimitMs = 60000;

    // argv as main gets it: [path, decimal pid] only.
    int Run(int argc, char** argv);

    // The process id in its decimal text; 0 when the text is anything else.
    static int ParsePid(const std::string& text);

private:
    struct TFile {
        std::string relative;  // below the update folder, '/' separated
    };

    void Log(const std::string& message) const;
    bool WaitForExit(int pid) const;
    bool Collect(int dir, const std::string& prefix, std::vector<TFile>& files) const;
    bool Stage(const TFile& file, std::string& staged) const;
    void Unstage(const std::vector<std::string>& staged) const;
    void EmptyUpdateFolder() const;
    bool StartProgram() const;

    std::string m_updateFolder;
    std::string m_programFolder;
};
