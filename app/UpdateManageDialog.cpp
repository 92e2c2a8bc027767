/*
 * Runs the client's self-update: a worker thread fetches and checks a new version while a hidden
 * dialog waits on the window's own thread. The worker picks a site and server folder, compares
 * version files, downloads the archive, and verifies its signature and digest before unpacking it
 * into the update folder. It then stores the notice text and publishes the ready state, which the
 * dialog's timer polls before showing the window. OK starts the unpacked updater with this
 * process's id and asks the owner to close. The stop flag links the two threads: stopping sets it
 * and joins the worker before the object goes.
 */
#include "app/UpdateManageDialog.h"

#include "app/UpdateSignature.h"
#include "app/UpdateTestHooks.h"

#include "engine/ServerSetting.h"
#include "engine/System.h"
#include "engine/XMLFile.h"

#include "platform/core/File.h"
#include "platform/core/FolderAt.h"
#include "platform/core/Gbk.h"
#include "platform/core/HttpGet.h"
#include "platform/core/IniFile.h"
#include "platform/core/Process.h"
#include "platform/core/Str.h"
#include "platform/core/WinApi.h"
#include "platform/core/ZipReader.h"
#include "platform/qt/ControlStyles.h"
#include "platform/qt/DialogTemplates.h"
#include "platform/qt/MessageBox.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

#ifndef ORVEL_UPDATE_HOST
#error "ORVEL_UPDATE_HOST (the built-in update site's host) must be set by the build"
#endif

using core::CFileDescriptor;

namespace {

// Files and folders of the update, as the update server and the updater
// know them.
constexpr const char* kUpdateFolderName = "update";
// The same name is used in three places: on the server, in the program folder for the installed
// version, and inside the archive, whose copy supplies the notice text.
constexpr const char* kVersionFile = "Kestrin.ini";
constexpr const char* kArchiveFile = "Tamsel.zip";
// Matched exactly against archive entry names to choose the program mode, and started by OnOK, so
// an updater packed in a subfolder would be neither executable nor found.
constexpr const char* kUpdaterFile = "Kestrin.exe";
constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kLogFile = "update.log";
// The server folder unless update.xml names another.
constexpr const char* kDefaultServerFolder = "futures_rb_wd";
// The folder override: update.xml in the configuration folder.
constexpr const char* kOverrideFile = "update.xml";
constexpr const char* kOverrideSection = "升级名称";
constexpr const char* kOverrideKey = "客户名称";
constexpr const char* kOverrideAttribute = "name";
// The built-in site, used when the server list names no update site.
constexpr const char* kBuiltInSiteName = "Default";
constexpr int kBuiltInSitePort = 19313;
// The version file's keys.
constexpr const char* kVersionSection = "VERSION";
constexpr const char* kVersionKey = "version";
// The archive's SHA-256 digest, named by the signed version file.
constexpr const char* kArchiveDigestKey = "archive_sha256";
// A SHA-256 digest is 32 bytes, so 64 hexadecimal digits.
constexpr size_t kDigestLength = 64;
// The parts of a version: numbers of up to this many digits.
constexpr size_t kMaxVersionPartDigits = 9;
constexpr const char* kNoticeSection = "更新提示";
constexpr const char* kNoticeKey = "内容";
// Longest version and notice texts read, as the file was always read.
constexpr size_t kMaxVersion = 259;
constexpr size_t kMaxNotice = 1999;
// Longest URL formed.
constexpr size_t kMaxUrl = 259;
// Archive downloads tried, and the wait after a failed one: 100 pauses of
// 250 ms, the stop flag looked at before each.
constexpr int kArchiveAttempts = 29;
// 100 pauses of 250 ms make 25 seconds after each failed attempt, the last one included; 29
// failures therefore pause for 725 seconds, besides the time spent in the downloads.
constexpr int kRetryPauses = 100;
constexpr int kRetryPauseMs = 250;
// Wait after the version file arrived before it is read.
constexpr int kVersionSettleMs = 500;
// Limits on an archive: entries, unpacked bytes, downloaded bytes.
constexpr uint64_t kMaxEntries = 10000;
// 512 MiB, applied both to a single entry and to the sum of all entries.
constexpr uint64_t kMaxUnpackedBytes = 512ull * 1024 * 1024;
// Modes of unpacked files: only the updater is a program.
constexpr mode_t kFileMode = 0644;
constexpr mode_t kProgramMode = 0755;
constexpr mode_t kFolderMode = 0755;
// Posted by the worker when the notice is ready, for the dialog to fill in.
constexpr UINT kNoticeMessage = WM_APP + 0x121;

// Log lines.
constexpr const char* kLogVersionFailed = "下载配置文件失败";
constexpr const char* kLogVersionSignature = "配置文件签名校验失败";
constexpr const char* kLogArchiveSignature = "升级包签名校验失败";
constexpr const char* kLogArchiveUnusable = "升级包无法打开";
// The lines ending in a colon get a detail appended: the refusal reason here, the version texts
// below.
constexpr const char* kLogArchiveRefused = "升级包解压失败:";
constexpr const char* kLogBadOverride = "升级名称无效,已忽略";
constexpr const char* kLogBadVersion = "配置文件版本号无效:";
constexpr const char* kLogOlderVersion = "升级版本低于当前版本,不予安装:";
constexpr const char* kLogNoDigest = "配置文件未注明升级包摘要";
constexpr const char* kLogArchiveMismatch = "升级包与配置文件所注摘要不符";

// Cleared by the destructor as well as by ReleaseInstance, so the next GetInstance makes a new
// object instead of returning a dead one.
CUpdateManageDialog* s_instance = nullptr;

// A server folder name may only be a plain name: no separators, no "..".
bool IsSafeFolderName(const std::string& name)
{
    // Refuses ".." anywhere in the name, not just as the whole of it: "a..b" fails too.
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// A host from the server list goes into a URL, so it may only be a name or
// an IPv4 address.
bool IsSafeHost(const std::string& host)
{
    if (host.empty())
        return false;
    // Leaving out ':', '/' and '@' keeps a host text from changing the port, path or user part of
    // the URL that DownloadFile forms.
    for (const char c : host) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// An entry name that stays inside the folder it is unpacked into.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    // Or-ing 0x20 folds ASCII letters to lower case, so "C:x" and "c:x" are both refused as drive
    // paths. The unsigned cast keeps bytes above 0x7F from turning negative.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (name.size() >= 2 && name[1] == ':' && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z'))
        return false;
    // Only a whole part equal to ".." climbs out of the folder, so "a/../b" is refused while
    // "a..b/c" passes.
    for (const std::string& part : core::gbk::Split(name, '/'))
        if (part == "..")
            return false;
    return true;
}

std::string ReadVersion(const std::string& path)
{
    core::CIniFile ini;
    ini.Load(path);
    return core::gbk::Truncate(ini.GetString(kVersionSection, kVersionKey), kMaxVersion);
}

// A version: numbers separated by dots ("2", "7.0.13"); false for anything
// else, an empty text among them.
bool ParseVersion(const std::string& text, std::vector<unsigned long>& parts)
{
    // On false, parts may hold the numbers read before the bad one: "7.x" leaves {7}. Use it only
    // after true.
    parts.clear();
    for (const std::string& part : core::gbk::Split(text, '.')) {
        if (part.empty() || part.size() > kMaxVersionPartDigits ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // At most nine digits have passed the checks above, so the largest value is 999999999; it
        // fits a 32-bit unsigned long and stoul cannot throw.
        parts.push_back(std::stoul(part));
    }
    return !parts.empty();
}

// -1, 0 or 1 as a is lower than, the same as or higher than b; missing
// parts count as 0 ("2.0" is "2").
int CompareVersions(std::vector<unsigned long> a, std::vector<unsigned long> b)
{
    // Padding to equal length lets the vector comparison go part by part as numbers: "2" against
    // "2.0.1" becomes {2,0,0} against {2,0,1} and gives -1, and 7.0.13 ranks above 7.0.9, which a
    // text comparison would reverse.
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a < b ? -1 : a == b ? 0 : 1;
}

bool IsDigest(const std::string& text)
{
    // Accepts lower-case digits only, so CheckNewVersion lowers the text before asking.
    return text.size() == kDigestLength && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Unpacks one checked entry below the folder `root`.
bool ExtractEntry(const core::CZipReader& zip, const core::CZipReader::TEntry& entry, int root)
{
    std::vector<std::string> parts;
    // Empty and "." parts are dropped, so "./lang//a.txt" yields {lang, a.txt}. If nothing is left
    // the entry names the root itself, which is acceptable for a folder but not for a file.
    for (std::string& part : core::gbk::Split(entry.name, '/'))
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
    if (parts.empty())
        return entry.folder;

    // For a file the last part is its own name: "lang/a.txt" needs one folder, while the folder
    // entry "lang/" needs all of its parts.
    const size_t folders = entry.folder ? parts.size() : parts.size() - 1;
    CFileDescriptor dir(core::folder_at::OpenFolders(root, parts, folders, true, kFolderMode));
    if (dir.Get() < 0)
        return false;
    if (entry.folder)
        return true;

    // New files, so the user's umask applies as to every file we make.
    const mode_t mode = entry.name == kUpdaterFile ? kProgramMode : kFileMode;
    // O_EXCL makes an existing name an error, so an archive with the same file twice is refused.
    // Opening relative to the folder's descriptor with O_NOFOLLOW keeps the write in the folder
    // just opened.
    CFileDescriptor out(::openat(dir.Get(), parts.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (out.Get() < 0)
        return false;
    return zip.ReadEntry(entry, [&](const char* data, size_t size) { return core::folder_at::WriteAll(out.Get(), data, size); });
}

void RemoveFileQuietly(const std::string& path)
{
    ::unlink(core::file::ResolvePath(path).c_str());
}

} // namespace

// An archive may be a little larger than what it unpacks to (stored entries
// and the directory); a version file or a signature is small.
const int64_t CUpdateManageDialog::kMaxArchiveBytes = int64_t(kMaxUnpackedBytes) + 64ll * 1024 * 1024;
const int64_t CUpdateManageDialog::kMaxSmallFileBytes = 1024 * 1024;

CUpdateManageDialog* CUpdateManageDialog::GetInstance()
{
    if (!s_instance)
        s_instance = new CUpdateManageDialog;
    return s_instance;
}

void CUpdateManageDialog::ReleaseInstance()
{
    if (!s_instance)
        return;
    // The worker uses this object's members, so it must be joined before the delete.
    s_instance->Stop();
    delete s_instance;
    s_instance = nullptr;
}

CUpdateManageDialog::CUpdateManageDialog() : CDialogEx(IDD) {}

CUpdateManageDialog::~CUpdateManageDialog()
{
    // Covers destruction without ReleaseInstance: the flag ends the worker's waits, and the join
    // is needed because destroying a joinable std::thread terminates the process.
    m_stop = 1;
    m_state = kIdle;
    if (m_worker.joinable())
        m_worker.join();
    if (s_instance == this)
        s_instance = nullptr;
}

void CUpdateManageDialog::RegisterTemplate()
{
    // The template offers no cancel button; the edit control is read-only and is filled by
    // FillNotice once the text is ready.
    CDialogTemplate dialog(IDD, 337, 134, "MS Shell Dlg", 8, WS_POPUP | WS_CAPTION | DS_CENTER | DS_MODALFRAME,
                           "更新提示");
    dialog.Add(TDialogItem::DefPushButton(IDOK, "确定", 143, 111, 50, 16))
        .Add(TDialogItem::CText(UINT(-1), "新版本客户端已下载完成，点击“确定”将自动关闭当前客户端，完成更新！", 7, 8,
                                323, 10))
        .Add(TDialogItem::LText(kNoticeLabel, " 新版本更新内容：", 7, 22, 100, 9))
        .Add(TDialogItem::EditText(kNoticeEdit, 7, 33, 323, 72,
                                   ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER));
    CDialogTemplates::Register(CDialogTemplates::MainModule(), dialog);
}

std::string CUpdateManageDialog::UpdateFolder()
{
    return CSystem::GetProgramDir() + "/" + kUpdateFolderName;
}

void CUpdateManageDialog::Start(CWnd* owner)
{
    // A finished worker stays joinable until it is joined, so a second Start does nothing until
    // Stop has been called.
    if (m_worker.joinable())
        return;
    RegisterTemplate();
    m_owner = owner;
    Create(IDD, owner);
    ShowWindow(SW_HIDE);
    core::file::CreateFolderChain(UpdateFolder());
    // The window handle is copied before the thread starts, so the worker can post to it without
    // touching the window object. The flags below are likewise reset first, or the new worker
    // could see an old stop request.
    m_dialogWindow = GetSafeHwnd();
    m_stop = 0;
    m_workerDone = false;
    m_worker = std::thread([this] { UpdateWorkerProc(); });
    SetTimer(kShowTimer, kShowTimerMs);
}

void CUpdateManageDialog::Stop()
{
    // The flag must be set before the join. The join still waits for whatever step does not look
    // at the flag, such as unpacking.
    RequestStop();
    if (m_worker.joinable())
        m_worker.join();
}

BOOL CUpdateManageDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_background.CreateSolidBrush(RGB(255, 255, 255));
    return TRUE;
}

void CUpdateManageDialog::FillNotice()
{
    // Reached from both the posted message and the timer, whichever comes first; the shown flag
    // makes the second call do nothing. The acquire load pairs with the worker's release store, so
    // m_notice is complete when kReady is seen.
    if (m_noticeShown || m_state.load(std::memory_order_acquire) != kReady)
        return;
    m_noticeShown = true;
    SetDlgItemText(kNoticeEdit, m_notice.c_str());
}

LRESULT CUpdateManageDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The worker only posts this message; the control's text is set here, on the thread that owns
    // the window.
    if (message == kNoticeMessage) {
        FillNotice();
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CUpdateManageDialog::OnTimer(UINT_PTR id)
{
    if (id != kShowTimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    if (m_state.load(std::memory_order_acquire) != kReady)
        return;
    // Stopping the timer makes the notice appear once. Left running, it would bring the window
    // back after OnOK hides it on a failed start.
    KillTimer(kShowTimer);
    FillNotice();
    ShowWindow(SW_SHOW);
}

void CUpdateManageDialog::OnOK()
{
    const std::string program = UpdateFolder() + "/" + kUpdaterFile;
    const int pid = core::process::CurrentProcessId();
    int error = 0;
    // The updater receives this process's id as its only argument. A result of zero or less means
    // it did not start; the client then stays open and the user sees the error code.
    if (core::process::SpawnDetached({program, std::to_string(pid)}, &error) > 0) {
        // Copied so that no member is read once DestroyWindow has run; the owner's window is
        // checked again because it may have gone meanwhile.
        CWnd* owner = m_owner;
        DestroyWindow();
        if (owner && ::IsWindow(owner->GetSafeHwnd()))
            owner->SendMessage(WM_CLOSE);
        return;
    }
    const std::string commandLine = core::str::Format("\"%s\" %d", program, pid);
    ::MessageBox(nullptr, core::str::Format("无法启动更新程序,错误码:%d,路径:%s", error, commandLine).c_str(), "提示",
                 MB_OK);
    ShowWindow(SW_HIDE);
}

void CUpdateManageDialog::OnCancel()
{
    // The notice is left only with OK.
}

void CUpdateManageDialog::WriteUpdateLog(const std::string& message)
{
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "[%y-%m-%d , %H:%M:%S] ", &local);
    // Opened and closed for each line, so a line is handed to the system even if the program ends
    // soon after. If the log cannot be opened, the line is dropped.
    FILE* log = core::file::Open(kLogFile, "a");
    if (!log)
        return;
    std::fputs(stamp, log);
    std::fputs(message.c_str(), log);
    std::fputs("\n", log);
    std::fclose(log);
}

void CUpdateManageDialog::ClearFolder(const std::string& path)
{
    std::string native = core::file::ResolvePath(path);
    // With a trailing slash, open would follow a symbolic link in spite of O_NOFOLLOW. The size
    // test keeps "/" itself from becoming empty.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    CFileDescriptor dir(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0)
        return;
    core::folder_at::RemoveBelow(dir.Get());
    dir.Reset();
    const size_t slash = native.rfind('/');
    const std::string last = slash == std::string::npos ? native : native.substr(slash + 1);
    // The update folder is emptied but kept, as the downloads that follow need it; a folder of
    // another name is removed as well.
    if (core::str::CompareNoCase(last, kUpdateFolderName) != 0)
        ::rmdir(native.c_str());
}

bool CUpdateManageDialog::DownloadFile(const CHttpDownloader& site, const std::string& path,
                                       const std::string& folder, const std::atomic<int>* stop, int64_t maxBytes)
{
    if (site.port <= 0 || site.port > 0xFFFF || !IsSafeHost(site.host))
        return false;
    const std::string url = core::str::Format("http://%s:%d/%s", site.host, site.port, path);
    if (url.size() > kMaxUrl)
        return false;
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The local file takes only the last part of the server path, so that part must be a real file
    // name.
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos)
        return false;

    const std::string local = folder + "/" + name;
    const std::string temporary = local + ".part";
    const std::string nativeTemporary = core::file::ResolvePath(temporary);
    ::unlink(nativeTemporary.c_str());
    // Data goes to a ".part" file, created afresh after any leftover is unlinked, so an unfinished
    // download never bears the final name.
    CFileDescriptor out(::open(nativeTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (out.Get() < 0)
        return false;

    core::http::TOptions options;
    options.connectTimeoutMs = CUpdateTestHooks::ConnectTimeoutMs(core::http::kDefaultConnectTimeoutMs);
    options.readTimeoutMs = CUpdateTestHooks::ReadTimeoutMs(core::http::kDefaultReadTimeoutMs);
    options.abort = stop;
    int64_t written = 0;
    const core::http::TResult result = core::http::Get(url, options, [&](const char* data, size_t size) {
        written += int64_t(size);
        // Returning false ends the transfer, so a body longer than maxBytes fails however long the
        // server says it is. The chunk that crosses the limit is not written.
        return written <= maxBytes && core::folder_at::WriteAll(out.Get(), data, size);
    });
    // Released from its holder so that close is called here once and its result checked, since a
    // write error may show up only then. An empty body also counts as failure; the rename comes
    // last and puts the whole file in place in one step.
    const int fd = out.Release();
    const bool closed = ::close(fd) == 0;
    if (result.Complete() && result.received > 0 && closed &&
        ::rename(nativeTemporary.c_str(), core::file::ResolvePath(local).c_str()) == 0)
        return true;
    ::unlink(nativeTemporary.c_str());
    return false;
}

int CUpdateManageDialog::UnzipUpdatePackage(const std::string& archive, std::string* reason)
{
    // The result is 1 when unpacked, 0 when the archive cannot be opened, and -1 with a reason
    // when it is refused.
    auto refuse = [&](const char* why) {
        if (reason)
            *reason = why;
        return -1;
    };
    core::CZipReader zip;
    if (!zip.Open(archive))
        return 0;
    std::vector<core::CZipReader::TEntry> entries;
    if (!zip.ListEntries(entries, kMaxEntries))
        return refuse("条目过多或目录损坏");
    uint64_t total = 0;
    // All entries are checked before the first is written, so an archive with one bad name leaves
    // nothing behind.
    for (const core::CZipReader::TEntry& entry : entries) {
        if (entry.link)
            return refuse("含有链接");
        if (!IsSafeEntryName(entry.name))
            return refuse("含有不安全的文件名");
        total += entry.size;
        // The entry's own size is tested too because a huge declared size could wrap the sum
        // around to a small total.
        if (entry.size > kMaxUnpackedBytes || total > kMaxUnpackedBytes)
            return refuse("解压后过大");
    }
    CFileDescriptor root(::open(core::file::ResolvePath(UpdateFolder()).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.Get() < 0)
        return refuse("无法打开升级目录");
    // A failure here can leave earlier entries on disk; the worker then calls Refuse, which
    // empties the folder.
    for (const core::CZipReader::TEntry& entry : entries)
        if (!ExtractEntry(zip, entry, root.Get()))
            return refuse("条目无法写出或与声明不符");
    return 1;
}

void CUpdateManageDialog::Pause(int ms) const
{
    // A test hook, when set, takes the place of the real sleep.
    if (const CUpdateTestHooks::Pause& pause = CUpdateTestHooks::GetPause())
        pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CUpdateManageDialog::Refuse(const std::string& logLine)
{
    WriteUpdateLog(logLine);
    // Emptying the folder keeps a refused updater or archive from lying there.
    ClearFolder(UpdateFolder());
    m_state = kNothingToInstall;
}

void CUpdateManageDialog::ReadSites(std::vector<CHttpDownloader>& sites) const
{
    CServerSetting setting;
    setting.Read(CServerSetting::kUpdateSection);
    for (const CServerSite& site : setting.m_sites)
        sites.push_back(CHttpDownloader {core::gbk::Truncate(site.m_address, CHttpDownloader::kMaxHost), site.m_port});
    // The built-in site is used only when the list is empty. A listed site with a bad host or port
    // is not replaced by it; its downloads simply fail.
    if (sites.empty())
        sites.push_back(CHttpDownloader {ORVEL_UPDATE_HOST, kBuiltInSitePort});
}

void CUpdateManageDialog::ReadFolderOverride()
{
    // No separator is added, so the configuration folder's path must end in one, unlike the
    // program folder's.
    const std::string path = CSystem::GetConfigDir() + kOverrideFile;
    if (core::file::Exists(path)) {
        std::string name;
        {
            // The inner block ends the reader's life before the file is made writable and deleted.
            CXMLFile xml(path, 1);
            name = xml.GetKeyValue(kOverrideKey, kOverrideSection, kOverrideAttribute, std::string());
        }
        if (IsSafeFolderName(name))
            m_serverFolder = name;
        else if (!name.empty())
            WriteUpdateLog(kLogBadOverride);
        core::file::SetReadOnly(path, FALSE);
    }
    // The override is deleted after one reading, whether its name was used or not.
    core::file::DeleteFile(path);
}

bool CUpdateManageDialog::CheckNewVersion()
{
    const std::string folder = UpdateFolder();
    const std::string serverFile = m_serverFolder + "/" + kVersionFile;
    if (!DownloadFile(m_site, serverFile, folder, &m_stop)) {
        // A failure caused by the stop flag is not an update problem, so it is neither logged nor
        // refused here and below.
        if (!m_stop)
            WriteUpdateLog(kLogVersionFailed);
        return false;
    }
    const std::string downloaded = folder + "/" + kVersionFile;
    if (!DownloadFile(m_site, serverFile + kSignatureSuffix, folder, &m_stop) ||
        !CUpdateSignature::VerifyFile(downloaded)) {
        if (!m_stop)
            Refuse(kLogVersionSignature);
        return false;
    }
    Pause(kVersionSettleMs);
    // Only a higher version is installed: a broker goes back by publishing
    // an older program under a higher number. A replayed older version file,
    // validly signed, installs nothing.
    const std::string server = ReadVersion(downloaded);
    const std::string local = ReadVersion(CSystem::GetProgramDir() + "/" + kVersionFile);
    // Equal texts end the check before parsing, so two identical but malformed versions are not
    // logged as bad.
    if (server == local)
        return false;
    std::vector<unsigned long> serverParts, localParts;
    if (!ParseVersion(server, serverParts)) {
        Refuse(kLogBadVersion + server);
        return false;
    }
    // An installed version that cannot be parsed counts as lower, so any well-formed server
    // version replaces it.
    const int order = ParseVersion(local, localParts) ? CompareVersions(serverParts, localParts) : 1;
    if (order == 0)
        return false;   // the same version, written otherwise ("2" and "2.0")
    if (order < 0) {
        Refuse(kLogOlderVersion + server + " < " + local);
        return false;
    }
    // The archive installed must be the one this version file names.
    core::CIniFile ini;
    ini.Load(downloaded);
    // Kept in a member because the worker empties the folder, this version file with it, before
    // the archive is fetched.
    m_archiveDigest = ini.GetString(kVersionSection, kArchiveDigestKey);
    core::str::MakeLower(m_archiveDigest);
    if (!IsDigest(m_archiveDigest)) {
        Refuse(kLogNoDigest);
        return false;
    }
    return true;
}

void CUpdateManageDialog::UpdateWorkerProc()
{
    // Its destructor sets the done flag on every return path below.
    struct TDone {
        std::atomic<bool>& done;
        ~TDone() { done = true; }
    } done {m_workerDone};

    std::vector<CHttpDownloader> sites;
    ReadSites(sites);
    if (m_serverFolder.empty())
        m_serverFolder = kDefaultServerFolder;
    ReadFolderOverride();

    // Creating a connection handle contacts no server, so the first site
    // is the one taken.
    if (sites.empty()) {
        m_state = kNoSite;
        return;
    }
    m_site = sites.front();

    if (!CheckNewVersion()) {
        m_state = kNothingToInstall;
        return;
    }

    const std::string folder = UpdateFolder();
    // Leftovers must go, since ExtractEntry refuses to write over an existing file.
    ClearFolder(folder);
    m_state = kDownloading;

    const std::string archivePath = m_serverFolder + "/" + kArchiveFile;
    bool downloaded = false;
    for (int attempt = 0; attempt < kArchiveAttempts && !downloaded; ++attempt) {
        downloaded = DownloadFile(m_site, archivePath, folder, &m_stop, kMaxArchiveBytes);
        if (downloaded)
            break;
        for (int i = 0; i < kRetryPauses; ++i) {
            // A stop is noticed within one pause of 250 ms instead of after the whole wait.
            if (m_stop)
                return;
            Pause(kRetryPauseMs);
        }
    }
    if (!downloaded)
        return;

    const std::string archive = folder + "/" + kArchiveFile;
    // Only the archive download is retried; a signature that is missing or does not match refuses
    // the update at once.
    if (!DownloadFile(m_site, archivePath + kSignatureSuffix, folder, &m_stop) ||
        !CUpdateSignature::VerifyFile(archive)) {
        if (!m_stop)
            Refuse(kLogArchiveSignature);
        return;
    }
    // A signature alone would also accept another signed archive, such as an older release; the
    // digest ties this one to the version just checked.
    if (CUpdateSignature::FileDigest(archive) != m_archiveDigest) {
        Refuse(kLogArchiveMismatch);
        return;
    }
    std::string reason;
    const int unpacked = UnzipUpdatePackage(archive, &reason);
    if (unpacked <= 0) {
        Refuse(unpacked == 0 ? std::string(kLogArchiveUnusable) : kLogArchiveRefused + reason);
        return;
    }
    // Only unpacked content stays in the folder for the updater.
    RemoveFileQuietly(archive);
    RemoveFileQuietly(archive + kSignatureSuffix);

    core::CIniFile notes;
    // This is the copy unpacked from the archive, as the downloaded one was cleared earlier.
    notes.Load(folder + "/" + kVersionFile);
    std::string notice = core::gbk::Truncate(notes.GetString(kNoticeSection, kNoticeKey), kMaxNotice);
    // The notice holds line breaks as the four characters \r\n; they become real ones for the edit
    // control, after the length limit was applied.
    core::str::Replace(notice, "\\r\\n", "\r\n");
    m_notice = std::move(notice);
    // Must follow the write to m_notice: the release store makes the text visible to the dialog's
    // thread, and the worker does not touch it afterwards.
    m_state.store(kReady, std::memory_order_release);
    ::PostMessage(m_dialogWindow, kNoticeMessage);
}
