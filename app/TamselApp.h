#pragma once

// The program's application object: start-up checks that no other copy runs
// from the same folder, installs the crash handler, starts every module in
// its order, writes the default files, imports old watch lists on the first
// run, shows the main frame maximised, starts the update check and connects
// to the quote servers. Shut-down releases the modules in their order and
// stops the update worker.

#include "app/ModuleCalls.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/Types.h"

#include <memory>
#include <string>

class CMainFrame;
class CSetAsideNotice;
class CWnd;

class TamselApp {
public:
    // Builds the application over the program's modules; tests give their
    // own calls.
    TamselApp();
    explicit TamselApp(CModuleCalls modules);
    ~TamselApp();
    TamselApp(const TamselApp&) = delete;
    TamselApp& operator=(const TamselApp&) = delete;

    // TRUE when the program runs; FALSE when the user declined to run a
    // second copy from the same folder (nothing was started then).
    BOOL InitInstance();
    // The exit code. Destroys a main frame that is still there first, since
    // the modules go only after every window.
    int ExitInstance();

    // FALSE only when another copy runs from this folder and the user chose
    // not to go on.
    BOOL CheckSingleInstance();
    bool IsStartDeclined() const { return m_startDeclined; }

    // The main frame while its window exists, else null.
    CMainFrame* GetMainWnd() const;

    // The folder of the running program file without a trailing separator;
    // empty when the path has no separator after its first character.
    static std::string GetAppDirectory();
    // The program's default files: the main menu, the disclaimer, the terms
    // page and the logo are rewritten at every start; the server list is
    // written only when the config folder has none, in any letter case.
    static void ReleaseEmbeddedFiles();
    // The single-instance lock's name: a digest of the program folder's
    // canonical path, so one folder reached by two paths is one program.
    static std::string InstanceLockName();

private:
    void CreateMainFrame();

    CModuleCalls m_modules;
    core::InstanceLock m_instanceLock;
    bool m_startDeclined = false;
    bool m_started = false;
    // The main frame: made by start-up, deleted by shut-down. Its window
    // going (系统/退出, the close button, the update) ends the message loop.
    std::unique_ptr<CMainFrame> m_frame;
    // Tells of files kept aside as unreadable, from the frame's start on.
    std::unique_ptr<CSetAsideNotice> m_setAsideNotice;
};
