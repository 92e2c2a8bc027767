#include "app/FirstStartMigration.h"
#include "app/MainFrame.h"
#include "app/QuoteMainView.h"
#include "app/SetAsideNotice.h"
#include "app/TamselApp.h"
#include "app/UpdateManageDialog.h"
#include "app/UpdateTestHooks.h"
#include "engine/Command.h"
#include "engine/EmbeddedResources.h"
#include "engine/SetAsideFile.h"
#include "engine/ServerSetting.h"
#include "engine/System.h"
#include "platform/core/File.h"
#include "platform/core/InstanceLock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Process.h"
#include "platform/core/WinApi.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/TestHooks.h"
#include "tests/app/UpdateTestKey.h"
#include "engine/XMLFile.h"
#include "tests/support/HttpServerProcess.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/SetAsideCopies.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace file = core::file;
namespace fs = std::filesystem;

namespace {

// Wraps the program's module calls so that each is noted before it runs.
struct ModuleRecorder {
    std::vector<std::string> calls;

    CModuleCalls Wrap(const CModuleCalls& real, bool runReal = true)
    {
        CModuleCalls wrapped;
        for (const CModuleCalls::TCall& c : real.start)
            wrapped.start.push_back({c.module, [this, c, runReal] {
                                         calls.push_back("Initial " + c.module);
                                         if (runReal)
                                             c.call();
                                     }});
        for (const CModuleCalls::TCall& c : real.stop)
            wrapped.stop.push_back({c.module, [this, c, runReal] {
                                        calls.push_back("Release " + c.module);
                                        if (runReal)
                                            c.call();
                                    }});
        return wrapped;
    }
};

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file())
            file::ReadFile(entry.path().string(), bytes);
        files[entry.path().string()] = bytes;
    }
    return files;
}

std::string Embedded(const char* type, unsigned id)
{
    const EmbeddedResource* r = FindEmbeddedResource(FindEmbeddedModule("Orvel"), type, id);
    return r ? std::string(reinterpret_cast<const char*>(r->data), r->size) : std::string();
}

class TamselAppTest : public ::testing::Test {
protected:
    void SetUp() override { CTestHooks::Reset(); }
    void TearDown() override
    {
        CUpdateTestHooks::Reset();
        CTestHooks::Reset();
    }

    ProgramHome home;
    VirtualLoopScope time;
};

const std::vector<std::string> kStartOrder = {
    "Initial Engine", "Initial Formula", "Initial Ostrand", "Initial Brennic", "Initial Lumeth",
    "Initial Pelliq", "Initial Sablon", "Initial Corvex", "Initial Mirrel", "Initial Halvane",
};
const std::vector<std::string> kStopOrder = {
    "Release Halvane", "Release Sablon", "Release Mirrel", "Release Pelliq", "Release Lumeth",
    "Release Brennic", "Release Formula", "Release Ostrand", "Release Engine",
};

} // namespace

// One life of the program: the modules start in their order, the default
// files and the main frame are there, the update worker is caught in a pause
// between attempts, and shut-down releases the modules in their order (never
// the CFD plug-in), ends the worker at once and deletes its dialog after it.
// A pause in this test: long enough for the worker to be caught in one.
constexpr int kShortPauseMs = 20;

TEST_F(TamselAppTest, StartsAndStopsTheModulesInOrderAndEndsTheUpdateWorkerAtOnce)
{
    // An update site with a newer version and no archive: the worker pauses
    // between its attempts.
    TempFolder served;
    const std::string folder = served.File("futures_rb_wd");
    fs::create_directories(folder);
    TestKey key;
    CUpdateTestHooks::SetPublicKey(key.PublicRaw());
    const std::string version = VersionFile("2.0", "a\\r\\nb", kNoArchiveDigest);
    ASSERT_TRUE(file::WriteFile(folder + "/Kestrin.ini", version));
    ASSERT_TRUE(file::WriteFile(folder + "/Kestrin.ini.sig", key.Sign(version)));
    ASSERT_TRUE(file::WriteFile(home.File("Kestrin.ini"), VersionFile("1.0")));
    HttpServerProcess site(served.Path());
    ASSERT_TRUE(site.Ready());
    {
        CXMLFile servers(CSystem::GetConfigDir() + "Server.xml", 0);
        servers.SetKey("127.0.0.1", "升级站点", "升级主站", "IP");
        servers.SetKey(site.Port(), "升级站点", "升级主站", "PORT");
    }
    const std::string savedCwd = fs::current_path().string();
    fs::current_path(home.Path()); // update.log goes there

    std::atomic<bool> pausing {false};
    CUpdateTestHooks::SetPause([&](int ms) {
        // The pauses between attempts, not the settle before reading the
        // version.
        if (ms < 500)
            pausing = true;
        // How a pause ends on a stop is the update tests' concern; here
        // shut-down's own time is measured, so a pause is kept short.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kShortPauseMs)));
    });
    ModuleRecorder recorder;
    TamselApp app(recorder.Wrap(CModuleCalls::Program()));

    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(recorder.calls, kStartOrder);
    // No core of the program is ever written: it holds what its memory holds.
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    for (const char* name : {"MainMenu.xml", "免责声明.txt", "eipo.html", "config.xml"})
        EXPECT_TRUE(file::Exists(CSystem::GetConfigDir() + name)) << name;
    EXPECT_TRUE(file::Exists(CSystem::GetResDir() + "LOGO.png"));
    ASSERT_NE(app.GetMainWnd(), nullptr);
    CMainFrame* mainFrame = app.GetMainWnd();
    EXPECT_TRUE(mainFrame->IsWindowVisible());
    EXPECT_TRUE(mainFrame->IsZoomed());
    std::string title;
    mainFrame->GetWindowText(title);
    EXPECT_EQ(title, "Qelvar交易端");
    // The quote modules registered the list the quote area opens with.
    ASSERT_NE(mainFrame->GetQuoteView(), nullptr);
    EXPECT_NE(mainFrame->GetQuoteView()->GetCurrentWindow(), nullptr);

    ASSERT_TRUE(PumpUntil([&] { return pausing.load(); }, 10000));
    CUpdateManageDialog* dialog = CUpdateManageDialog::GetInstance();
    EXPECT_TRUE(dialog->IsWorkerRunning());
    const HWND frame = app.GetMainWnd()->GetSafeHwnd();

    recorder.calls.clear();
    const auto started = std::chrono::steady_clock::now();
    app.ExitInstance();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::milliseconds(300));
    EXPECT_EQ(recorder.calls, kStopOrder);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    // Shut-down's own closing of the frame leaves no quit behind.
    EXPECT_FALSE(core::MessageQueue::Instance().QuitPending());
    fs::current_path(savedCwd);
}

// The frame closing (系统/退出, its close button, the update) ends the
// message loop; shut-down then finds no window and releases the modules.
TEST_F(TamselAppTest, ClosingTheFrameEndsTheLoop)
{
    ModuleRecorder recorder;
    TamselApp app(recorder.Wrap(CModuleCalls::Program()));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.GetMainWnd(), nullptr);
    CCommand quit("退出", CCmdVal(), "系统");
    EXPECT_EQ(CCommand::SendTo(app.GetMainWnd(), nullptr, &quit), 1);
    EXPECT_TRUE(PumpUntil([&] { return core::MessageQueue::Instance().QuitPending(); }, 5000));
    EXPECT_EQ(app.GetMainWnd(), nullptr);
    core::MessageQueue::Instance().Clear();
    recorder.calls.clear();
    app.ExitInstance();
    EXPECT_EQ(recorder.calls, kStopOrder);
}

// Another copy holds this folder's lock: Cancel ends start-up before anything
// is started or written, and shut-down then releases nothing; OK goes on.
TEST_F(TamselAppTest, SecondCopyAsksCancelTouchesNothingOkGoesOn)
{
    core::InstanceLock other(TamselApp::InstanceLockName());
    ASSERT_TRUE(other.Join());
    const auto before = Snapshot(home.Path());

    {
        ModuleRecorder recorder;
        TamselApp app(recorder.Wrap(CModuleCalls::Program(), false));
        CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(app.IsStartDeclined());
        app.ExitInstance();
        EXPECT_TRUE(recorder.calls.empty());
        EXPECT_EQ(Snapshot(home.Path()), before);
        EXPECT_EQ(app.GetMainWnd(), nullptr);
        ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
        const CTestHooks::MessageBoxCall& box = CTestHooks::MessageBoxes()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "Qelvar交易端......");
        EXPECT_EQ(box.text, "您已经在同一目录下运行了Qelvar交易端，继续运行可能会造成冲突。\r\n是否继续运行?");
        EXPECT_EQ(box.type, UINT(MB_ICONQUESTION | MB_OKCANCEL));
    }
    {
        ModuleRecorder recorder;
        TamselApp app(recorder.Wrap(CModuleCalls::Program()));
        CTestHooks::QueueMessageBoxAnswer(IDOK);
        EXPECT_TRUE(app.InitInstance());
        EXPECT_EQ(CTestHooks::MessageBoxes().size(), 2u);
        EXPECT_EQ(recorder.calls, kStartOrder);
        EXPECT_NE(app.GetMainWnd(), nullptr);
        // The first copy ends; this one still runs, so a third asks.
        other.Unlock();
        TamselApp third(CModuleCalls {});
        CTestHooks::QueueMessageBoxAnswer(IDCANCEL);
        EXPECT_FALSE(third.CheckSingleInstance());
        EXPECT_EQ(CTestHooks::MessageBoxes().size(), 3u);
        recorder.calls.clear();
        app.ExitInstance();
        EXPECT_EQ(recorder.calls, kStopOrder);
    }
}

// Copies in other folders never ask; the same folder reached through a link
// is the same program; a killed copy leaves no lock behind.
TEST_F(TamselAppTest, OnlyTheSameFolderCountsAndADeadCopyHoldsNothing)
{
    const std::string name = TamselApp::InstanceLockName();
    {
        core::InstanceLock held(name);
        ASSERT_TRUE(held.Join());
        ProgramHome elsewhere;
        EXPECT_NE(TamselApp::InstanceLockName(), name);
        TamselApp app(CModuleCalls {});
        EXPECT_TRUE(app.CheckSingleInstance());
        EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
    }
    // The other folder's end let go of ours.
    setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
    const std::string link = home.Path() + "-link";
    fs::create_directory_symlink(home.Path(), link);
    setenv(core::process::kHomeVariable, link.c_str(), 1);
    EXPECT_EQ(TamselApp::InstanceLockName(), name);
    setenv(core::process::kHomeVariable, home.Path().c_str(), 1);
    fs::remove(link);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        core::InstanceLock lock(name);
        const char answer = lock.Join() ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(answer, 'y');
    TamselApp app(CModuleCalls {});
    core::InstanceLock probe(name);
    EXPECT_FALSE(probe.Join());
    probe.Unlock();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(app.CheckSingleInstance());
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());
}

// The user's server list survives, in whatever letter case it is spelt; the
// other default files are put back at every start.
// Plain message boxes (an export with nothing to write) bear the product's
// name, as the frame does, not the program file's.
TEST_F(TamselAppTest, PlainMessageBoxesBearTheProductsName)
{
    TamselApp app(CModuleCalls {});
    CTestHooks::QueueMessageBoxAnswer(IDOK);
    AfxMessageBox("没有可导出的数据", MB_OK);
    ASSERT_EQ(CTestHooks::MessageBoxes().size(), 1u);
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].caption, "Qelvar交易端");
}

TEST_F(TamselAppTest, DefaultFilesAreRewrittenButTheUsersServerListStays)
{
    const std::string config = CSystem::GetConfigDir();
    TamselApp::ReleaseEmbeddedFiles();
    std::string list;
    ASSERT_TRUE(file::ReadFile(config + "Server.xml", list));
    EXPECT_EQ(list, Embedded("FILE", 114));
    CServerSetting quotes, futures, update;
    quotes.Read("行情主站");
    futures.Read("期货主站");
    update.Read("升级主站");
    ASSERT_EQ(quotes.m_sites.size(), 4u);
    EXPECT_EQ(quotes.m_sites[0].m_name, "深圳站点");
    EXPECT_EQ(quotes.m_sites[3].m_name, "香港站点");
    EXPECT_EQ(quotes.m_sites[0].m_address, "127.0.0.1");
    EXPECT_EQ(quotes.m_sites[0].m_port, 6001);
    ASSERT_EQ(futures.m_sites.size(), 1u);
    EXPECT_EQ(futures.m_sites[0].m_port, 7001);
    ASSERT_EQ(update.m_sites.size(), 1u);
    EXPECT_EQ(update.m_sites[0].m_name, "升级站点");
    EXPECT_EQ(update.m_sites[0].m_port, 19313);
    EXPECT_FALSE(Embedded("FILE", 112).empty());

    const struct {
        const char* path;
        std::string embedded;
    } rewritten[] = {
        {"config/MainMenu.xml", Embedded("FILE", 105)},
        {"config/免责声明.txt", Embedded("FILE", 109)},
        {"config/eipo.html", Embedded("FILE", 112)},
        {"res/LOGO.png", Embedded("PNG", 108)},
    };
    for (const char* spelling : {"Server.xml", "server.xml", "SERVER.XML"}) {
        SCOPED_TRACE(spelling);
        file::DeleteFile(config + "Server.xml");
        ASSERT_TRUE(file::WriteFile(config + spelling, "mine"));
        for (const auto& f : rewritten)
            ASSERT_TRUE(file::WriteFile(home.File(f.path), "edited"));

        TamselApp::ReleaseEmbeddedFiles();
        std::string mine;
        EXPECT_TRUE(file::ReadFile(config + spelling, mine));
        EXPECT_EQ(mine, "mine");
        size_t lists = 0;
        for (const auto& entry : fs::directory_iterator(file::NativePath(config)))
            lists += strcasecmp(entry.path().filename().c_str(), "server.xml") == 0;
        EXPECT_EQ(lists, 1u);
        for (const auto& f : rewritten) {
            std::string bytes;
            EXPECT_TRUE(file::ReadFile(home.File(f.path), bytes));
            EXPECT_EQ(bytes, f.embedded) << f.path;
        }
        file::DeleteFile(config + spelling);
    }
}

TEST(TamselAppDirectory, FolderOfTheProgramFile)
{
    ProgramHome home;
    EXPECT_EQ(TamselApp::GetAppDirectory(), home.Path());
}

// A file kept aside as unreadable is told of once, in a box naming its copy:
// one kept while the program started once the notice is there, one kept
// later as soon as the loop runs, none twice.
TEST_F(TamselAppTest, AFileKeptAsideIsToldOnceNamingItsCopy)
{
    CSetAsideFile::TakeUntold();
    auto damage = [&](const char* name) {
        const std::string path = CSystem::GetConfigDir() + name;
        EXPECT_TRUE(file::WriteFile(path, "<ROOT><cut"));
        CXMLFile read(path, 0);
        const std::vector<std::string> copies = SetAsideCopies(path);
        return std::make_pair(path, copies.empty() ? std::string() : copies.back());
    };
    const auto atStart = damage("config.xml");
    ASSERT_FALSE(atStart.second.empty());
    for (int i = 0; i < 3; ++i)
        CTestHooks::QueueMessageBoxAnswer(IDOK);

    CSetAsideNotice notice;
    EXPECT_TRUE(CTestHooks::MessageBoxes().empty());   // not inside the start
    ASSERT_TRUE(PumpUntil([] { return !CTestHooks::MessageBoxes().empty(); }));
    EXPECT_EQ(CTestHooks::MessageBoxes()[0].text, CSetAsideNotice::Text(atStart.first, atStart.second));
    EXPECT_NE(CTestHooks::MessageBoxes()[0].text.find(atStart.second), std::string::npos);

    const auto later = damage("TradeConfig.xml");
    ASSERT_TRUE(PumpUntil([] { return CTestHooks::MessageBoxes().size() > 1; }));
    EXPECT_EQ(CTestHooks::MessageBoxes()[1].text, CSetAsideNotice::Text(later.first, later.second));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(CTestHooks::MessageBoxes().size(), 2u);
}
