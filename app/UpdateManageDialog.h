#pragma once

// The automatic update. At every start a worker thread asks the update site
// for its signed version file (Kestrin.ini); when its version is higher than
// the one beside the program (an older one is refused, with a line in
// update.log), it downloads the archive (Tamsel.zip), checks its signature
// and that it is the archive the version file names by its SHA-256 digest,
// unpacks it into the update folder and hands the notice to this dialog,
// which the next timer tick shows. Its OK starts
// the updater (update/Kestrin.exe) with the program's process id and closes
// the main frame, so the updater can put the new files in place.

#include "app/HttpDownloader.h"

#include "platform/qt/Brush.h"
#include "platform/qt/DialogEx.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class CUpdateManageDialog : public CDialogEx {
public:
    enum : UINT { IDD = 31183 };
    // Controls of the dialog.
    static constexpr UINT kNoticeEdit = 1001;
    static constexpr UINT kNoticeLabel = 1002;
    // The window timer that shows the dialog once the update is ready.
    static constexpr UINT_PTR kShowTimer = 1;
    static constexpr UINT kShowTimerMs = 1000;

    // What the worker got to.
    enum EState {
        kIdle = 0,
        kNoSite = -1,
        kNothingToInstall = -2,  // same version, failed or untrusted download, unusable archive
        kDownloading = -3,       // also final after the last failed attempt or a stop
        kReady = -4,             // unpacked and checked; the notice is there
    };

    // The one instance, made on first use.
    static CUpdateManageDialog* GetInstance();
    // Shut-down: stops the instance's worker, waits for it and deletes the
    // instance (when there is one).
    static void ReleaseInstance();

    CUpdateManageDialog();
    ~CUpdateManageDialog() override;

    // Creates the dialog hidden, owned by the main frame, creates the update
    // folder and starts the worker and the show timer.
    void Start(CWnd* owner);
    // Sets the stop flag (any thread); the worker gives up at its next look.
    void RequestStop() { m_stop = 1; }
    // Sets the stop flag and waits for the worker. A transfer ends within
    // 250 ms of the flag, a pause between attempts too.
    void Stop();
    int GetState() const { return m_state.load(); }
    bool IsWorkerRunning() const { return m_worker.joinable() && !m_workerDone.load(); }

    // The program folder's update folder (no trailing separator).
    static std::string UpdateFolder();

    // The steps of the worker, usable on their own.
    // The most an archive download may bring, and a version or signature file.
    static const int64_t kMaxArchiveBytes;
    static const int64_t kMaxSmallFileBytes;

    // Downloads the file at `path` on the site into `folder` under the last
    // part of the path. Only a status 200 answer of the announced length, at
    // most maxBytes, counts; it goes to a temporary name first. The stop flag
    // ends it.
    static bool DownloadFile(const CHttpDownloader& site, const std::string& path, const std::string& folder,
                             const std::atomic<int>* stop = nullptr, int64_t maxBytes = kMaxSmallFileBytes);
    // Unpacks the archive into the update folder after checking every entry.
    // 1: unpacked; 0: the archive could not be opened; -1: refused or failed
    // part way (the reason, without outside text, goes to `reason`).
    static int UnzipUpdatePackage(const std::string& archive, std::string* reason = nullptr);
    // Empties a folder without following links; the folder itself goes too
    // unless it is the update folder.
    static void ClearFolder(const std::string& path);
    // Appends a time-stamped line to update.log in the current folder.
    static void WriteUpdateLog(const std::string& message);

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static void RegisterTemplate();

    void UpdateWorkerProc();
    void ReadSites(std::vector<CHttpDownloader>& sites) const;
    void ReadFolderOverride();
    bool CheckNewVersion();
    // Ends the worker with nothing to install: the update folder emptied.
    void Refuse(const std::string& logLine);
    void Pause(int ms) const;
    void FillNotice();

    CWnd* m_owner = nullptr;
    // The dialog's window as the worker posts to it (a dead one drops the post).
    HWND m_dialogWindow = nullptr;
    std::atomic<int> m_stop {0};
    std::atomic<int> m_state {kIdle};
    std::thread m_worker;
    std::atomic<bool> m_workerDone {false};
    CBrush m_background;

    // The worker's own, until it sets the state ready; the user-interface
    // thread reads m_notice only after it has seen that state.
    CHttpDownloader m_site;
    std::string m_serverFolder;
    std::string m_archiveDigest;   // named by the signed version file
    std::string m_notice;
    bool m_noticeShown = false;
};
