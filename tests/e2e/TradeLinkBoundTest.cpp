#include "tests/e2e/TradeConnectionFixture.h"

// The 30 s bound on an awaited answer: what puts it off and what does not.

TEST_F(TradeConnectionTest, BytesOfALongAnswerPutTheBoundOff)
{
    const CTradeAccount account = Account(6, "9011");
    ASSERT_EQ(LogIn(account), 0);
    // The echo of a heartbeat would land inside the answer's bytes.
    futures.SetAnswerHeartbeats(false);
    futures.SetHoldAnswers(true);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "QueryOrder", "{}"));
    ASSERT_TRUE(PumpUntil([&] { return futures.HeldCount() == 1; }));
    const CTradeServer* server = comm->FindServer(account);
    ASSERT_TRUE(server && server->ActiveSession());

    // The answer trickles in, 20 s between parts: its length with its first
    // byte, which already tells it from a push, then its next bytes one at a
    // time, then the rest in two parts; 160 s in all, never 30 s without a
    // byte of it.
    const std::string body = R"({"errno":"0","message":"成功","body":{"rows":"3"}})";
    const std::string frame = Framed(body);
    ASSERT_TRUE(SendInParts(*server->ActiveSession(), frame, {5, 6, 7, 8, 9, 10, frame.size() / 2}, 20000));
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    EXPECT_EQ(window.answers[0].text, body);
    CServerState state;
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnected);
}

// The bound measures the awaited answer only: a push cut across two reads,
// at any byte, never puts it off, nor does one still coming when it ends,
// so an answer lost for good loses the link 30 s after its request went
// out, however many pushes came meanwhile.
TEST_F(TradeConnectionTest, PushesCutAtAnyByteNeverPutTheBoundOff)
{
    const CTradeAccount account = Account(6, "cutpush");
    ASSERT_EQ(LogIn(account), 0);
    // The echo of a heartbeat would land between the parts of a push.
    futures.SetAnswerHeartbeats(false);
    Recorder view;
    auto* listener = new CommandRequest(account, "PushInsert", "{}");
    listener->m_oneShot = false;
    view.CommitRequest(listener);
    futures.SetHoldAnswers(true);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "QueryOrder", "{}"));
    ASSERT_TRUE(PumpUntil([&] { return futures.HeldCount() == 1; }));
    const CTradeServer* server = comm->FindServer(account);
    ASSERT_TRUE(server && server->ActiveSession());

    // A push cut after each of its bytes in turn; each part is read apart.
    const std::string push = "Push\t" + std::string(1, char(2)) + R"({"order_id":"P1","state":"3"})";
    const std::string frame = Framed(push);
    constexpr uint32_t kGap = 250;
    constexpr uint32_t kLateStart = 1000; // before the bound ends
    uint32_t elapsed = 0;
    for (size_t cut = 1; cut < frame.size(); ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(SendInParts(*server->ActiveSession(), frame, {cut}, kGap));
        ASSERT_TRUE(PumpUntil([&] { return view.pushes.size() == cut; }));
        elapsed += 2 * kGap;
    }
    ASSERT_LT(elapsed + 2 * kLateStart, CTradeServer::kAnswerWaitMs);
    EXPECT_EQ(view.pushes.back().second, push.substr(6));

    // One more push is still coming at 30 s: its first bytes already show
    // it is no answer.
    const CTradeSession& session = *server->ActiveSession();
    scope.Advance(CTradeServer::kAnswerWaitMs - elapsed - kLateStart);
    futures.SendRawToAll(frame.substr(0, frame.size() / 2));
    ASSERT_TRUE(PumpUntil([&] { return session.m_lastReceiveTick == GetTickCount(); }));
    CServerState state;
    scope.Advance(kLateStart - 2 * CTradeComm::kTickMs);
    PumpUntil([] { return false; }, 50);
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnected);
    EXPECT_TRUE(window.answers.empty());

    scope.Advance(2 * CTradeComm::kTickMs);
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eClosed);
    EXPECT_EQ(state.m_stateText, CTradeServer::kAnswerLateText);
}

// Nor does the head of a push or of a heartbeat's echo cut inside its
// first bytes, its length or its first word: the head comes at 29 s, and the
// link is lost at 30 s all the same. Only bytes whose first body byte no
// push or echo has may be the answer.
TEST_F(TradeConnectionTest, AHeadCutInsideItsFirstBytesNeverPutsTheBoundOff)
{
    futures.SetAnswerHeartbeats(false);
    const std::string push = Framed("Push\t" + std::string(1, char(2)) + R"({"order_id":"P1","state":"3"})");
    const std::string echo = Framed("plus");
    struct Head {
        const char* what;
        const std::string& frame;
        size_t bytes;
    };
    std::vector<Head> heads;
    for (size_t bytes = 1; bytes <= 9; ++bytes)
        heads.push_back({"push", push, bytes});
    for (size_t bytes = 1; bytes < echo.size(); ++bytes)
        heads.push_back({"echo", echo, bytes});
    constexpr uint32_t kHeadAt = 29000;
    int run = 0;
    for (const Head& head : heads) {
        SCOPED_TRACE(std::string(head.what) + " cut after byte " + std::to_string(head.bytes));
        ASSERT_TRUE(RunUntil([&] { return futures.ConnectionCount() == 0; }));
        const CTradeAccount account = Account(6, "head" + std::to_string(++run));
        ASSERT_EQ(LogIn(account), 0);
        futures.SetHoldAnswers(true);
        Recorder window;
        window.CommitRequest(new CommandRequest(account, "QueryOrder", "{}"));
        ASSERT_TRUE(PumpUntil([&] { return futures.HeldCount() == 1; }));
        const CTradeServer* server = comm->FindServer(account);
        ASSERT_TRUE(server && server->ActiveSession());
        ASSERT_TRUE(SendInParts(*server->ActiveSession(), head.frame.substr(0, head.bytes), {}, kHeadAt));

        CServerState state;
        scope.Advance(CTradeServer::kAnswerWaitMs - kHeadAt - CTradeComm::kTickMs);
        PumpUntil([] { return false; }, 20);
        comm->GetServerState(account, state);
        EXPECT_EQ(state.m_state, CServerState::eConnected);
        scope.Advance(2 * CTradeComm::kTickMs);
        ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
        comm->GetServerState(account, state);
        EXPECT_EQ(state.m_stateText, CTradeServer::kAnswerLateText);
        futures.SetHoldAnswers(false);
    }
}

// The answer's wait and the heartbeat's idle time count from the moment the
// request goes on the wire, not from when it was queued: here its bytes
// wait 20 s for the socket (the thread was busy), and the answer, 29 s after
// that, is still taken.
TEST_F(TradeConnectionTest, TheBoundAndTheHeartbeatCountFromTheWire)
{
    const CTradeAccount account = Account(6, "wire");
    ASSERT_EQ(LogIn(account), 0);
    futures.SetHoldAnswers(true);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "QueryOrder", "{}"));
    scope.Loop().Skip(20000);
    ASSERT_TRUE(PumpUntil([&] { return futures.HeldCount() == 1; }));

    scope.Advance(CTradeServer::kHeartbeatIdleMs - 1000);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(futures.HeartbeatCount(), 0);
    scope.Advance(CTradeServer::kAnswerWaitMs - CTradeServer::kHeartbeatIdleMs + 1000 - 2 * CTradeComm::kTickMs);
    ASSERT_TRUE(PumpUntil([&] { return futures.HeartbeatCount() == 1; }));
    CServerState state;
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnected);

    ASSERT_TRUE(futures.ReleaseAnswer());
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    EXPECT_NE(window.answers[0].errNo, 801);
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnected);
}
