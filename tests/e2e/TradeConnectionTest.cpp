#include "tests/e2e/TradeConnectionFixture.h"

TEST_F(TradeConnectionTest, LoginOfEveryAccountTypeWithItsExactBytes)
{
    const char* const prefixes[] = {"DPR/", "DXR/", "DMR/", "DPR/Sub/", "DXR/Sub/",
                                    "DMR/Sub/", "DPR/Monitor/", "DXR/Monitor/", "DMR/Monitor/"};
    const std::string mac = core::process::MacAddress();
    for (int type = 1; type <= 9; ++type) {
        SCOPED_TRACE(type);
        const CTradeAccount account = Account(type, "80" + std::to_string(type) + "\"\\");
        ASSERT_EQ(LogIn(account, "密码1"), 0);
        EXPECT_EQ(logins.answers.back().message, "登入成功");
        EXPECT_TRUE(comm->IsLogined(account));

        TestTradeServer& server = ServerFor(type);
        auto received = server.ReceivedOf(TestTradeServer::Kind::Login);
        ASSERT_FALSE(received.empty());
        const std::string sent = type >= 4 && type <= 6 ? MD5_CTX::HexDigest("密码1") : "密码1";
        EXPECT_EQ(received.back().raw, std::string(prefixes[type - 1]) + "Login\n\n{\"account_id\":\"80"
                                           + std::to_string(type) + "\\\"\\\\\",\"account_pwd\":\"" + sent
                                           + "\",\"account_mac\":\"" + mac + "\",\"client_type\":\"0\"}");
        EXPECT_EQ(account.GetData("session_id"), server.SessionIdOf(account.m_id));
        // What the login answer leaves by account type.
        bool named = type == 2 || type == 4 || type == 5 || type == 6;
        EXPECT_EQ(account.GetData("client_name"), named ? "测试客户" : "");
        EXPECT_EQ(account.GetData("login_status").empty(), type != 2);
    }
    std::vector<CTradeAccount> accounts;
    comm->GetLoginTradeAccount(accounts);
    EXPECT_EQ(accounts.size(), 9u);
}

TEST_F(TradeConnectionTest, OneRequestInFlightAndAnswersInOrder)
{
    const CTradeAccount account = Account(6, "9001");
    futures.SetLoginDelay(200);
    CommitLogin(account, "pw");
    // The login is on its way but not answered: requests wait for it.
    ASSERT_TRUE(RunUntil([&] { return futures.ReceivedOf(TestTradeServer::Kind::Login).size() == 1; }));
    Recorder window;
    futures.SetHoldAnswers(true);
    for (const char* word : {"QueryMoney", "QueryOrder", "QueryHold"})
        window.CommitRequest(new CommandRequest(account, word, "{\"account_id\":\"9001\"}"));
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(futures.HeldCount(), 1);
    for (int released = 0; released < 3; ++released) {
        ASSERT_TRUE(futures.ReleaseAnswer());
        ASSERT_TRUE(RunUntil([&] { return window.answers.size() == size_t(released + 1); }));
        RunUntil([&] { return futures.HeldCount() == 1; }, released < 2 ? 5000 : 100);
    }
    ASSERT_EQ(window.answers.size(), 3u);
    EXPECT_EQ(window.answers[0].name, "QueryMoney");
    EXPECT_EQ(window.answers[1].name, "QueryOrder");
    EXPECT_EQ(window.answers[2].name, "QueryHold");
    for (const Answer& a : window.answers) {
        EXPECT_EQ(a.errNo, -1); // a success is left to the request's own parser
        EXPECT_NE(a.text.find("\"body\":{\"account_id\":\"9001\"}"), std::string::npos) << a.text;
    }
    EXPECT_EQ(futures.MaxInFlight(), 1);
    auto requests = futures.ReceivedOf(TestTradeServer::Kind::Request);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].raw, "DMR/Sub/QueryMoney\n\n{\"account_id\":\"9001\"}");
}

TEST_F(TradeConnectionTest, PushesReachTheListenerOrTheAccountsStore)
{
    // The account stores keep what they got for the life of the process, so
    // every run of this test logs in an account of its own.
    static int run = 0;
    const CTradeAccount account = Account(6, "9002" + std::to_string(++run));
    ASSERT_EQ(LogIn(account), 0);
    futures.SendPush(2, R"({"order_id":"1"})");
    futures.SendPush(6, R"({"ignored":1})");
    futures.SendPacketToAll("Push\t"); // shorter than its header: dropped
    futures.SendPush(1, R"({"money":"5"})");
    std::vector<std::string> money;
    ASSERT_TRUE(RunUntil([&] {
        account.GetFData("push_money", money);
        return !money.empty();
    }));
    std::vector<std::string> orders;
    account.GetFData("push_order", orders);
    EXPECT_EQ(orders, std::vector<std::string>{R"({"order_id":"1"})"});

    {
        Recorder view;
        auto* listener = new CommandRequest(account, "PushInsert", "{}");
        listener->m_oneShot = false;
        view.CommitRequest(listener);
        futures.SendPush(3, R"({"match_id":"M1"})");
        ASSERT_TRUE(RunUntil([&] { return !view.pushes.empty(); }));
        EXPECT_EQ(view.pushes[0], (std::pair<int, std::string>{3, R"({"match_id":"M1"})"}));
        EXPECT_TRUE(futures.ReceivedOf(TestTradeServer::Kind::Request).empty()); // never sent
    }
    // The view is gone and its listener with it: the next push is stored.
    futures.SendPush(3, R"({"match_id":"M2"})");
    std::vector<std::string> matches;
    ASSERT_TRUE(RunUntil([&] {
        account.GetFData("push_match", matches);
        return !matches.empty();
    }));
    EXPECT_EQ(matches, std::vector<std::string>{R"({"match_id":"M2"})"});

    // Cancelling a listener by its id takes it off the server as well.
    Recorder view;
    auto* listener = new CommandRequest(account, "PushInsert", "{}");
    listener->m_oneShot = false;
    view.CancelRequest(view.CommitRequest(listener));
    futures.SendPush(4, R"({"warn":"W1"})");
    std::vector<std::string> warnings;
    ASSERT_TRUE(RunUntil([&] {
        account.GetFData("push_warn", warnings);
        return !warnings.empty();
    }));
    EXPECT_TRUE(view.pushes.empty());
}

TEST_F(TradeConnectionTest, HeartbeatAfterTwentyFiveIdleSeconds)
{
    const CTradeAccount account = Account(3, "9003");
    ASSERT_EQ(LogIn(account), 0);
    // Idle time counts from the moment the login went on the wire; waiting
    // for its answer moved the clock by however long the server took, so the
    // test counts from there too.
    const CTradeServer* server = comm->FindServer(account);
    ASSERT_TRUE(server && server->ActiveSession());
    const DWORD sinceLogin = GetTickCount() - server->ActiveSession()->m_lastWriteTick;
    ASSERT_LT(sinceLogin, 24000u) << "the login's answer took longer than the idle time the test needs";
    scope.Advance(24000 - sinceLogin);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "Query", "{}")); // sent at 24 s
    // Sent at once; its answer is awaited with the clock standing still.
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    scope.Advance(2000);
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(futures.HeartbeatCount(), 0); // the request postponed it
    scope.Advance(23500);
    ASSERT_TRUE(RunUntil([&] { return futures.HeartbeatCount() == 1; }));
    auto beats = futures.ReceivedOf(TestTradeServer::Kind::Heartbeat);
    EXPECT_EQ(beats[0].raw,
              "DMR/plus\n\n{\"account_id\":\"9003\", \"session_id\":\"" + futures.SessionIdOf("9003") + "\"}");
}

TEST_F(TradeConnectionTest, LostLinksAnswerEveryWaitingRequest)
{
    const int codes[] = {801, 802, 838, 0}; // 0: the server closes the socket
    for (int code : codes) {
        SCOPED_TRACE(code);
        const CTradeAccount account = Account(6, "link" + std::to_string(code));
        ASSERT_EQ(LogIn(account), 0);
        futures.SetHoldAnswers(true);
        Recorder window;
        window.CommitRequest(new CommandRequest(account, "A", "{}"));
        window.CommitRequest(new CommandRequest(account, "B", "{}"));
        ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
        if (code)
            futures.SendLinkDrop(code);
        else
            futures.DropAllConnections();
        ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 2; }));
        for (const Answer& a : window.answers) {
            EXPECT_EQ(a.errNo, 801);
            EXPECT_EQ(a.message, "没有登录交易服务器！");
        }
        CServerState state;
        comm->GetServerState(account, state);
        EXPECT_EQ(state.m_state, CServerState::eClosed);
        EXPECT_EQ(state.m_stateText, "连接断开");
        // Later requests are answered at once; an order placed on the lost
        // link, before its view goes, is told it was not sent.
        window.CommitRequest(new CommandRequest(account, "C", "{}"));
        EXPECT_EQ(window.answers.size(), 3u);
        EXPECT_EQ(window.answers.back().errNo, 801);
        auto* order = new CommandRequest(account, "OrderInsert", "{}");
        order->m_changesOrders = true;
        window.CommitRequest(order);
        ASSERT_EQ(window.answers.size(), 4u);
        EXPECT_EQ(window.answers.back().errNo, 801);
        EXPECT_EQ(window.answers.back().message, CTradeRequest::kOrderNotSent);
        // The late answer to the request that was in flight is no login:
        // the link stays closed.
        futures.SetHoldAnswers(false);
        while (futures.ReleaseAnswer()) {
        }
        RunUntil([] { return false; }, 200);
        comm->GetServerState(account, state);
        EXPECT_EQ(state.m_state, CServerState::eClosed);
        comm->Logout(account);
    }
}

TEST_F(TradeConnectionTest, RefusedAndBrokenAnswers)
{
    // A refused login answers its request with 2 and the server's text.
    futures.SetLoginMode(TestTradeServer::LoginMode::Refuse);
    EXPECT_EQ(LogIn(Account(6, "9005")), 2);
    EXPECT_EQ(logins.answers.back().message, "账号或密码错误");
    EXPECT_FALSE(comm->IsInServerList(Account(6, "9005")));

    futures.SetLoginMode(TestTradeServer::LoginMode::MalformedAnswer);
    EXPECT_EQ(LogIn(Account(6, "9006")), 2);
    EXPECT_EQ(logins.answers.back().message, "登入失败");

    // No site answering at all.
    const uint16_t port = futures.Port();
    futures.Stop();
    EXPECT_EQ(LogIn(Account(6, "9007")), 2);
    EXPECT_EQ(logins.answers.back().message, "连接失败");
    ASSERT_TRUE(futures.Start(port));

    // Malformed answers leave the request's failure value.
    futures.SetLoginMode(TestTradeServer::LoginMode::Accept);
    const CTradeAccount account = Account(3, "9008");
    ASSERT_EQ(LogIn(account), 0);
    futures.SetMalformedAnswers(true);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "Query", "{}"));
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 1; }));
    EXPECT_EQ(window.answers[0].errNo, -1);
    EXPECT_EQ(window.answers[0].message, "未知错误");
}

TEST_F(TradeConnectionTest, RequestsQueuedBeforeARefusedLoginAreAnswered)
{
    futures.SetLoginMode(TestTradeServer::LoginMode::Refuse);
    futures.SetLoginDelay(200);
    const CTradeAccount account = Account(6, "9009");
    CommitLogin(account, "pw");
    ASSERT_TRUE(RunUntil([&] { return futures.ReceivedOf(TestTradeServer::Kind::Login).size() == 1; }));
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "Query", "{}"));
    EXPECT_TRUE(window.answers.empty()); // queued behind the login
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 1; }));
    EXPECT_EQ(window.answers[0].errNo, 801);
    EXPECT_TRUE(futures.ReceivedOf(TestTradeServer::Kind::Request).empty());
}

TEST_F(TradeConnectionTest, NameWithTrailByte5CRoundTrips)
{
    const CTradeAccount account = Account(2, "9010");
    ASSERT_EQ(LogIn(account), 0);
    CJsonBody body;
    body.Text("account_id", account.m_id).Text("name", TestTradeServer::kNameWithTrail5C);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "SetName", body.Str()));
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 1; }));
    auto requests = stock.ReceivedOf(TestTradeServer::Kind::Request);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("\"" + TestTradeServer::kNameWithTrail5C + "\""), std::string::npos);
    CJsonAnswer answer;
    const std::string& text = window.answers[0].text;
    ASSERT_TRUE(answer.Parse(text)) << text;
    EXPECT_EQ(answer["body"]["name"].Text(), TestTradeServer::kNameWithTrail5C);
}

TEST_F(TradeConnectionTest, LogoutAndCurrentAccount)
{
    const CTradeAccount account = Account(6, "9011");
    ASSERT_EQ(LogIn(account), 0);
    Recorder window;
    futures.SetHoldAnswers(true);
    window.CommitRequest(new CommandRequest(account, "Query", "{}"));
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    auto* logout = new CTradeLogoutRequest;
    logout->m_account = account;
    window.CommitRequest(logout);
    // The queued request is answered before the server goes, then the logout.
    ASSERT_EQ(window.answers.size(), 2u);
    EXPECT_EQ(window.answers[0].errNo, 801);
    EXPECT_EQ(window.answers[1].name, "交易登出");
    EXPECT_EQ(window.answers[1].errNo, 0);
    EXPECT_EQ(window.answers[1].message, "登出成功");
    EXPECT_FALSE(comm->IsInServerList(account));
    futures.SetHoldAnswers(false);

    comm->SetCurAccount(account);
    CTradeAccount current;
    comm->GetCurAccount(current);
    EXPECT_TRUE(current == account);
}

TEST_F(TradeConnectionTest, AnswersNestedTooDeepAreUnreadable)
{
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    const std::string deepObject = "{\"errno\":\"0\",\"body\":" + deep + "}";
    // A login answer: the login fails as unreadable.
    futures.SetLoginAnswerText(deep);
    EXPECT_EQ(LogIn(Account(6, "deep1")), 2);
    EXPECT_EQ(logins.answers.back().message, "登入失败");
    futures.SetLoginAnswerText("");

    // A request's answer: the request keeps its failure value.
    const CTradeAccount account = Account(6, "deep2");
    ASSERT_EQ(LogIn(account), 0);
    futures.QueueAnswer("Query", deep);
    futures.QueueAnswer("Query", deepObject);
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "Query", "{}"));
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 1; }));
    window.CommitRequest(new CommandRequest(account, "Query", "{}"));
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 2; }));
    for (const Answer& a : window.answers) {
        EXPECT_EQ(a.errNo, -1);
        EXPECT_EQ(a.message, "未知错误");
    }
    EXPECT_TRUE(comm->IsLogined(account));
}

TEST_F(TradeConnectionTest, LinkClosedBeforeTheLoginAnswerEndsTheLogin)
{
    futures.SetLoginMode(TestTradeServer::LoginMode::Silent);
    const CTradeAccount account = Account(6, "hung");
    CommitLogin(account, "pw");
    ASSERT_TRUE(RunUntil([&] { return futures.ReceivedOf(TestTradeServer::Kind::Login).size() == 1; }));
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "A", "{}"));
    window.CommitRequest(new CommandRequest(account, "B", "{}"));
    futures.DropAllConnections();
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 2 && logins.answers.back().errNo != 1; }));
    for (const Answer& a : window.answers)
        EXPECT_EQ(a.errNo, 801);
    EXPECT_EQ(logins.answers.back().errNo, 2);
    EXPECT_EQ(logins.answers.back().message, "连接断开");
    EXPECT_FALSE(comm->IsInServerList(account));
}

// A server that takes the login and never answers it, on a link that stays
// open, ends the login after the same bound as any answer: the requests
// queued behind it are answered and the link is closed.
TEST_F(TradeConnectionTest, ALoginAnswerThatNeverComesEndsTheLogin)
{
    futures.SetLoginMode(TestTradeServer::LoginMode::Silent);
    const CTradeAccount account = Account(6, "mute");
    CommitLogin(account, "pw");
    ASSERT_TRUE(RunUntil([&] { return futures.ReceivedOf(TestTradeServer::Kind::Login).size() == 1; }));
    Recorder window;
    window.CommitRequest(new CommandRequest(account, "QueryMoney", "{}"));
    auto* order = new CommandRequest(account, "OrderInsert", "{}");
    order->m_changesOrders = true;
    window.CommitRequest(order);

    CServerState state;
    scope.Advance(CTradeServer::kAnswerWaitMs - 2 * CTradeComm::kTickMs);
    PumpUntil([] { return false; }, 50);
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnecting);
    EXPECT_TRUE(window.answers.empty());

    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 2 && logins.answers.back().errNo != 1; }));
    EXPECT_EQ(window.answers[0].errNo, 801);
    EXPECT_EQ(window.answers[0].message, "没有登录交易服务器！");
    // The order waited behind the login: it never went.
    EXPECT_EQ(window.answers[1].errNo, 801);
    EXPECT_EQ(window.answers[1].message, CTradeRequest::kOrderNotSent);
    EXPECT_EQ(logins.answers.back().errNo, 2);
    EXPECT_EQ(logins.answers.back().message, CTradeServer::kAnswerLateText);
    EXPECT_FALSE(comm->IsInServerList(account));
    EXPECT_TRUE(RunUntil([&] { return futures.ConnectionCount() == 0; }));
    EXPECT_TRUE(futures.ReceivedOf(TestTradeServer::Kind::Request).empty());
}

TEST_F(TradeConnectionTest, SameNamedQueriesOfTwoWindowsAreBothAnswered)
{
    const CTradeAccount account = Account(6, "twowin");
    ASSERT_EQ(LogIn(account), 0);
    futures.SetHoldAnswers(true);
    Recorder ticket, positions;
    ticket.CommitRequest(new CommandRequest(account, "MaxQty", "{\"n\":\"1\"}"));
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    // The position window's query waits behind the ticket's, in flight.
    positions.CommitRequest(new CommandRequest(account, "MaxQty", "{\"n\":\"2\"}"));
    // The ticket's second query replaces its own first one, in flight or not.
    ticket.CommitRequest(new CommandRequest(account, "MaxQty", "{\"n\":\"3\"}"));
    for (int released = 0; released < 3; ++released) {
        ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; })) << released;
        futures.ReleaseAnswer();
    }
    ASSERT_TRUE(RunUntil([&] { return ticket.answers.size() == 1 && positions.answers.size() == 1; }));
    RunUntil([] { return false; }, 100);
    ASSERT_EQ(positions.answers.size(), 1u);
    EXPECT_NE(positions.answers[0].text.find("\"n\":\"2\""), std::string::npos) << positions.answers[0].text;
    ASSERT_EQ(ticket.answers.size(), 1u);
    EXPECT_NE(ticket.answers[0].text.find("\"n\":\"3\""), std::string::npos) << ticket.answers[0].text;
    futures.SetHoldAnswers(false);
}

// A window's orders and cancels are never replaced by its newer ones: each
// waits its turn and hears its own answer or, when the link goes, what
// became of it. A query replaced on the wire still has its answer read off
// the wire, and that answer is never taken for the newer query's.
TEST_F(TradeConnectionTest, OrdersAndCancelsOfAWindowAreNeverReplacedAndEachHearsOfItself)
{
    // Committed in this order: the first query goes on the wire and the
    // second replaces it there; two orders and two cancels, all of one
    // name, wait behind them.
    struct TSent {
        const char* word;
        const char* n;
        bool order;
    };
    const TSent sent[] = {{"QueryOrder", "q1", false},  {"QueryOrder", "q2", false}, {"OrderInsert", "o1", true},
                          {"OrderInsert", "o2", true},  {"OrderDelete", "c1", true}, {"OrderDelete", "c2", true}};
    constexpr size_t kSent = std::size(sent);
    // How many answers the server gives before the link drops; kSent: all,
    // and it never drops. The one next on the wire is the one caught there.
    for (size_t answered : {size_t(0), size_t(1), size_t(2), size_t(3), kSent}) {
        SCOPED_TRACE(answered);
        const CTradeAccount account = Account(6, "orders" + std::to_string(answered));
        ASSERT_EQ(LogIn(account), 0);
        futures.SetHoldAnswers(true);
        Recorder window;
        for (const TSent& s : sent) {
            auto* request = new CommandRequest(account, s.word, std::string("{\"n\":\"") + s.n + "\"}",
                                               s.order ? "委托" : "");
            request->m_changesOrders = s.order;
            window.CommitRequest(request);
            if (&s == sent) {
                ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
            }
        }
        for (size_t i = 0; i < answered; ++i) {
            ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; })) << i;
            ASSERT_TRUE(futures.ReleaseAnswer());
        }
        if (answered < kSent) {
            ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
            futures.SendLinkDrop(802);
        }
        ASSERT_TRUE(RunUntil([&] { return window.answers.size() == kSent - 1; }));
        RunUntil([] { return false; }, 100);
        // The replaced query is never answered; the rest are, in order.
        ASSERT_EQ(window.answers.size(), kSent - 1);
        for (size_t i = 1; i < kSent; ++i) {
            SCOPED_TRACE(sent[i].n);
            const Answer& a = window.answers[i - 1];
            if (i < answered) {
                EXPECT_NE(a.errNo, 801);
                EXPECT_NE(a.text.find(std::string("\"n\":\"") + sent[i].n + "\""), std::string::npos) << a.text;
                continue;
            }
            EXPECT_EQ(a.errNo, 801);
            const char* told = !sent[i].order   ? "没有登录交易服务器！"
                               : i == answered ? CTradeRequest::kOrderUnknown
                                               : CTradeRequest::kOrderNotSent;
            EXPECT_EQ(a.message, told);
        }
        // Each went out once and in order, up to the one caught on the wire.
        const auto received = futures.ReceivedOf(TestTradeServer::Kind::Request);
        std::vector<std::string> bodies;
        for (size_t i = 0; i < received.size(); ++i)
            if (received[i].connection == received.back().connection)
                bodies.push_back(received[i].word + received[i].body);
        std::vector<std::string> expected;
        for (size_t i = 0; i < std::min(answered + 1, kSent); ++i)
            expected.push_back(sent[i].word + std::string("{\"n\":\"") + sent[i].n + "\"}");
        EXPECT_EQ(bodies, expected);
        futures.SetHoldAnswers(false);
        while (futures.ReleaseAnswer()) {
        }
        comm->Logout(account);
    }
}

TEST_F(TradeConnectionTest, OrdersOfAWindowThatClosesWhileTheyQueueStillGoOut)
{
    // A ticket the trader confirmed an order in may be rebuilt (a page
    // change) while the order waits behind a slow query: the order and the
    // cancel still go out, in turn; the window's queries go with it.
    const CTradeAccount account = Account(6, "closes");
    ASSERT_EQ(LogIn(account), 0);
    futures.SetHoldAnswers(true);
    auto window = std::make_unique<Recorder>();
    const auto commit = [&](const char* word, const char* n, bool order) {
        auto* request = new CommandRequest(account, word, std::string("{\"n\":\"") + n + "\"}", order ? "委托" : "");
        request->m_changesOrders = order;
        window->CommitRequest(request);
    };
    commit("QueryOrder", "q1", false);
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    commit("OrderInsert", "o1", true);
    commit("QueryMoney", "q2", false);
    commit("OrderDelete", "c1", true);
    window.reset();
    futures.SetHoldAnswers(false);
    while (futures.ReleaseAnswer()) {
    }
    ASSERT_TRUE(RunUntil([&] { return futures.ReceivedOf(TestTradeServer::Kind::Request).size() == 3; }));
    RunUntil([] { return false; }, 100);
    std::vector<std::string> bodies;
    for (const auto& received : futures.ReceivedOf(TestTradeServer::Kind::Request))
        bodies.push_back(received.word + received.body);
    EXPECT_EQ(bodies, (std::vector<std::string>{"QueryOrder{\"n\":\"q1\"}", "OrderInsert{\"n\":\"o1\"}",
                                                "OrderDelete{\"n\":\"c1\"}"}));
    comm->Logout(account);
}

TEST_F(TradeConnectionTest, RequestsWithNothingToSendAreAnsweredAtOnceAndTheQueueGoesOn)
{
    // Declines, or simply sends nothing; either way no answer would ever come.
    class Quiet : public CommandRequest {
    public:
        Quiet(const CTradeAccount& account, const std::string& word, int code)
            : CommandRequest(account, word, ""), m_code(code) {}
        void OnRequest() override
        {
            if (m_code != 0)
                Decline(m_code, "参数无效");
        }
        int m_code;
    };
    const CTradeAccount account = Account(6, "9003");
    ASSERT_EQ(LogIn(account), 0);
    Recorder window;
    futures.SetHoldAnswers(true);
    window.CommitRequest(new CommandRequest(account, "First", "{}"));
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    window.CommitRequest(new Quiet(account, "Declined", 7));
    window.CommitRequest(new Quiet(account, "Silent", 0));
    window.CommitRequest(new CommandRequest(account, "Last", "{}"));
    ASSERT_TRUE(futures.ReleaseAnswer());
    ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
    ASSERT_TRUE(futures.ReleaseAnswer());
    ASSERT_TRUE(RunUntil([&] { return window.answers.size() == 4; }));
    const std::pair<const char*, int> expected[] = {{"First", -1}, {"Declined", 7}, {"Silent", -1}, {"Last", -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(window.answers[i].name, expected[i].first);
        EXPECT_EQ(window.answers[i].errNo, expected[i].second);
    }
    EXPECT_EQ(window.answers[1].message, "参数无效");
    auto requests = futures.ReceivedOf(TestTradeServer::Kind::Request);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].word, "Last");
}

TEST_F(TradeConnectionTest, AnAnswerThatStopsComingLosesTheLinkAndEachOrderHearsWhatBecameOfIt)
{
    const CTradeAccount account = Account(6, "9010");
    ASSERT_EQ(LogIn(account), 0);
    Recorder view;
    auto* listener = new CommandRequest(account, "PushInsert", "{}");
    listener->m_oneShot = false;
    view.CommitRequest(listener);
    auto order = [&](const char* word) {
        auto* request = new CommandRequest(account, word, "{}");
        request->m_changesOrders = true;
        return request;
    };
    futures.SetHoldAnswers(true);
    Recorder window;
    // The order goes out at once; the cancel and the query wait behind it.
    window.CommitRequest(order("OrderInsert"));
    window.CommitRequest(order("OrderDelete"));
    window.CommitRequest(new CommandRequest(account, "QueryMoney", "{}"));
    ASSERT_TRUE(PumpUntil([&] { return futures.HeldCount() == 1; }));

    // Pushes keep coming, and the heartbeat's echo at 25 s: none of them is
    // the answer, so none puts the bound off.
    CServerState state;
    for (size_t pushed = 1; pushed <= 5; ++pushed) {
        scope.Advance(5000);
        futures.SendPush(2, R"({"order_id":"P)" + std::to_string(pushed) + "\"}", account.m_id);
        ASSERT_TRUE(PumpUntil([&] { return view.pushes.size() == pushed; }));
    }
    scope.Advance(CTradeServer::kAnswerWaitMs - 25000 - CTradeComm::kTickMs);
    PumpUntil([] { return false; }, 50);
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eConnected);
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(futures.HeartbeatCount(), 1);

    scope.Advance(CTradeComm::kTickMs);
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 3; }));
    comm->GetServerState(account, state);
    EXPECT_EQ(state.m_state, CServerState::eClosed);
    EXPECT_EQ(state.m_stateText, CTradeServer::kAnswerLateText);
    const std::pair<const char*, const char*> expected[] = {{"OrderInsert", CTradeRequest::kOrderUnknown},
                                                            {"OrderDelete", CTradeRequest::kOrderNotSent},
                                                            {"QueryMoney", "没有登录交易服务器！"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(window.answers[i].name, expected[i].first);
        EXPECT_EQ(window.answers[i].errNo, 801);
        EXPECT_EQ(window.answers[i].message, expected[i].second);
    }
    // The link is closed: the server sees it go, and what waited behind
    // the order never reaches it.
    ASSERT_TRUE(RunUntil([&] { return futures.ConnectionCount() == 0; }));
    const auto requests = futures.ReceivedOf(TestTradeServer::Kind::Request);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].word, "OrderInsert");
}


// A run of three orders the trader confirmed at once, handed to the link
// together, at each step of it (the step-th on the wire): the window goes
// (a page change), the link is lost, both, or the server refuses it. Each
// order goes out exactly once and in order, or the trader is told, by
// name, which did not: the window while it lives, the account's keeper
// once it has gone. A refusal ends the run, naming the rest, which never
// go.
TEST_F(TradeConnectionTest, ARunOfConfirmedOrdersGoesOutOnceOrTheTraderIsToldWhichDidNot)
{
    class Order : public CommandRequest {
    public:
        Order(const CTradeAccount& account, const std::string& name)
            : CommandRequest(account, "OrderInsert", "{\"n\":\"" + name + "\"}", name)
        {
            m_changesOrders = true;
        }
        std::string Describe() const override { return "名" + m_name; }
    };
    enum EEvent { eWindowGoes, eLinkLost, eWindowGoesThenLinkLost, eRefused };
    const char* const kNames[] = {"o1", "o2", "o3"};
    constexpr size_t kRun = std::size(kNames);
    const std::string refusal = "可用资金不足";
    const std::string success = "{\"errno\":\"0\",\"message\":\"ok\"}";
    futures.SetAnswer("OrderInsert", success);
    for (EEvent event : {eWindowGoes, eLinkLost, eWindowGoesThenLinkLost, eRefused}) {
        for (size_t step = 0; step < kRun; ++step) {
            SCOPED_TRACE("event " + std::to_string(event) + ", step " + std::to_string(step));
            const CTradeAccount account = Account(6, "run" + std::to_string(event) + std::to_string(step));
            ASSERT_EQ(LogIn(account), 0);
            Recorder keeper;
            comm->FindServer(account)->SetKeeper(&keeper);
            if (event == eRefused) {
                for (size_t i = 0; i < step; ++i)
                    futures.QueueAnswer("OrderInsert", success);
                futures.QueueAnswer("OrderInsert", "{\"errno\":\"9\",\"message\":\"" + refusal + "\"}");
            }
            const size_t receivedBefore = futures.ReceivedOf(TestTradeServer::Kind::Request).size();
            futures.SetHoldAnswers(true);
            auto window = std::make_unique<Recorder>();
            std::vector<Order*> run;
            for (const char* name : kNames)
                run.push_back(new Order(account, name));
            for (Order* order : run)
                order->m_run = run.front()->GetID();
            for (Order* order : run)
                window->CommitRequest(order);
            for (size_t i = 0; i < step; ++i) {
                ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
                futures.ReleaseAnswer();
            }
            ASSERT_TRUE(RunUntil([&] { return futures.HeldCount() == 1; }));
            const size_t heardBefore = window->answers.size();
            if (event == eWindowGoes || event == eWindowGoesThenLinkLost)
                window.reset();
            if (event == eLinkLost || event == eWindowGoesThenLinkLost)
                futures.SendLinkDrop(802);
            futures.SetHoldAnswers(false);
            while (futures.ReleaseAnswer()) {
            }
            Recorder& late = window ? *window : keeper;
            ASSERT_TRUE(RunUntil([&] { return (window ? window->answers.size() : step + keeper.answers.size()) == kRun; }));
            RunUntil([] { return false; }, 50);

            const bool lost = event == eLinkLost || event == eWindowGoesThenLinkLost;
            const size_t sent = lost || event == eRefused ? step + 1 : kRun;
            std::vector<std::string> told;
            for (const Answer& a : late.answers)
                told.push_back(std::to_string(a.errNo) + " " + a.message);
            std::vector<std::string> expected;
            for (size_t i = window ? 0 : step; i < kRun; ++i) {
                const std::string name = std::string("名") + kNames[i];
                if (i < step || (!lost && event != eRefused))
                    expected.push_back("0 ok");
                else if (lost)
                    expected.push_back("801 " + std::string(i == step ? CTradeRequest::kOrderUnknown : CTradeRequest::kOrderNotSent) + "：" + name);
                else if (i == step)
                    expected.push_back("9 " + refusal + (i + 1 < kRun ? std::string("\r\n") + CTradeRequest::kNotSentHead : ""));
                else
                    expected.push_back(std::to_string(CTradeRequest::kRunStopped) + " " + CTradeRequest::kRunStoppedText);
                if (event == eRefused && i == step)
                    for (size_t rest = step + 1; rest < kRun; ++rest)
                        expected.back() += std::string("\r\n名") + kNames[rest];
            }
            EXPECT_EQ(told, expected);
            if (!window) {
                EXPECT_EQ(heardBefore, step) << "the window heard the answers before it went";
            }
            // On the wire: each once, in order, and none after a loss or a refusal.
            std::vector<std::string> bodies;
            const auto received = futures.ReceivedOf(TestTradeServer::Kind::Request);
            for (size_t i = receivedBefore; i < received.size(); ++i)
                bodies.push_back(received[i].body);
            std::vector<std::string> wire;
            for (size_t i = 0; i < sent; ++i)
                wire.push_back(std::string("{\"n\":\"") + kNames[i] + "\"}");
            EXPECT_EQ(bodies, wire);
            if (comm->FindServer(account))
                comm->FindServer(account)->SetKeeper(nullptr);
            comm->Logout(account);
        }
    }
}
