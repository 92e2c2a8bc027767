// The trading lock's unlock prompt.

#include "outside/brennic/Brennic.h"
#include "outside/brennic/JyCheckPass.h"
#include "outside/brennic/PasswordVerifier.h"
#include "outside/brennic/TradeLoginDlg.h"

#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/XMLFile.h"
#include "platform/qt/TestHooks.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const CTradeAccount kAccount(CTradeAccount::EType(6), CTradeAccount::ECashType(0), "10001");
const char kTitle[] = "交易解锁";
const char kPrompt[] = "交易已锁定，请输入交易密码解锁。";
const char kError[] = "密码输入有误，必须重新确认。";

// Runs a real login against a local test server, which leaves a password verifier behind, and then
// opens the unlock prompt that is checked against it. LogIn therefore comes before an Unlock that
// is meant to succeed.
class JyCheckPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestHooks::Reset();
        scope.Loop().SetAutoAdvance(false);
        // The server starts first because its port is read below. Server.xml is saved before
        // CBrennic::Initial and comm->Create, so the settings already name this server when the
        // trading side comes up.
        ASSERT_TRUE(server.Start());
        CXMLFile xml(home.File("config") + "/Server.xml", 1);
        xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(server.Port()), "上海站点", CServerSetting::kFuturesSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
        CBrennic::Initial();
        comm->Create();
        ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    void TearDown() override
    {
        view.DestroyWindow();
        // The client side goes down before the server does, and the server's errors are read
        // before it is stopped.
        comm->Delete();
        EXPECT_TRUE(server.Errors().empty()) << server.Errors().front();
        server.Stop();
        // Verifiers are kept statically and outlive the fixture. Left in place, this one would
        // already satisfy the Has check in the next test's LogIn.
        CPasswordVerifier::Forget(int(kAccount.m_type), kAccount.m_id);
        CBrennic::Release();
        CTestHooks::Reset();
    }

    // Logs the futures account in through the login dialog.
    void LogIn(const std::string& password)
    {
        CTradeLoginDlg login(nullptr);
        // The callback fills in the form and waits for the login to finish. A failed ASSERT_TRUE
        // leaves only the callback, and the queued IDCANCEL then makes the check on DoModal fail
        // as well.
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& d) {
            CTestHooks::ChooseItem(CTestHooks::FindControl(&d, CTradeLoginDlg::IDC_TYPE), 0);
            CTestHooks::SetText(CTestHooks::FindControl(&d, CTradeLoginDlg::IDC_ACCOUNT), kAccount.m_id);
            CTestHooks::SetText(CTestHooks::FindControl(&d, CTradeLoginDlg::IDC_PASSWORD), password);
            CTestHooks::Click(CTestHooks::FindControl(&d, IDOK));
            // Logged in, and the dialog has taken the answer (which leaves
            // the verifier behind and ends it).
            ASSERT_TRUE(RunUntil([&] {
                return comm->IsLogined(kAccount) && CPasswordVerifier::Has(int(kAccount.m_type), kAccount.m_id);
            }));
        });
        ASSERT_EQ(login.DoModal(), IDOK);
    }

    bool RunUntil(const std::function<bool()>& done, int realMs = 5000)
    {
        return scope.RunUntil(done, CTradeComm::kTickMs, realMs);
    }

    // Runs the prompt: each text typed and OK pressed in turn; then Cancel
    // unless the prompt ended. Records what the field held after each try.
    INT_PTR Unlock(const CTradeAccount& account, const std::vector<std::string>& tries)
    {
        CJyCheckPass prompt(&view, kTitle, kPrompt, kError, account);
        // IDCANCEL closes the prompt when every try was refused. An accepted password has already
        // ended it with IDOK.
        CTestHooks::QueueModalAnswer(IDCANCEL, [&](CDialog& dialog) {
            shownPrompt = CTestHooks::GetText(dialog.GetDlgItem(CJyCheckPass::IDC_PROMPT));
            CWnd* field = dialog.GetDlgItem(CJyCheckPass::IDC_PASSWORD);
            fieldAfter.clear();
            for (const std::string& text : tries) {
                // A refused try adds one error box, so an unchanged count means the password was
                // accepted. With {"pw-7391", "Pw-7391"} the first try raises the count by one and
                // records the emptied field. The second leaves the count alone and breaks, so
                // fieldAfter gets one entry.
                const size_t errors = ErrorsShown();
                CTestHooks::SetText(field, text);
                CTestHooks::Click(dialog.GetDlgItem(IDOK));
                if (ErrorsShown() == errors)
                    break; // accepted: the prompt has ended
                fieldAfter.push_back(CTestHooks::GetText(field));
            }
        });
        return prompt.DoModal();
    }

    // Counts all error boxes recorded since the last CTestHooks::Reset, not just those of the
    // latest prompt. The totals in a test therefore add up over several Unlock calls.
    size_t ErrorsShown() const
    {
        size_t n = 0;
        for (const auto& box : CTestHooks::MessageBoxes())
            n += box.text == kError;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the loop exists before the
    // server and the window and outlasts them.
    VirtualLoopScope scope;
    ProgramHome home;
    peers::TestTradeServer server;
    CTradeComm* comm = CTradeComm::GetInstance();
    CWnd view;
    std::string shownPrompt;
    std::vector<std::string> fieldAfter;
};

} // namespace

TEST_F(JyCheckPassTest, TheLoginPasswordUnlocksAndAWrongOneIsRefused)
{
    LogIn("Pw-7391");
    EXPECT_EQ(Unlock(kAccount, {"Pw-7391"}), IDOK);
    EXPECT_EQ(shownPrompt, kPrompt);
    EXPECT_EQ(ErrorsShown(), 0u);

    // Wrong, then right: the error shows and the field is emptied.
    EXPECT_EQ(Unlock(kAccount, {"pw-7391", "Pw-7391"}), IDOK);
    // "pw-7391" differs from the login password only in the case of its first letter and is still
    // refused.
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_EQ(fieldAfter, (std::vector<std::string>{""}));

    // Wrong only, then Cancel.
    EXPECT_EQ(Unlock(kAccount, {"", "123"}), IDCANCEL);
    // One error from the run before plus two from this one. The empty text counts as a wrong
    // password too.
    EXPECT_EQ(ErrorsShown(), 3u);
    EXPECT_EQ(fieldAfter, (std::vector<std::string>{"", ""}));
}

TEST_F(JyCheckPassTest, AnAccountNeverLoggedInNeverUnlocks)
{
    // The login gives kAccount a verifier, so the refusals below show that one account's password
    // does not open another account.
    LogIn("Pw-7391");
    const CTradeAccount stranger(CTradeAccount::EType(5), CTradeAccount::ECashType(0), "S1");
    // The empty text is tried as well, since a missing verifier must not match an empty password.
    EXPECT_EQ(Unlock(stranger, {"Pw-7391", ""}), IDCANCEL);
    EXPECT_EQ(ErrorsShown(), 2u);
    // Nor does a script that presses OK on it: IDOK only for a password
    // accepted here.
    CJyCheckPass prompt(&view, kTitle, kPrompt, kError, stranger);
    CTestHooks::QueueModalAnswer(IDOK);
    EXPECT_NE(prompt.DoModal(), IDOK);
}
