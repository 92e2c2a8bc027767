/*
 * Talks to a TestTradeServer through RawClient and checks raw message text as well as parsed
 * answers. Requests are a path ending in a word such as Login or QueryMoney, then a blank line and
 * a JSON body. Ask sends one message and takes the next packet as its answer, so a push must be
 * read separately, in the order sent. Tests with held answers use Send and a short Receive that is
 * expected to fail.
 */
#include "tests/peers/PeerJson.h"
#include "tests/peers/TestTradeServer.h"
#include "tests/peers-self/RawClient.h"

#include <gtest/gtest.h>

using namespace peers;

namespace {

const std::string kLoginBody = R"({"account_id":"8001","account_pwd":"pw","account_mac":"00:11:22:33:44:55","client_type":"0"})";

class TradeServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    std::string Ask(RawClient& client, const std::string& message)
    {
        client.Send(message);
        std::string answer;
        EXPECT_TRUE(client.Receive(answer));
        return answer;
    }

    TestTradeServer server;
};

TEST_F(TradeServerTest, EveryPathPrefixLogsInAndRequestsAreEchoed)
{
    for (const char* prefix : {"DPR/", "DXR/", "DMR/", "DPR/Sub/", "DXR/Sub/", "DMR/Sub/", "DPR/Monitor/",
                               "DXR/Monitor/", "DMR/Monitor/"}) {
        SCOPED_TRACE(prefix);
        RawClient client(server.Port());
        PeerJson login;
        ASSERT_TRUE(PeerJson::Parse(Ask(client, std::string(prefix) + "Login\n\n" + kLoginBody), login));
        EXPECT_EQ(login.Str("errno"), "0");
        std::string session = login.Find("body")->Str("session_id");
        EXPECT_EQ(session, server.SessionIdOf("8001"));

        std::string body = R"({"account_id":"8001","session_id":")" + session + R"("})";
        PeerJson answer;
        ASSERT_TRUE(PeerJson::Parse(Ask(client, std::string(prefix) + "QueryMoney\n\n" + body), answer));
        EXPECT_EQ(answer.Str("errno"), "0");
        EXPECT_EQ(answer.Find("body")->Str("session_id"), session);
        auto requests = server.ReceivedOf(TestTradeServer::Kind::Request);
        EXPECT_EQ(requests.back().word, "QueryMoney");
        // Compared as text, so the server must record the body exactly as sent.
        EXPECT_EQ(requests.back().body, body);
    }
    EXPECT_EQ(server.ReceivedOf(TestTradeServer::Kind::Login).back().body, kLoginBody);
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(TradeServerTest, PushesAndLinkDropsHaveTheirExactForm)
{
    RawClient client(server.Port());
    Ask(client, "DMR/Sub/Login\n\n" + kLoginBody);
    server.SendPush(2, R"({"order_id":"1"})", "8001");
    std::string push;
    ASSERT_TRUE(client.Receive(push));
    // A push is the word Push, a tab, one byte with the push type and then the bare JSON body.
    EXPECT_EQ(push, std::string("Push\t\x02") + R"({"order_id":"1"})");

    server.AnswerNextWithLinkDrop(838);
    // rfind with position 0 matches only at the start, which makes it a prefix test. The link drop
    // takes the place of the query's own answer.
    EXPECT_EQ(Ask(client, "DMR/Sub/QueryOrder\n\n{}").rfind(R"({"errno":"838",)", 0), 0u);
    server.SendLinkDrop(801);
    std::string drop;
    ASSERT_TRUE(client.Receive(drop));
    EXPECT_EQ(drop.rfind(R"({"errno":"801",)", 0), 0u);
}

TEST_F(TradeServerTest, FlagsASecondRequestInFlightAndARequestBeforeLogin)
{
    RawClient early(server.Port());
    early.Send("DMR/QueryMoney\n\n{}");
    // Awaiting an answer here makes sure the server has read the early query before its errors are
    // counted.
    Ask(early, "DMR/Login\n\n" + kLoginBody);
    ASSERT_EQ(server.Errors().size(), 1u);

    server.SetHoldAnswers(true);
    RawClient client(server.Port());
    Ask(client, "DMR/Login\n\n" + kLoginBody);
    client.Send("DMR/QueryMoney\n\n{}");
    client.Send("DMR/QueryOrder\n\n{}");
    std::string answer;
    EXPECT_FALSE(client.Receive(answer, 200));
    EXPECT_EQ(server.HeldCount(), 2);
    EXPECT_EQ(server.MaxInFlight(), 2);
    // One from the early client and one for the query sent while the first was unanswered; the
    // login itself was answered although answers are held.
    EXPECT_EQ(server.Errors().size(), 2u);
    EXPECT_TRUE(server.ReleaseAnswer());
    ASSERT_TRUE(client.Receive(answer));
}

TEST_F(TradeServerTest, AHeldBackQueryIsAnsweredAsThingsStandWhenReleased)
{
    RawClient client(server.Port());
    Ask(client, "DMR/Sub/Login\n\n" + kLoginBody);
    // The answer is changed from before to after while the query is held, so the text that arrives
    // shows whether it was built on receipt or on release.
    server.SetAnswer("Hold", R"({"errno":"0","message":"","body":{"list":["before"]}})");
    server.HoldBack("Hold");
    client.Send("DMR/Sub/Hold\n\n{}");
    std::string answer;
    EXPECT_FALSE(client.Receive(answer, 200));
    ASSERT_EQ(server.HeldBackCount(), 1);
    // What happens meanwhile goes out first, and is in the answer.
    server.SendPush(2, "{}", "8001");
    server.SetAnswer("Hold", R"({"errno":"0","message":"","body":{"list":["after"]}})");
    EXPECT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(client.Receive(answer));
    EXPECT_EQ(answer, std::string("Push\t\x02{}"));
    ASSERT_TRUE(client.Receive(answer));
    EXPECT_NE(answer.find("after"), std::string::npos) << answer;
    // Nothing is left to release after the one held query.
    EXPECT_FALSE(server.ReleaseHeldBack());

    // Other words go on, and every word can be held.
    EXPECT_NE(Ask(client, "DMR/Sub/Money\n\n{}").find("\"errno\":\"0\""), std::string::npos);
    server.HoldBack("Hold", false);
    server.HoldBack(TestTradeServer::kEveryWord);
    client.Send("DMR/Sub/Order\n\n{}");
    EXPECT_FALSE(client.Receive(answer, 200));
    ASSERT_EQ(server.HeldBackCount(), 1);
    EXPECT_TRUE(server.ReleaseHeldBack());
    ASSERT_TRUE(client.Receive(answer));
    EXPECT_TRUE(server.Errors().empty());
}

TEST_F(TradeServerTest, RefusalAndMalformedLoginAnswers)
{
    // The login body sends pw, so this account's password makes it fail; the other tests add no
    // account and log in with the same body.
    server.AddAccount("8001", "right");
    RawClient refused(server.Port());
    PeerJson answer;
    ASSERT_TRUE(PeerJson::Parse(Ask(refused, "DXR/Login\n\n" + kLoginBody), answer));
    EXPECT_EQ(answer.Str("errno"), "1");
    EXPECT_EQ(answer.Str("message"), "账号或密码错误");

    server.SetLoginMode(TestTradeServer::LoginMode::MalformedAnswer);
    RawClient broken(server.Port());
    // The answer must arrive as a packet, which Ask checks, yet not parse as JSON.
    EXPECT_FALSE(PeerJson::Parse(Ask(broken, "DXR/Login\n\n" + kLoginBody), answer));
}

TEST_F(TradeServerTest, NameWithTrailByte5CRoundTripsUnescaped)
{
    server.SetClientName(TestTradeServer::kNameWithTrail5C);
    RawClient client(server.Port());
    std::string text = Ask(client, "DMR/Sub/Login\n\n" + kLoginBody);
    // 0x5C is the ASCII backslash. As the second byte of a character it must stay single in the
    // text, and parsing must not take it for an escape, both in the login answer and in an echoed
    // request body.
    EXPECT_NE(text.find("\"client_name\":\"" + TestTradeServer::kNameWithTrail5C + "\""), std::string::npos);
    PeerJson login;
    ASSERT_TRUE(PeerJson::Parse(text, login));
    EXPECT_EQ(login.Find("body")->Str("client_name"), TestTradeServer::kNameWithTrail5C);

    std::string body = "{\"name\":\"" + TestTradeServer::kNameWithTrail5C + "\"}";
    PeerJson echo;
    ASSERT_TRUE(PeerJson::Parse(Ask(client, "DMR/Sub/Rename\n\n" + body), echo));
    EXPECT_EQ(echo.Find("body")->Str("name"), TestTradeServer::kNameWithTrail5C);
    EXPECT_TRUE(server.Errors().empty());
}

} // namespace
