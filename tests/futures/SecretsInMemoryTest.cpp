// After a login and a password change, the memory of the process (what a
// core of it would hold) keeps neither the password nor either digest:
// every copy made to send them is wiped once written. The trade server runs
// in a process of its own, so that what it received is not in ours.

#include "engine/MD5_CTX.h"
#include "engine/ServerSetting.h"
#include "engine/TradeComm.h"
#include "engine/TradeLoginRequest.h"
#include "engine/UserSecret.h"
#include "engine/XMLFile.h"
#include "tests/futures/FuturesServerFixture.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/support/MemoryScan.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/VirtualLoopScope.h"
#include "trade/futures/ChangePwdRequest.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

namespace {

// Forks a trade server, logs in and changes a password against it over loopback, then searches
// this process's memory for three secrets. The server is forked before the secrets exist, so the
// child inherits none of them. Each secret is moved into a SecretPage the scan skips and its
// working copy is wiped, so the test's own copies are not reported as hits. The peer's port comes
// back through a pipe and is saved in Server.xml before CTradeComm is created.
const char* const kChangeAnswer = "{\"errno\":\"0\",\"message\":\"成功\",\"body\":{}}";

// The test trade server in a child process, on a port it reports.
class PeerProcess {
public:
    // A failed pipe, fork or server start leaves m_port at 0, which the test asserts against.
    PeerProcess()
    {
        int ports[2];
        if (::pipe(ports) != 0 || ::pipe(m_stop) != 0)
            return;
        m_pid = ::fork();
        // The child must drop its own write end of m_stop: while it held one, its read below would
        // never see end of file.
        if (m_pid == 0) {
            ::close(ports[0]);
            ::close(m_stop[1]);
            peers::TestTradeServer server;
            server.SetAnswer("ChangePassword", kChangeAnswer);
            const uint16_t port = server.Start() ? server.Port() : 0;
            (void)!::write(ports[1], &port, sizeof port);
            char byte;
            // Nothing is written to m_stop. The read blocks until the parent closes its end or
            // dies, then returns 0. Stop is called explicitly because _exit runs no destructors.
            while (::read(m_stop[0], &byte, 1) > 0) {
            }
            server.Stop();
            ::_exit(0);
        }
        ::close(ports[1]);
        ::close(m_stop[0]);
        uint16_t port = 0;
        // With the parent's write end closed, a child that dies before reporting gives a short
        // read here instead of a hang.
        if (m_pid > 0 && ::read(ports[0], &port, sizeof port) == sizeof port)
            m_port = port;
        ::close(ports[0]);
    }
    // Closing the pipe is what ends the child, so it must come before waitpid, or each process
    // would wait for the other.
    ~PeerProcess()
    {
        ::close(m_stop[1]);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    uint16_t Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_stop[2] = {-1, -1};
    uint16_t m_port = 0;
};

std::string RandomText(const char* letters, size_t length)
{
    std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive: 16 letters give indices 0 to 15. An empty set would wrap the upper
    // bound round.
    std::uniform_int_distribution<size_t> pick(0, std::strlen(letters) - 1);
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += letters[pick(random)];
    return text;
}

// No hits give an empty text, which the test compares with "", so a failure prints where each copy
// lies.
std::string Describe(const std::vector<MemoryScan::THit>& hits)
{
    std::string text;
    for (const MemoryScan::THit& hit : hits)
        text += std::to_string(hit.address) + " in " + hit.mapping + "\n" + hit.around + "\n";
    return text;
}

} // namespace

TEST(SecretsInMemory, ALoginAndAPasswordChangeLeaveNoPasswordOrDigestBehind)
{
    PeerProcess peer;
    ASSERT_NE(peer.Port(), 0);

    // What is looked for lives in a page of its own, outside the scan.
    MemoryScan scan;
    SecretPage page;
    page.SkipIn(scan);
    // Random on each run, so a match cannot come from a literal in the program.
    std::string typed = RandomText("abcdefghijkmnpqrstuvwxyz", 12);
    const std::string_view password = page.Keep(typed);
    CUserSecret::Wipe(typed);
    std::string plain(password);
    std::string digest = MD5_CTX::HexDigest(plain);
    CUserSecret::Wipe(plain);
    const std::string_view oldDigest = page.Keep(digest);
    CUserSecret::Wipe(digest);
    // Any 32 hex digits will do as the new digest, since the peer's answer to the change is fixed.
    std::string fresh = RandomText("0123456789abcdef", 32);
    const std::string_view newDigest = page.Keep(fresh);
    CUserSecret::Wipe(fresh);
    ASSERT_EQ(oldDigest.size(), 32u);

    VirtualLoopScope scope;
    scope.Loop().SetAutoAdvance(false);
    ProgramHome home;
    {
        CXMLFile xml(home.File("config") + "/Server.xml", 1);
        xml.SetKey("127.0.0.1", "上海站点", CServerSetting::kFuturesSection, "IP");
        xml.SetKey(int(peer.Port()), "上海站点", CServerSetting::kFuturesSection, "PORT");
        ASSERT_EQ(xml.SaveFile(), 1);
    }
    auto runUntil = [&](const std::function<bool()>& done) { return scope.RunUntil(done, CTradeComm::kTickMs, 10000); };

    CTradeComm::GetInstance()->Create();
    const CTradeAccount account(CTradeAccount::EType(6), CTradeAccount::ECashType(1), "S-secret");
    AnswerRecorder window;
    auto* login = new CTradeLoginRequest;
    login->m_account = account;
    login->m_password.assign(password);
    window.CommitRequest(login);
    // An answer with errNo 1 does not end the wait; the login's result is the first latest answer
    // with another number.
    ASSERT_TRUE(runUntil([&] { return !window.answers.empty() && window.answers.back().errNo != 1; }));
    ASSERT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;

    auto* change = new futures::CChangePwdRequest;
    change->m_account = account;
    change->old_password.assign(oldDigest);
    change->new_password.assign(newDigest);
    // Counted before the commit, so the login's answers are not taken for the change's.
    const size_t before = window.answers.size();
    window.CommitRequest(change);
    ASSERT_TRUE(runUntil([&] { return window.answers.size() > before; }));
    EXPECT_EQ(window.answers.back().errNo, 0) << window.answers.back().message;

    // Still logged in, as the program is when it crashes.
    EXPECT_EQ(Describe(scan.Find(password)), "") << "the password";
    EXPECT_EQ(Describe(scan.Find(oldDigest)), "") << "the login's and the old password's digest";
    EXPECT_EQ(Describe(scan.Find(newDigest)), "") << "the new password's digest";

    // Reached even when a scan finds something, as those checks are EXPECT. The instance is
    // shared, so the current account is reset too.
    CTradeComm::GetInstance()->Delete();
    CTradeComm::GetInstance()->SetCurAccount(CTradeAccount());
}
