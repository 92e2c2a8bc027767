/*
 * Drives the trade login dialog against two local test servers, one for futures and one for CFD
 * accounts. SetUp starts the servers, writes their ports to Server.xml and then starts the
 * program's trade side. Each test queues a handler that runs while DoModal is open, fills in the
 * controls and runs the loop until the login request answers. The dialog records those answers on
 * the way to its base class, and the tests compare them with the texts shown, the accounts in
 * CTradeComm and the stored verifiers.
 */
#include "outside/brennic/Brennic.h"
#include "outside/brennic/PasswordVerifier.h"
#include "outside/brennic/TradeLoginDlg.h"

#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/XMLFile.h"
#include "platform/core/WinApi.h"
#include "platform/qt/TestHooks.h"
#include "platform/qt/WidgetBackend.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/Pump.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using peers::TestTradeServer;
using Dlg = CTradeLoginDlg;

// The servers listen per account type: 6 logs in to the futures server, 4 is CFD. The password
// verifier is keyed by the same type number and id.
const CTradeAccount kFutures(CTradeAccount::EType(6), CTradeAccount::ECashType(0), "10001");
const CTradeAccount kCfd(CTradeAccount::EType(4), CTradeAccount::ECashType(0), "C001");
// Every account the tests log in.
const CTradeAccount kAccounts[] = {kFutures, kCfd};

// An unusual text with a non-ASCII character, so that a hit in AnyFileHolds is not a chance match.
const std::string kPassword = "Pw-7391秘";

// The login dialog with an ear on what its login request holds.
class ProbedLoginDlg : public CTradeLoginDlg {
public:
    using CTradeLoginDlg::CTradeLoginDlg;
    // The request is examined before the base class handles it, so the test sees it as it was
    // delivered. The cast is unchecked: this dialog must receive login requests only.
    void OnResponse(CRequest* request) override
    {
        auto* login = static_cast<CTradeLoginRequest*>(request);
        errnos.push_back(login->m_errno);
        if (!login->m_password.empty())
            passwordInRequest = true;
        CTradeLoginDlg::OnResponse(request);
    }
    // One entry per answer, in order: 1 while the login is in progress, 0 on success, 2 when it is
    // refused.
    std::vector<int> errnos;
    bool passwordInRequest = false;
};

class TradeLoginDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        // Without auto-advance the virtual clock moves when a test moves it, so delays and
        // timeouts do not pass unasked.
        scope.Loop().SetAutoAdvance(false);
        ASSERT_TRUE(futures.Start());
        ASSERT_TRUE(cfd.Start());
        // The ports are known once the servers have started, and the file must be saved before
        // Initial and Create run.
        CXMLFile xml(home.File("config") + "/Server.xml", 1);
        xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(futures.Port()), "上海站点", CServerSetting::kFuturesSection, "PORT");
        xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kCfdSection, "IP");
        xml.SetKey(int(cfd.Port()), "上海站点", CServerSetting::kCfdSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
        CBrennic::Initial();
        comm->Create();
    }
    void TearDown() override
    {
        // The client side goes first, so the servers are checked and stopped with no login left to
        // serve.
        comm->Delete();
        for (TestTradeServer* server : {&futures, &cfd}) {
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(server->Errors().empty()) << server->Errors().front();
            server->Stop();
        }
        // The process as it was found: no verifier of a login made here.
        for (const CTradeAccount& account : kAccounts)
            CPasswordVerifier::Forget(int(account.m_type), account.m_id);
        CBrennic::Release();
        CTestHooks::Reset();
    }

    // Runs the trade tick and the sockets until the condition holds.
    bool RunUntil(const std::function<bool()>& done, int realMs = 5000)
    {
        // Virtual time goes forward in steps of one trade tick; realMs limits the real time spent
        // waiting.
        return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
    }

    static CWnd* Item(CDialog& dialog, UINT id) { return CTestHooks::FindControl(&dialog, id); }
    static std::string TextOf(CDialog& dialog, UINT id) { return CTestHooks::GetText(Item(dialog, id)); }

    // Picks the type by its row, types id and password and presses OK.
    static void Fill(CDialog& dialog, int typeRow, const std::string& id, const std::string& password)
    {
        // Row 0 is the futures type in these tests. OK is pressed last, when type, id and password
        // are all in place.
        CTestHooks::ChooseItem(Item(dialog, Dlg::IDC_TYPE), typeRow);
        CTestHooks::SetText(Item(dialog, Dlg::IDC_ACCOUNT), id);
        CTestHooks::SetText(Item(dialog, Dlg::IDC_PASSWORD), password);
        CTestHooks::Click(Item(dialog, IDOK));
    }

    // Whether any file under the program folder holds the bytes.
    bool AnyFileHolds(const std::string& bytes) const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
            if (!entry.is_regular_file())
                continue;
            // Binary mode, so that the bytes are compared exactly as they are stored.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (text.str().find(bytes) != std::string::npos)
                return true;
        }
        return false;
    }

    // Declared first and so destroyed last: the loop outlives the home folder and the servers.
    VirtualLoopScope scope;
    ProgramHome home;
    TestTradeServer futures, cfd;
    // A shared instance that the fixture does not own; Create in SetUp and Delete in TearDown
    // bound its use to one test.
    CTradeComm* comm = CTradeComm::GetInstance();
};

} // namespace

TEST_F(TradeLoginDlgTest, SuccessEndsWithTheAccountLoggedInAndASecondDialogIsNotNeeded)
{
    ProbedLoginDlg dialog(nullptr);
    // IDCANCEL is the answer given if the dialog is still open after the handler. DoModal
    // returning IDOK therefore proves that the successful login closed the dialog itself.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(TextOf(d, Dlg::IDC_ACCOUNT), "");
        // The blanks around the id must be trimmed, or m_account would not equal kFutures below.
        Fill(d, 0, " 10001 ", kPassword);
        EXPECT_FALSE(Item(d, IDOK)->IsWindowEnabled()) << "one login at a time";
        // Errno 1 only reports progress, so the wait goes on until a final result arrives.
        ASSERT_TRUE(RunUntil([&] { return !dialog.errnos.empty() && dialog.errnos.back() != 1; }));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_account == kFutures);
    EXPECT_TRUE(comm->IsLogined(kFutures));
    EXPECT_EQ(dialog.errnos.back(), 0);
    EXPECT_FALSE(dialog.passwordInRequest) << "the request keeps the password once the login has it";
    EXPECT_FALSE(AnyFileHolds(kPassword));
    // The unlock prompt can check the password without it being kept.
    EXPECT_TRUE(CPasswordVerifier::Check(6, "10001", kPassword));
    EXPECT_FALSE(CPasswordVerifier::Check(6, "10001", "wrong"));

    // The account preset and logged in: IDOK at once, no second server.
    ProbedLoginDlg again(nullptr);
    again.m_account = kFutures;
    // The count is taken before DoModal; if it stays the same, the dialog was never put up.
    const size_t modals = CTestHooks::ModalDialogs().size();
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(CTestHooks::ModalDialogs().size(), modals) << "not even shown";
    // Typed in again: the same.
    ProbedLoginDlg typed(nullptr);
    // The account is logged in already, so OK ends the dialog without a login request: errnos
    // stays empty and the server still counts one login.
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) { Fill(d, 0, "10001", "anything"); });
    EXPECT_EQ(typed.DoModal(), IDOK);
    EXPECT_TRUE(typed.m_account == kFutures);
    EXPECT_TRUE(typed.errnos.empty());
    EXPECT_EQ(comm->GetServerCount(), 1);
    EXPECT_EQ(futures.LoggedInCount(), 1);
}

TEST_F(TradeLoginDlgTest, RefusalShowsTheReasonAndKeepsTheDialogOpenUntilCancel)
{
    futures.SetLoginMode(TestTradeServer::LoginMode::Refuse);
    futures.SetRefusalMessage("账号或密码错误");
    ProbedLoginDlg dialog(nullptr);
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        // Empty id or password: refused before anything is sent.
        Fill(d, 0, "", kPassword);
        EXPECT_EQ(TextOf(d, Dlg::IDC_STATE), "请输入交易账号");
        Fill(d, 0, "10001", "");
        EXPECT_EQ(TextOf(d, Dlg::IDC_STATE), "请输入交易密码");
        // Both refusals come from the dialog itself, before an account is added to the server
        // list.
        EXPECT_EQ(comm->GetServerCount(), 0);

        Fill(d, 0, "10001", kPassword);
        ASSERT_TRUE(RunUntil([&] { return !dialog.errnos.empty() && dialog.errnos.back() != 1; }));
        EXPECT_EQ(dialog.errnos.back(), 2);
        EXPECT_EQ(TextOf(d, Dlg::IDC_STATE), "账号或密码错误");
        EXPECT_EQ(TextOf(d, Dlg::IDC_PASSWORD), "") << "cleared after a failure";
        EXPECT_TRUE(Item(d, IDOK)->IsWindowEnabled()) << "open for another try";
        EXPECT_TRUE(::IsWindow(d.GetSafeHwnd()));
    });
    // The refusal left the dialog open, so the queued IDCANCEL is what ends it.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(comm->IsLogined(kFutures));
    // A refused login takes its account out of the server list again and leaves no verifier
    // behind.
    EXPECT_EQ(comm->GetServerCount(), 0);
    EXPECT_FALSE(CPasswordVerifier::Has(6, "10001"));
    EXPECT_FALSE(AnyFileHolds(kPassword));
}

TEST_F(TradeLoginDlgTest, ADelayedLoginShowsItsProgressAndCancelLogsTheAccountOut)
{
    // Holds the server's answer back, so that the dialog can be cancelled in mid-login.
    futures.SetLoginDelay(2000);
    ProbedLoginDlg dialog(nullptr);
    dialog.m_account = kCfd; // preset: type and id filled
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(TextOf(d, Dlg::IDC_TYPE), "CFD");
        EXPECT_EQ(TextOf(d, Dlg::IDC_ACCOUNT), "C001");
        // Logging a futures account in instead, slowly.
        Fill(d, 0, "10001", kPassword);
        // Waits for the first answer of any kind; it is the progress report 1, and the account is
        // already in the server list although not logged in.
        ASSERT_TRUE(RunUntil([&] { return !dialog.errnos.empty(); }));
        EXPECT_EQ(dialog.errnos.back(), 1);
        EXPECT_NE(TextOf(d, Dlg::IDC_STATE), "");
        EXPECT_NE(TextOf(d, Dlg::IDC_STATE), "正在登入...") << "the server's progress text";
        EXPECT_TRUE(comm->IsInServerList(kFutures));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(comm->IsInServerList(kFutures)) << "Cancel logged the account out";
    EXPECT_FALSE(dialog.passwordInRequest);
    // Nothing comes to the closed dialog afterwards.
    const size_t answers = dialog.errnos.size();
    for (int i = 0; i < 30; ++i)
        scope.Advance(CTradeComm::kTickMs);
    // The condition never holds, so this runs the full 50 ms of real time and gives the sockets a
    // chance to deliver.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(dialog.errnos.size(), answers);
}

TEST_F(TradeLoginDlgTest, ScreenGrabOfTheDialog)
{
    const char* out = std::getenv("ORVEL_SCREENS_DIR");
    // An unset or empty variable falls back to the test's own home folder.
    const std::string folder = out && *out ? out : home.Path();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/trade-login.png";
    // A login asked again after a lost link opens with the reason.
    ProbedLoginDlg dialog(nullptr);
    dialog.m_account = kFutures;
    // Set before DoModal, because the dialog shows it in its state line on opening.
    dialog.m_stateText = "应答超时，连接断开";
    CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(CTestHooks::GetText(Item(d, Dlg::IDC_STATE)), "应答超时，连接断开");
        CTestHooks::SetText(Item(d, Dlg::IDC_PASSWORD), "secret");
        PumpUntil([] { return false; }, 20); // real time: the clock here is virtual
        ASSERT_TRUE(CTestHooks::Grab(&d, path));
        // Every control, as drawn, lies inside the client area, none over
        // another (a combo box's drop-down area is not drawn until opened).
        QWidget* face = qtbridge::WidgetBackend::Of(d.GetSafeHwnd())->Widget();
        ASSERT_NE(face, nullptr);
        std::vector<QRect> drawn;
        // Walks the dialog's direct children from the first through each next sibling.
        for (HWND h = ::GetWindow(d.GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            QWidget* control = qtbridge::WidgetBackend::Of(h)->Widget();
            ASSERT_NE(control, nullptr);
            // The position is mapped into the dialog's coordinates, so the rectangles can be
            // compared with each other.
            const QRect r(control->mapTo(face, QPoint(0, 0)), control->size());
            EXPECT_TRUE(face->rect().contains(r)) << ::GetDlgCtrlID(h);
            // Each control is checked against those before it, which covers every pair once.
            for (const QRect& other : drawn)
                EXPECT_FALSE(r.intersects(other)) << ::GetDlgCtrlID(h);
            drawn.push_back(r);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Reading the file back proves that Grab wrote a picture that can be decoded.
    QImage picture(QString::fromStdString(path));
    EXPECT_FALSE(picture.isNull());
}
