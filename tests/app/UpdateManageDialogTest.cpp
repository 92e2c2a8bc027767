/*
 * Runs the update dialog's worker against a local site and checks what it leaves behind: its
 * state, update.log, the update folder and the window. The fixture points config/Server.xml at a
 * folder served over HTTP, puts in a test key for signatures and replaces the worker's pauses with
 * a counter. A test arranges the local version and the published files first, because the worker
 * reads them once Run starts it. Run returns when the worker has ended, but the window appears
 * only after the test's clock is advanced past the show timer. Tests that need a broken, stalled
 * or recorded answer use a raw socket peer in place of the HTTP server.
 */
#include "app/UpdateManageDialog.h"
#include "app/UpdateSignature.h"
#include "app/UpdateTestHooks.h"

#include "engine/XMLFile.h"

#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/ProcessTestHook.h"
#include "platform/core/Str.h"
#include "platform/core/WinApi.h"
#include "platform/qt/ControlMessages.h"
#include "platform/qt/TestHooks.h"

#include "tests/support/HttpServerProcess.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualLoopScope.h"
#include "tests/support/ZipBuilder.h"
#include "tests/app/UpdateTestKey.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;
using namespace core;

namespace {

using Clock = std::chrono::steady_clock;

// The folder in the request path when update.xml gives no usable name; the fixture serves its
// files from a folder of the same name.
constexpr const char* kServerFolder = "futures_rb_wd";

// Bad is a real signature of the same data made with another key, so only the key check can refuse
// it. None leaves no .sig file at all.
enum class ESig { Good, Bad, None };

// The options hold the entry's Unix mode and a size: the "lying size" case declares 10 for 5000
// bytes, other entries pass -1 or nothing.
struct TEntry {
    std::string name;
    std::string data;
    ZipBuilder::TOptions options;
};

// Goes through a temporary file because the builder writes to a path. Entries keep the order
// given, which lets a test put a bad entry after good ones.
std::string MakeArchive(const std::vector<TEntry>& entries)
{
    TempFolder tmp;
    const std::string path = tmp.File("a.zip");
    {
        // The inner scope ends the builder before the file is read back.
        ZipBuilder zip(path);
        for (const TEntry& e : entries)
            zip.Add(e.name, e.data, e.options);
        // EXPECT, not ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(zip.Close());
    }
    std::string bytes;
    EXPECT_TRUE(file::ReadFile(path, bytes));
    return bytes;
}

// The archive of a good update: the notice file, the program, the updater.
std::vector<TEntry> GoodEntries(const std::string& version = "2.0")
{
    // The mode 0040755 marks "lib/" as a directory. The program and the updater get the same
    // default options, so a difference in their modes after unpacking comes from the dialog.
    return {{"Kestrin.ini", VersionFile(version), {}},
            {"Orvel", "new program", {}},
            {"Kestrin.exe", "updater", {}},
            {"lib/", "", {0040755, -1}},
            {"lib/data.txt", "data", {}}};
}

// With the error code, a folder that does not exist gives an empty list instead of an exception.
// An empty result therefore means "missing or empty"; a test that cares must check for the folder
// itself.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    return names;
}

// Reads one byte at a time so that nothing past the blank line is consumed. It stops at 8192 bytes
// or when the read fails, and then returns what it has.
std::string ReadRequestHead(int fd)
{
    std::string head;
    while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos)
        if (!LoopbackPeer::ReadExact(fd, head, 1))
            break;
    return head;
}

// A site that records each request line and answers with `answer`.
class RecordingSite {
public:
    // The default 404 makes the version file fail, so a run ends after a single recorded request.
    explicit RecordingSite(std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        : m_answer(std::move(answer)),
          m_peer([this](int fd) {
              const std::string head = ReadRequestHead(fd);
              {
                  // The line is stored before the answer is sent, so a client that has its answer
                  // can count on finding its request in Lines().
                  std::lock_guard<std::mutex> lock(m_mutex);
                  m_lines.push_back(head.substr(0, head.find("\r\n")));
              }
              LoopbackPeer::WriteAll(fd, m_answer);
          })
    {
    }
    int Port() const { return m_peer.Port(); }
    // Returns a copy made under the lock, so the caller can use it while the peer goes on
    // recording.
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::string m_answer;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    // Keep this member last: its handler uses the answer, the mutex and the lines, so it must be
    // built after them and destroyed before them.
    LoopbackPeer m_peer;
};

class UpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A proxy set on the machine could come between the worker and the loopback site, so it is
        // taken out for the test. Unset and empty are saved alike, and both end up unset.
        const char* proxy = std::getenv("http_proxy");
        m_savedProxy = proxy ? proxy : "";
        unsetenv("http_proxy");
        m_savedCwd = fs::current_path().string();
        // update.log goes to the current folder.
        fs::current_path(home.Path());
        CTestHooks::Reset();
        CUpdateTestHooks::Reset();
        CUpdateTestHooks::SetPublicKey(key.PublicRaw());
        // Pauses only add to a counter, so minutes of retry time pass without waiting. The hook
        // captures the fixture and must be reset before the fixture goes.
        CUpdateTestHooks::SetPause([this](int ms) { virtualMs += ms; });
        fs::create_directories(served.File(kServerFolder));
        server = std::make_unique<HttpServerProcess>(served.Path());
        ASSERT_TRUE(server->Ready());
        UseSite(server->Port());
        ASSERT_TRUE(owner.CreateEx(0, "Frame", "frame", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    }
    // The hooks go first, since they capture fixture or test state. The old folder is restored
    // here, while the temporary home still exists as a member.
    void TearDown() override
    {
        process::SetSpawnHook(nullptr);
        CUpdateTestHooks::Reset();
        fs::current_path(m_savedCwd);
        if (!m_savedProxy.empty())
            setenv("http_proxy", m_savedProxy.c_str(), 1);
    }

    void UseSite(int port)
    {
        // The old file is removed so that exactly one site is listed, even when a test switches
        // sites several times.
        fs::remove(home.File("config/Server.xml"));
        CXMLFile xml(home.File("config/Server.xml"), 0);
        xml.SetKey("127.0.0.1", "主站1", "升级主站", "IP");
        xml.SetKey(port, "主站1", "升级主站", "PORT");
    }

    // Replaces a file already published under this name. An ASSERT that fails in here leaves only
    // this helper; the calling test goes on.
    void Publish(const std::string& name, const std::string& data, ESig sig)
    {
        const std::string path = served.File(std::string(kServerFolder) + "/" + name);
        ASSERT_TRUE(file::WriteFile(path, data));
        // Without this, ESig::None would leave the signature of an earlier Publish in place.
        fs::remove(path + ".sig");
        if (sig != ESig::None) {
            ASSERT_TRUE(file::WriteFile(path + ".sig", sig == ESig::Good ? key.Sign(data) : otherKey.Sign(data)));
        }
    }
    // A version file naming its archive, and the archive, both signed.
    void PublishUpdate(const std::string& version, const std::vector<TEntry>& entries)
    {
        const std::string archive = MakeArchive(entries);
        // The digest is taken from the very bytes published on the next line, so the pair agrees
        // until a test publishes one of them again. The notice holds backslash escapes as text,
        // not real line breaks.
        Publish("Kestrin.ini", VersionFile(version, "a\\r\\nb", Sha256Hex(archive)), ESig::Good);
        Publish("Tamsel.zip", archive, ESig::Good);
    }
    void SetLocalVersion(const std::string& version)
    {
        ASSERT_TRUE(file::WriteFile(home.File("Kestrin.ini"), VersionFile(version, "old")));
    }

    // Starts the worker and pumps until it has ended.
    void Run(CUpdateManageDialog& dialog)
    {
        dialog.Start(&owner);
        // A worker that outlives the limit fails the test here, but the caller still continues.
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsWorkerRunning(); }, 20000));
    }

    std::string Log() const
    {
        std::string text;
        // The result is ignored on purpose: no log file reads as an empty text, which is how tests
        // see that nothing was logged.
        file::ReadFile(home.File("update.log"), text);
        return text;
    }
    std::string UpdateFolder() const { return home.File("update"); }

    ProgramHome home;
    TempFolder served;
    TestKey key;
    TestKey otherKey;
    std::unique_ptr<HttpServerProcess> server;
    // Drives the dialog's timers through Advance. It is separate from virtualMs, which adds up the
    // worker's pauses.
    VirtualLoopScope time;
    std::atomic<int64_t> virtualMs {0};
    CWnd owner;

private:
    std::string m_savedCwd;
    std::string m_savedProxy;
};

// Only a higher version is installed; one the same, lower or no version at
// all installs nothing, a lower one or none with a line in update.log. (A
// broker goes back by publishing the older program under a higher number.)
TEST_F(UpdateTest, AHigherVersionIsUnpackedAndShownOnTheNextTickNoOtherIs)
{
    // Versions compare part by part as numbers: 1.10 is above 1.9, though as text it would sort
    // below. 2 equals 2.0, and an empty local version is below 1.0, whereas an empty or
    // non-numeric server version is refused.
    struct {
        const char* local;
        const char* server;
        int state;
        const char* logLine;
        mode_t umask = 022;
    } cases[] = {
        {"1.0", "1.0", CUpdateManageDialog::kNothingToInstall, nullptr},
        {"1.0", "2.0", CUpdateManageDialog::kReady, nullptr},
        {"1.9", "1.10", CUpdateManageDialog::kReady, nullptr},
        {"", "1.0", CUpdateManageDialog::kReady, nullptr, 077},
        {"2.0", "2", CUpdateManageDialog::kNothingToInstall, nullptr},
        {"2.0", "1.0", CUpdateManageDialog::kNothingToInstall, "升级版本低于当前版本,不予安装:1.0 < 2.0"},
        {"1.10", "1.9", CUpdateManageDialog::kNothingToInstall, "升级版本低于当前版本"},
        {"1.0", "", CUpdateManageDialog::kNothingToInstall, "配置文件版本号无效"},
        {"1.0", "2.0-beta", CUpdateManageDialog::kNothingToInstall, "配置文件版本号无效"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " -> " + c.server);
        // All cases share one home folder, so what the last one unpacked or logged must go first.
        fs::remove_all(UpdateFolder());
        fs::remove(home.File("update.log"));
        SetLocalVersion(c.local);
        PublishUpdate(c.server, GoodEntries(c.server));
        // The mask belongs to the whole process, so the worker's thread sees it too. It is put
        // back as soon as the worker has ended.
        const mode_t savedMask = ::umask(c.umask);
        CUpdateManageDialog dialog;
        Run(dialog);
        ::umask(savedMask);
        EXPECT_EQ(dialog.GetState(), c.state);
        if (c.logLine)
            EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
        else
            EXPECT_EQ(Log(), "");
        // Advanced for the refused cases as well, to show that the tick does not open the window
        // for them.
        time.Advance(CUpdateManageDialog::kShowTimerMs);
        const bool ready = c.state == CUpdateManageDialog::kReady;
        EXPECT_EQ(bool(dialog.IsWindowVisible()), ready);
        if (!ready)
            continue;

        CWnd* edit = CTestHooks::FindControl(&dialog, CUpdateManageDialog::kNoticeEdit);
        ASSERT_NE(edit, nullptr);
        // The escapes in the published notice have become a real line break, hence the two lines
        // counted next.
        EXPECT_EQ(CTestHooks::GetText(edit), "a\r\nb");
        EXPECT_EQ(edit->SendMessage(EM_GETLINECOUNT), 2);
        std::string data;
        EXPECT_TRUE(file::ReadFile(UpdateFolder() + "/lib/data.txt", data));
        EXPECT_EQ(data, "data");
        // The updater must be executable though the archive does not say so. With mask 022 the
        // modes are 0755 here and 0644 for the program; with 077 they are 0700 and 0600.
        EXPECT_EQ(fs::status(UpdateFolder() + "/Kestrin.exe").permissions() & fs::perms::all,
                  fs::perms(0755 & ~c.umask));
        EXPECT_EQ(fs::status(UpdateFolder() + "/Orvel").permissions() & fs::perms::all, fs::perms(0644 & ~c.umask));
        EXPECT_FALSE(fs::exists(UpdateFolder() + "/Tamsel.zip"));
        EXPECT_FALSE(fs::exists(UpdateFolder() + "/Tamsel.zip.sig"));
        // The 500 ms settle after the version file, on the test's clock.
        EXPECT_GE(virtualMs.load(), 500);
    }
}

TEST_F(UpdateTest, FailedOrUntrustedDownloadsInstallNothing)
{
    // Promises 100 bytes but sends 11 and closes, so a cut-off body must count as a failed
    // download.
    RecordingSite shortSite("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[VERSION]\r\n");
    // Each arrange step spoils one thing in an otherwise good 2.0 update, and the log line tells
    // which check stopped it. The oversized version file carries over 2 MB of padding with a good
    // signature, so only its size can be at fault.
    struct {
        const char* what;
        std::function<void()> arrange;
        const char* logLine;
    } cases[] = {
        {"no version file", [&] { fs::remove(served.File("futures_rb_wd/Kestrin.ini")); }, "下载配置文件失败"},
        {"short version file", [&] { UseSite(shortSite.Port()); }, "下载配置文件失败"},
        {"oversized version file",
         [&] { Publish("Kestrin.ini", VersionFile("2.0") + ";" + std::string(2 << 20, 'x') + "\r\n", ESig::Good); },
         "下载配置文件失败"},
        {"version unsigned", [&] { Publish("Kestrin.ini", VersionFile("2.0"), ESig::None); }, "配置文件签名校验失败"},
        {"version signed by another key", [&] { Publish("Kestrin.ini", VersionFile("2.0"), ESig::Bad); },
         "配置文件签名校验失败"},
        {"archive unsigned", [&] { Publish("Tamsel.zip", MakeArchive(GoodEntries()), ESig::None); },
         "升级包签名校验失败"},
        {"archive signed by another key", [&] { Publish("Tamsel.zip", MakeArchive(GoodEntries()), ESig::Bad); },
         "升级包签名校验失败"},
        {"a version file that names no archive",
         [&] { Publish("Kestrin.ini", VersionFile("2.0"), ESig::Good); }, "配置文件未注明升级包摘要"},
        // An older archive, validly signed, under the current version file.
        {"a replayed signed archive of 1.0",
         [&] { Publish("Tamsel.zip", MakeArchive(GoodEntries("1.0")), ESig::Good); }, "升级包与配置文件所注摘要不符"},
    };
    SetLocalVersion("1.0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have pointed the list at the short site.
        UseSite(server->Port());
        // Writes both files and both signatures again, which undoes the damage of the case before.
        PublishUpdate("2.0", GoodEntries());
        fs::remove(home.File("update.log"));
        c.arrange();
        CUpdateManageDialog dialog;
        Run(dialog);
        EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kNothingToInstall);
        EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
        EXPECT_TRUE(FolderNames(UpdateFolder()).empty());
        time.Advance(CUpdateManageDialog::kShowTimerMs);
        EXPECT_FALSE(dialog.IsWindowVisible());
    }
}

TEST_F(UpdateTest, HostileArchivesWriteNothingOutsideAndLeaveTheFolderEmpty)
{
    // The absolute path lies inside the test's home, so a wrong write would be noticed and would
    // touch nothing else.
    const std::string absolute = home.File("abs");
    std::vector<TEntry> tooMany;
    // This makes 10001 empty files, 10006 entries together with the five good ones.
    for (int i = 0; i <= 10000; ++i)
        tooMany.push_back({"f" + std::to_string(i), "", {}});
    // These archives are properly signed and match their digest, so the unpacking itself has to
    // refuse them. From the update folder both "../x" and "a/../../x" lead to x in the home
    // folder, which is checked below. Mode 0120777 marks a symbolic link whose data is its target.
    struct {
        const char* what;
        std::vector<TEntry> entries;
    } cases[] = {
        {"parent", {{"../x", "evil", {}}}},
        {"absolute", {{absolute, "evil", {}}}},
        {"parent inside", {{"a/../../x", "evil", {}}}},
        {"backslashes", {{"a\\..\\x", "evil", {}}}},
        {"drive letter", {{"C:x", "evil", {}}}},
        {"symlink", {{"link", "../x", {0120777, -1}}}},
        {"lying size", {{"big", std::string(5000, 'x'), {0100644, 10}}}},
        {"too many entries", tooMany},
    };
    SetLocalVersion("1.0");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TEntry> entries = GoodEntries();
        // The bad entry comes last, so an unpacker that writes as it goes has already written the
        // good files and must remove them again.
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        PublishUpdate("2.0", entries);
        fs::remove(home.File("update.log"));
        CUpdateManageDialog dialog;
        Run(dialog);
        EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kNothingToInstall);
        EXPECT_TRUE(FolderNames(UpdateFolder()).empty());
        EXPECT_FALSE(fs::exists(home.File("x")));
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_NE(Log().find("升级包解压失败"), std::string::npos) << Log();
    }
}

// Letters, digits, underscore, dot and hyphen pass in "custom_1.b-2"; a slash sends the worker
// back to the default folder with a log line. An empty name does the same without one.
TEST_F(UpdateTest, TheFolderOverrideReachesTheUrlOnlyWhenPlainAndIsAlwaysDeleted)
{
    RecordingSite site;
    UseSite(site.Port());
    struct {
        const char* name;  // null: no update.xml
        const char* line;
        bool logged;
    } cases[] = {
        {nullptr, "GET /futures_rb_wd/Kestrin.ini HTTP/1.1", false},
        {"", "GET /futures_rb_wd/Kestrin.ini HTTP/1.1", false},
        {"custom_1.b-2", "GET /custom_1.b-2/Kestrin.ini HTTP/1.1", false},
        {"../up", "GET /futures_rb_wd/Kestrin.ini HTTP/1.1", true},
        {"a/b", "GET /futures_rb_wd/Kestrin.ini HTTP/1.1", true},
    };
    const std::string overrideFile = home.File("config/update.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(none)");
        fs::remove(home.File("update.log"));
        if (c.name) {
            CXMLFile xml(overrideFile, 0);
            xml.SetKey(c.name, "客户名称", "升级名称", "name");
        }
        const size_t before = site.Lines().size();
        CUpdateManageDialog dialog;
        Run(dialog);
        // Exactly one more request: a version file that is not found is not asked for again.
        ASSERT_EQ(site.Lines().size(), before + 1);
        EXPECT_EQ(site.Lines().back(), c.line);
        // The override serves for one run, and it is deleted even when its name was refused.
        EXPECT_FALSE(fs::exists(overrideFile));
        EXPECT_EQ(Log().find("升级名称无效") != std::string::npos, c.logged) << Log();
        EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kNothingToInstall);
    }
}

TEST_F(UpdateTest, AnEmptySiteListUsesTheBuiltInSite)
{
    fs::remove(home.File("config/Server.xml"));
    // Stand in for the built-in site on its port, when that port is free.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // Must be the port of the dialog's built-in site, as the Host line checked below shows.
    address.sin_port = htons(19313);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If another program holds the port, the worker would talk to that program, so the test is
    // skipped instead of failed.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        GTEST_SKIP() << "port 19313 is taken on this machine";
    }
    std::promise<std::string> head;
    std::thread peer([&] {
        pollfd p {listener, POLLIN, 0};
        std::string text;
        // If the worker never connects, the thread gives up after 10 s with an empty text, so the
        // join below cannot hang.
        if (::poll(&p, 1, 10000) == 1) {
            const int fd = ::accept(listener, nullptr, nullptr);
            text = ReadRequestHead(fd);
            LoopbackPeer::WriteAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            ::close(fd);
        }
        // Set on both paths, since get() would otherwise wait for ever or throw.
        head.set_value(text);
    });
    CUpdateManageDialog dialog;
    Run(dialog);
    // The thread still uses the listening socket, so it is joined before the socket is closed.
    peer.join();
    ::close(listener);
    const std::string text = head.get_future().get();
    // rfind from position 0 finds the text only at the very start.
    EXPECT_EQ(text.rfind("GET /futures_rb_wd/Kestrin.ini HTTP/1.1\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("Host: 127.0.0.1:19313\r\n"), std::string::npos) << text;
    EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kNothingToInstall);
}

TEST_F(UpdateTest, AStopDuringThePausesEndsTheWorkerWithin250Ms)
{
    SetLocalVersion("1.0");
    // The version file is valid and names a digest, so the worker gets past it and on to the
    // missing archive.
    Publish("Kestrin.ini", VersionFile("2.0", "n", kNoArchiveDigest), ESig::Good);
    // No archive: every attempt fails and is followed by the pauses.
    CUpdateManageDialog dialog;
    std::atomic<int> pauses {0};
    std::atomic<int64_t> stopAt {-1};
    // Only the 250 ms pauses are counted, which leaves out the 500 ms settle.
    CUpdateTestHooks::SetPause([&](int ms) {
        // The stop arrives half way through the tenth pause between attempts.
        if (ms == 250 && ++pauses == 10) {
            // The stop falls 125 ms into this pause, and the pause still runs to its end, 125 ms
            // later. One more full pause would make 375 ms and break the 250 ms bound checked
            // below.
            stopAt = virtualMs + ms / 2;
            dialog.RequestStop();
        }
        virtualMs += ms;
    });
    Run(dialog);
    // Still -1 if the tenth pause never came; the difference below would then mean nothing.
    ASSERT_GE(stopAt.load(), 0);
    EXPECT_LE(virtualMs - stopAt, 250);
    // A stop leaves the state as it was; it is not turned into kNothingToInstall.
    EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kDownloading);
}

TEST_F(UpdateTest, WithoutAStopEveryAttemptIsMadeAndTheStateStaysDownloading)
{
    SetLocalVersion("1.0");
    Publish("Kestrin.ini", VersionFile("2.0", "n", kNoArchiveDigest), ESig::Good);
    CUpdateManageDialog dialog;
    Run(dialog);
    EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kDownloading);
    // The settle, then 29 failed attempts of 100 pauses of 250 ms each.
    EXPECT_EQ(virtualMs.load(), 500 + 29 * 100 * 250);
}

TEST_F(UpdateTest, AStalledServerEndsTheWorkerWithinTheReadTimeOutAndAStopEndsItAtOnce)
{
    // Both peers wait on copies of one shared future, so a single set_value lets both go.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Sends a header that promises 1000 bytes and only 11 of them, then keeps the connection open,
    // so the client is left waiting in a read.
    auto stall = [released](int fd) {
        ReadRequestHead(fd);
        LoopbackPeer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[VERSION]\r\n");
        // The limit lets the peer's thread end even if the test stops before it releases the
        // peers.
        released.wait_for(std::chrono::seconds(30));
    };
    LoopbackPeer first(stall);
    LoopbackPeer second(stall);

    UseSite(first.Port());
    // Sets a read time-out of 300 ms; a 0 leaves the real value in force.
    CUpdateTestHooks::SetTimeouts(0, 300);
    {
        CUpdateManageDialog dialog;
        const auto start = Clock::now();
        Run(dialog);
        // At least 300 ms shows that the read time-out ended the run and not some earlier error.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // Far below the real 30 s time-out, whatever the machine's load.
        EXPECT_GE(ms, 300);
        EXPECT_LT(ms, 15000);
        EXPECT_EQ(dialog.GetState(), CUpdateManageDialog::kNothingToInstall);
        EXPECT_NE(Log().find("下载配置文件失败"), std::string::npos);
    }

    // With the real 30 s time-out, shut-down's stop still ends it at once.
    CUpdateTestHooks::SetTimeouts(0, 0);
    UseSite(second.Port());
    CUpdateManageDialog* dialog = CUpdateManageDialog::GetInstance();
    EXPECT_EQ(CUpdateManageDialog::GetInstance(), dialog);
    dialog->Start(&owner);
    // Waits until the worker has connected, so the stop meets a download under way and not a
    // worker that has yet to begin.
    ASSERT_TRUE(PumpUntil([&] { return second.Accepted() == 1; }));
    const auto start = Clock::now();
    // The pointer from GetInstance must not be used after this call.
    CUpdateManageDialog::ReleaseInstance();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // 250 ms at most; the bound only tells an at-once end from the 30 s
    // time-out, with room for a loaded machine.
    EXPECT_LT(ms, 10000);
    // Lets the stalled peers finish now instead of sitting out their 30 s.
    release.set_value();
}

TEST_F(UpdateTest, OkHandsOverToTheUpdaterAndClosesTheFrameOrSaysWhyNot)
{
    SetLocalVersion("1.0");
    PublishUpdate("2.0", GoodEntries());
    const std::string updater = home.Path() + "/update/Kestrin.exe";
    const std::string pid = std::to_string(::getpid());
    // Checks that the dialog's own idea of the folder agrees with the path the test expects below.
    ASSERT_EQ(CUpdateManageDialog::UpdateFolder() + "/Kestrin.exe", updater);

    // The updater cannot be started: the reason is shown, the dialog hidden.
    {
        // The hook takes the place of starting a process. Its error 2 has to reach the message as
        // the error code.
        process::SetSpawnHook([](const std::vector<std::string>&, int* error) {
            *error = 2;
            return -1;
        });
        CUpdateManageDialog dialog;
        Run(dialog);
        time.Advance(CUpdateManageDialog::kShowTimerMs);
        ASSERT_TRUE(dialog.IsWindowVisible());
        CTestHooks::Click(CTestHooks::FindControl(&dialog, IDOK));
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
        const auto& box = CTestHooks::MessageBoxes()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "提示");
        EXPECT_EQ(box.text, "无法启动更新程序,错误码:2,路径:\"" + updater + "\" " + pid);
        EXPECT_FALSE(dialog.IsWindowVisible());
        // A failed start must leave the frame open, or the user would lose the program with no
        // updater running.
        EXPECT_TRUE(::IsWindow(owner.GetSafeHwnd()));
    }

    // It starts: [updater, pid] and the frame closes.
    std::vector<std::string> argv;
    process::SetSpawnHook([&](const std::vector<std::string>& args, int* error) {
        argv = args;
        *error = 0;
        // A made-up process id; nothing is started, but the dialog sees a success.
        return 4242;
    });
    CUpdateManageDialog dialog;
    Run(dialog);
    time.Advance(CUpdateManageDialog::kShowTimerMs);
    ASSERT_TRUE(dialog.IsWindowVisible());
    CTestHooks::Click(CTestHooks::FindControl(&dialog, IDOK));
    // The path goes as a plain argument, without the quotes it has in the error message. The
    // second argument is this process's own id.
    EXPECT_EQ(argv, (std::vector<std::string> {updater, pid}));
    EXPECT_FALSE(::IsWindow(owner.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindow(dialog.GetSafeHwnd()));
}

// Builds the awkward cases in one folder: nested and hidden folders, a read-only file, a folder
// that cannot be written to, and links to a file and a folder outside.
TEST_F(UpdateTest, ClearFolderEmptiesWithoutFollowingLinks)
{
    const std::string update = UpdateFolder();
    fs::create_directories(update + "/sub/deeper");
    fs::create_directories(update + "/.hidden");
    fs::create_directories(update + "/locked");
    fs::create_directories(home.File("keep"));
    ASSERT_TRUE(file::WriteFile(update + "/a.txt", "a"));
    ASSERT_TRUE(file::WriteFile(update + "/sub/deeper/b.txt", "b"));
    ASSERT_TRUE(file::WriteFile(update + "/.hidden/h.txt", "h"));
    ASSERT_TRUE(file::WriteFile(update + "/locked/c.txt", "c"));
    ASSERT_TRUE(file::WriteFile(home.File("target.txt"), "outside"));
    ASSERT_TRUE(file::WriteFile(home.File("keep/k.txt"), "outside"));
    fs::permissions(update + "/a.txt", fs::perms(0444));
    // Set after c.txt is written. For an ordinary user, entries of a folder without write
    // permission cannot be deleted until its mode is changed, so clearing has to deal with that
    // first.
    fs::permissions(update + "/locked", fs::perms(0555));
    fs::create_symlink(home.File("target.txt"), update + "/link");
    // A delete that followed this link would empty "keep"; only the link itself may go.
    fs::create_directory_symlink(home.File("keep"), update + "/dirlink");

    CUpdateManageDialog::ClearFolder(update);
    // The update folder itself stays. This check is needed because FolderNames gives an empty list
    // for a missing folder too.
    EXPECT_TRUE(fs::is_directory(update));
    EXPECT_TRUE(FolderNames(update).empty());
    EXPECT_TRUE(fs::exists(home.File("target.txt")));
    EXPECT_TRUE(fs::exists(home.File("keep/k.txt")));

    // Any other folder goes itself too.
    fs::create_directories(home.File("other/x"));
    // The trailing slash must not keep the folder itself from being removed.
    CUpdateManageDialog::ClearFolder(home.File("other") + "/");
    EXPECT_FALSE(fs::exists(home.File("other")));
}

} // namespace
